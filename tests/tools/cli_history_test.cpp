/*
 * Saves a project with its undo history through the library, then has the command line program
 * list that history in a separate process. Afterwards it damages the same saved file in place and
 * runs the command again, so the second half depends on the path the first half wrote.
 */
#include "controller/editor_controller.h"
#include "project/project_file.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;

namespace {

QString cli() { return QCoreApplication::applicationDirPath() + QStringLiteral("/lumetra-cli"); }

TEST(LumetraCliHistory, ListsTheStepsAProjectKeepsWithTheirSizes)
{
    QTemporaryDir dir;
    EditorController c;
    c.newDocument(QSizeF(200, 100), 0xFFFFFFFF);
    // Four added texts and one undo leave three steps to undo and one to redo, the counts checked
    // below.
    for (int i = 0; i < 4; ++i)
        c.addText(QStringLiteral("Texte %1").arg(i));
    c.undo();
    const ProjectHistory history{c.history().kept(), 10000};
    const QString path = dir.filePath(QStringLiteral("steps.ora"));
    const ProjectWriteStats stats = writeProjectFile(c.doc, path, nullptr, MergedPicture::full, nullptr, &history);
    ASSERT_EQ(stats.undoStepsKept, 3);

    QProcess process;
    process.start(cli(), {QStringLiteral("history"), path});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("3 undo, 1 redo steps"));
    QStringList kinds;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList words = lines[i].split(QLatin1Char(' '));
        ASSERT_EQ(words.size(), 4) << lines[i].toStdString();
        kinds << words[0] + words[1];
        EXPECT_GT(words[2].toLongLong(), 0);
    }
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("undo1"), QStringLiteral("redo1"), QStringLiteral("undo2"),
                                  QStringLiteral("undo3")}));

    // A file whose history is damaged: one line saying so, a failing exit.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // A missing marker gives -1 and stops the test here. Overwriting one byte keeps the file's
    // length and every offset in it.
    const qsizetype at = bytes.indexOf("LMHTILE1");
    ASSERT_GT(at, 0);
    bytes[at] = 'X';
    file.seek(0);
    file.write(bytes);
    file.close();
    process.start(cli(), {QStringLiteral("history"), path});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("the history cannot be read"));
}

} // namespace
