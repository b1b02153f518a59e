/*
 * Checks that the system's reason is found inside an error message and told in the interface
 * language. Failures are provoked first and kept as text, then translated, so one message can be
 * tried in French and in English. The language lives in the shared Settings instance, so each
 * change to it is bound to a scope.
 */
#include "files/atomic_write.h"
#include "files/file_read.h"
#include "files/system_reason.h"
#include "codecs/image_encoder.h"
#include "settings/settings.h"
#include "support/small_disk.h"

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// Sets the language for a scope and puts the former one back, even when an assertion leaves the
// test early. The old value is saved in the initialiser, before the body overwrites it. It needs a
// named variable: a temporary would be undone at the end of its own statement.
class Language {
public:
    explicit Language(const QString &lang) : m_saved(Settings::instance().lang) { Settings::instance().lang = lang; }
    ~Language() { Settings::instance().lang = m_saved; }

private:
    QString m_saved;
};

// Gives the message of the exception thrown, or a null string when the call succeeds.
template <typename Call>
QString failureOf(Call call)
{
    try {
        call();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

// The reasons come from real failures of our readers and writers, told in the interface language.
TEST(SystemReason, ReadAndWriteFailuresAreToldInTheUsersLanguage)
{
    QTemporaryDir dir;
    const QString missingFolder = failureOf([&] { writeFileAtomically(dir.filePath("gone/keep.ora"), "x"); });
    const QString missingFile = failureOf([&] { readRegularFile(dir.filePath("secret.jpg"), 100); });
    const QString notAFolder = failureOf([&] {
        // The first write makes "plain" a regular file, so the second fails for using it as a
        // folder.
        writeFileAtomically(dir.filePath("plain"), "x");
        writeFileAtomically(dir.filePath("plain/keep.ora"), "x");
    });
    {
        const Language french(QStringLiteral("fr"));
        EXPECT_EQ(localizedSystemReason(missingFolder), QStringLiteral("fichier ou dossier introuvable"));
        EXPECT_EQ(localizedSystemReason(missingFile), QStringLiteral("fichier ou dossier introuvable"));
        EXPECT_EQ(localizedSystemReason(notAFolder), QStringLiteral("dossier introuvable"));
        EXPECT_EQ(withSystemReason(QStringLiteral("Impossible"), missingFile),
                  QStringLiteral("Impossible (fichier ou dossier introuvable)"));
        // Without a system reason the sentence stays bare, with no empty brackets.
        EXPECT_EQ(withSystemReason(QStringLiteral("Impossible"), QStringLiteral("not a picture in a known format")),
                  QStringLiteral("Impossible"));
        EXPECT_EQ(withSystemReason(QStringLiteral("Impossible"), std::nullopt), QStringLiteral("Impossible"));
    }
    const Language english(QStringLiteral("en"));
    EXPECT_EQ(localizedSystemReason(missingFile), QStringLiteral("file or folder not found"));
    const struct {
        int code;
        // The text comes from strerror, so these cases need no read-only disk or quota.
        const char *english;
    } systemOnly[] = {{EACCES, "permission denied"}, {EROFS, "read-only disk"}, {EDQUOT, "disk quota exceeded"}};
    for (const auto &c : systemOnly)
        EXPECT_EQ(localizedSystemReason(QStringLiteral("could not write /a/b.ora: ") +
                                        QString::fromLocal8Bit(std::strerror(c.code))),
                  QString::fromUtf8(c.english));
}

#ifdef Q_OS_UNIX
TEST(SystemReason, AFullDiskIsSaidSo)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    // Must come before the write, which is expected to fail for lack of space.
    disk.fill();
    const QString failure = failureOf([&] { writeFileAtomically(disk.filePath("keep.ora"), QByteArray(100000, 'x')); });
    const Language french(QStringLiteral("fr"));
    EXPECT_EQ(localizedSystemReason(failure), QStringLiteral("disque plein")) << failure.toStdString();
}
#endif
