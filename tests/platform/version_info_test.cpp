#include "platform/version_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace lumetra::platform;

namespace {

// UTF-16LE bytes of ASCII text, built at run time so this binary never carries a record itself.
QByteArray utf16(const char *ascii)
{
    QByteArray out;
    for (const char *c = ascii; *c; ++c) {
        out.append(*c);
        out.append('\0');
    }
    return out;
}

QByteArray nul(int chars) { return QByteArray(chars * 2, '\0'); }

QByteArray record(const char *value) { return utf16("ProductVersion") + nul(1) + nul(1) + utf16(value) + nul(1); }

} // namespace

TEST(VersionInfo, ReadsTheProductVersionRecord)
{
    const QByteArray junk = QByteArray("MZ\x90\0", 4) + QByteArray(64, '\x7f');
    EXPECT_EQ(productVersionIn(junk + record("1.0.2+2") + junk), QStringLiteral("1.0.2"));
    EXPECT_EQ(productVersionIn(record("1.4.2")), QStringLiteral("1.4.2"));
    EXPECT_EQ(productVersionIn(record(" 2.0.1 +build")), QStringLiteral("2.0.1"));
    // Several padding characters, as aligned version blocks have.
    EXPECT_EQ(productVersionIn(utf16("ProductVersion") + nul(4) + utf16("3.1") + nul(1)), QStringLiteral("3.1"));
    // Text running to the end of the file without a terminator.
    EXPECT_EQ(productVersionIn(utf16("ProductVersion") + nul(2) + utf16("1.2")), QStringLiteral("1.2"));
    // The first record counts.
    EXPECT_EQ(productVersionIn(record("1.0") + record("2.0")), QStringLiteral("1.0"));
}

TEST(VersionInfo, IgnoresRecordsAtOddOffsetsAndMissingOnes)
{
    EXPECT_EQ(productVersionIn(QByteArray(1, 'x') + record("9.9")), std::nullopt);
    // An odd copy first, then a proper one.
    EXPECT_EQ(productVersionIn(QByteArray(1, 'x') + record("9.9") + QByteArray(1, 'y') + record("1.1")),
              QStringLiteral("1.1"));
    EXPECT_EQ(productVersionIn(QByteArray()), std::nullopt);
    EXPECT_EQ(productVersionIn(utf16("FileVersion") + nul(2) + utf16("1.0") + nul(1)), std::nullopt);
    EXPECT_EQ(productVersionIn(utf16("ProductVersio")), std::nullopt);
    // ASCII text is not the record.
    EXPECT_EQ(productVersionIn(QByteArray("ProductVersion\0\0""1.0", 18)), std::nullopt);
}

TEST(VersionInfo, TheProgramCarriesItsVersion)
{
    QFile program(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orvel_lumetra")));
    if (!program.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the program is not built beside the tests";
    EXPECT_EQ(productVersionIn(program.readAll()), QStringLiteral("1.0.2"));
    // The tests themselves carry no record.
    EXPECT_EQ(ownVersion(), std::nullopt);
}
