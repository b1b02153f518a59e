// The fuzzing loop where the compiler has no libFuzzer: mutated copies of the corpus files, one
// after another in this process, for a number of runs or a time. A crash or a sanitizer report
// ends the process (the input that did it is saved first); an input slower than the hang limit is
// saved and counted. Prints the runs, crashes, hangs, the slowest input and the peak memory.
//
// lumetra-fuzz [-runs=N] [-max_total_time=SECONDS] [-seed=N] [-hang_ms=MS] [-artifacts=FOLDER] CORPUS...

#include "fuzz/fuzz_target.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// Under AddressSanitizer the input that made it report is saved before the process ends.
#if defined(__SANITIZE_ADDRESS__)
#define LUMETRA_HAS_SANITIZER_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMETRA_HAS_SANITIZER_CALLBACK 1
#endif
#endif
#ifdef LUMETRA_HAS_SANITIZER_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr qsizetype kMaxInput = 1 << 20;

// The input under way, kept where a dying process can still write it out.
QByteArray g_current;
QByteArray g_crashPath;

#ifdef LUMETRA_HAS_SANITIZER_CALLBACK
void saveCurrent()
{
    if (g_crashPath.isEmpty())
        return;
    const int fd = ::open(g_crashPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    ssize_t ignored = ::write(fd, g_current.constData(), size_t(g_current.size()));
    (void)ignored;
    ::close(fd);
}
#endif

class Mutator {
public:
    Mutator(std::vector<QByteArray> corpus, quint32 seed) : m_corpus(std::move(corpus)), m_random(seed) {}

    QByteArray next()
    {
        QByteArray input = m_corpus[m_random.bounded(quint32(m_corpus.size()))];
        const int rounds = 1 + int(m_random.bounded(4u));
        for (int i = 0; i < rounds; ++i)
            mutate(input);
        return input.left(kMaxInput);
    }

private:
    // Positions from 1: the first byte names the reader, and stays.
    qsizetype at(const QByteArray &input) { return input.size() < 2 ? 1 : 1 + m_random.bounded(quint32(input.size() - 1)); }

    void mutate(QByteArray &input)
    {
        static const std::array<quint32, 9> numbers{0, 1, 0x7F, 0xFF, 16384, 16385, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
        static const std::array<const char *, 8> texts{"1e308", "-2147483649", "NaN", "-0", "1e-320", "\"",
                                                       "<layer src=\"data/a.png\"/>", "&#0;"};
        if (input.size() < 2)
            input.append(char(m_random.bounded(256u)));
        switch (m_random.bounded(7u)) {
        case 0: // a bit
            input[at(input)] = char(input[at(input)] ^ (1 << m_random.bounded(8u)));
            break;
        case 1: // a byte
            input[at(input)] = char(m_random.bounded(256u));
            break;
        case 2: { // a 32-bit value of the kind that breaks arithmetic
            const quint32 n = numbers[m_random.bounded(quint32(numbers.size()))];
            const qsizetype p = at(input);
            for (int k = 0; k < 4 && p + k < input.size(); ++k)
                input[p + k] = char(m_random.bounded(2u) ? n >> (8 * k) : n >> (24 - 8 * k));
            break;
        }
        case 3: { // a piece removed
            const qsizetype p = at(input);
            input.remove(p, 1 + m_random.bounded(quint32(std::min<qsizetype>(input.size() - p, 4096))));
            break;
        }
        case 4: { // a piece repeated
            const qsizetype p = at(input);
            const QByteArray piece = input.mid(p, 1 + m_random.bounded(quint32(std::min<qsizetype>(input.size() - p, 256))));
            input.insert(at(input), piece.repeated(1 + int(m_random.bounded(16u))));
            break;
        }
        case 5: // a text that readers of numbers and markup meet badly
            input.insert(at(input), texts[m_random.bounded(quint32(texts.size()))]);
            break;
        case 6: { // a piece of another input of the same reader
            const QByteArray &other = m_corpus[m_random.bounded(quint32(m_corpus.size()))];
            if (other.size() > 1 && other[0] == input[0]) {
                const qsizetype from = 1 + m_random.bounded(quint32(other.size() - 1));
                input.insert(at(input), other.mid(from, 1 + m_random.bounded(quint32(std::min<qsizetype>(other.size() - from, 4096)))));
            }
            break;
        }
        }
    }

    std::vector<QByteArray> m_corpus;
    QRandomGenerator m_random;
};

long long option(const QStringList &args, const QString &name, long long fallback)
{
    for (const QString &arg : args)
        if (arg.startsWith(QLatin1Char('-') + name + QLatin1Char('=')))
            return arg.section(QLatin1Char('='), 1).toLongLong();
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the text layout
    const QStringList args = app.arguments().mid(1);
    const long long runs = option(args, QStringLiteral("runs"), -1);
    const long long seconds = option(args, QStringLiteral("max_total_time"), runs < 0 ? 60 : -1);
    const long long hangMs = option(args, QStringLiteral("hang_ms"), 10000);
    QString artifacts;
    std::vector<QByteArray> corpus;
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1String("-artifacts=")))
            artifacts = arg.section(QLatin1Char('='), 1);
        if (arg.startsWith(QLatin1Char('-')))
            continue;
        QDirIterator files(arg, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.size() > 0 && file.size() <= kMaxInput)
                corpus.push_back(file.readAll());
        }
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "lumetra-fuzz: no corpus files (give one or more folders)\n");
        return 2;
    }
    if (!artifacts.isEmpty())
        g_crashPath = QFile::encodeName(artifacts + QStringLiteral("/crash-input"));
#ifdef LUMETRA_HAS_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(saveCurrent);
#endif

    Mutator mutator(corpus, quint32(option(args, QStringLiteral("seed"), 1)));
    QElapsedTimer total;
    total.start();
    long long done = 0, hangs = 0, slowestMs = 0;
    // The corpus itself first, then its mutations.
    for (size_t i = 0;; ++i) {
        if (runs >= 0 && done >= runs)
            break;
        if (seconds >= 0 && total.elapsed() >= seconds * 1000)
            break;
        g_current = i < corpus.size() ? corpus[i] : mutator.next();
        QElapsedTimer one;
        one.start();
        lumetra::fuzz::readOne(reinterpret_cast<const uint8_t *>(g_current.constData()), size_t(g_current.size()));
        const long long ms = one.elapsed();
        slowestMs = std::max(slowestMs, ms);
        if (ms > hangMs) {
            ++hangs;
            if (!artifacts.isEmpty()) {
                QFile hang(artifacts + QStringLiteral("/hang-%1").arg(hangs));
                if (hang.open(QIODevice::WriteOnly))
                    hang.write(g_current);
            }
        }
        ++done;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("lumetra-fuzz: %lld runs in %.1f s, 0 crashes, %lld hangs (over %lld ms), slowest input %lld ms, "
                "peak memory %ld MB\n",
                done, total.elapsed() / 1000.0, hangs, hangMs, slowestMs, usage.ru_maxrss / 1024);
    return hangs == 0 ? 0 : 1;
}
