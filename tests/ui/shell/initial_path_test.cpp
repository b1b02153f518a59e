/*
 * Checks which command line arguments are opened at start, using real files in a temporary
 * directory. One function picks the first argument that qualifies, the other returns the
 * qualifying ones after it. Arguments are judged by extension and by being an existing file, not
 * by content.
 */
#include "ui/shell/initial_path.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

class InitialPathTest : public ::testing::Test {
protected:
    // Without a format the file holds plain text, whatever its extension says; with one it is a
    // real 4 x 4 image. EXPECT is used since ASSERT needs a function that returns void.
    QString make(const QString &name, const QByteArray &format = {})
    {
        const QString path = dir.filePath(name);
        if (format.isEmpty()) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        } else {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            EXPECT_TRUE(image.save(path, format.constData()));
        }
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(InitialPathTest, FirstExistingPictureWinsWhateverTheExtensionCase)
{
    // Index 0 exists but is no picture, index 1 is a picture name without a file, so index 2 wins;
    // index 3 would qualify but comes later.
    const QStringList arguments{make(QStringLiteral("notes.txt")), dir.filePath(QStringLiteral("missing.png")),
                                make(QStringLiteral("photo.JPG"), "JPG"), make(QStringLiteral("other.png"), "PNG")};
    EXPECT_EQ(chooseInitialPath(arguments), arguments[2]);
}

// The files after the first come into the editor as a drop: only those that would open at start.
TEST_F(InitialPathTest, LaterFilesAreTheOthersThatQualify)
{
    const QStringList arguments{make(QStringLiteral("notes.txt")), make(QStringLiteral("first.png"), "PNG"),
                                dir.filePath(QStringLiteral("missing.png")), make(QStringLiteral("work.ora")),
                                make(QStringLiteral("b.jpg"), "JPG")};
    // Index 1 is the initial file and is left out. Indexes 0 and 2 do not qualify, so 3 and 4
    // remain, in their given order.
    EXPECT_EQ(pathsAfterInitial(arguments), (QStringList{arguments[3], arguments[4]}));
    EXPECT_TRUE(pathsAfterInitial({arguments[0], arguments[1]}).isEmpty());
}

TEST_F(InitialPathTest, AProjectFileQualifiesLikeAPicture)
{
    const QStringList arguments{make(QStringLiteral("notes.txt")), make(QStringLiteral("work.ora")),
                                make(QStringLiteral("photo.png"), "PNG")};
    EXPECT_EQ(chooseInitialPath(arguments), arguments[1]);
}

TEST_F(InitialPathTest, NothingQualifies)
{
    // A directory exists and has a picture's extension, but it is not a file and must be refused.
    QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
    EXPECT_EQ(chooseInitialPath({}), std::nullopt);
    // The empty string matters because applicationArguments leaves one in place of an invalid
    // name.
    EXPECT_EQ(chooseInitialPath({QString(), make(QStringLiteral("readme.md")), dir.filePath(QStringLiteral("folder.png")),
                                 dir.filePath(QStringLiteral("gone.webp"))}),
              std::nullopt);
}

TEST_F(InitialPathTest, CorruptPictureStillOpensInTheViewer)
{
    // Only the name and existence are tested here; the viewer reports what it cannot decode.
    const QString corrupt = make(QStringLiteral("broken.png"));
    EXPECT_EQ(chooseInitialPath({corrupt}), corrupt);
}

} // namespace
} // namespace lumetra
