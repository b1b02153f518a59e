// The fuzzing target runs over its seed corpus and mutations of it, and says what it did.

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(LumetraFuzz, RunsTheSeedCorpusAndItsMutationsAndReportsTheFigures)
{
    QProcess fuzz;
    fuzz.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumetra-fuzz"),
               {QStringLiteral("-runs=2000"), QStringLiteral("-seed=7"), QStringLiteral(LUMETRA_TEST_DATA "/fuzz")});
    ASSERT_TRUE(fuzz.waitForFinished(120000));
    const QString out = QString::fromUtf8(fuzz.readAllStandardOutput());
    EXPECT_EQ(fuzz.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fuzz.exitCode(), 0) << out.toStdString() << fuzz.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("^lumetra-fuzz: 2000 runs in .*, 0 hangs"))))
        << out.toStdString();
}

} // namespace
