#pragma once
// The reference encoders and decoders of other formats, run as separate programs to make fixtures
// and to decode what we write. A test skips with the tool's name when it is not installed.

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace lumetra::test {

// The tool's full path, or empty. ImageMagick's convert is looked up under its versioned name
// first: some machines put a different program named convert ahead of it on the path.
inline QString referenceTool(const QString &name)
{
    if (name == QLatin1String("convert"))
        for (const char *versioned : {"convert-im6.q16", "convert-im6", "magick"})
            if (const QString found = QStandardPaths::findExecutable(QString::fromLatin1(versioned)); !found.isEmpty())
                return found;
    return QStandardPaths::findExecutable(name);
}

// Runs the tool; false (with what it printed added to the test's failure) when it fails.
inline bool runTool(const QString &name, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(referenceTool(name), arguments);
    const bool finished = process.waitForFinished(120000);
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        ADD_FAILURE() << name.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                      << process.readAll().toStdString();
    return ok;
}

// The largest difference of one channel between two pictures of the same size, both taken as
// straight 8-bit RGBA; 256 when the sizes differ.
inline int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row);
        const uchar *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 4; ++i)
            largest = std::max(largest, std::abs(int(p[i]) - int(q[i])));
    }
    return largest;
}

// The mean difference of one channel, over all channels of all pixels; 256 when the sizes differ.
inline double meanDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    double total = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < x.width() * 4; ++i)
            total += std::abs(int(x.constScanLine(row)[i]) - int(y.constScanLine(row)[i]));
    return total / (double(x.width()) * x.height() * 4);
}

} // namespace lumetra::test

// Skips the test when a reference tool is missing; the test command installs them all.
#define REQUIRE_TOOL(name)                                                                                         \
    do {                                                                                                           \
        if (lumetra::test::referenceTool(QStringLiteral(name)).isEmpty())                                          \
            GTEST_SKIP() << "the reference tool " name " is not installed (scripts/packages.txt lists it)";         \
    } while (false)
