#include "resources/assets.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;

// The build tree keeps the assets beside the program; an installation keeps them in its data
// folder, found from the program's folder wherever the installation was put.
TEST(Assets, FoundBesideTheProgramOrInTheInstalledDataFolder)
{
    QTemporaryDir root;
    QDir top(root.path());
    ASSERT_TRUE(top.mkpath(QStringLiteral("usr/bin")));
    const QString program = top.filePath(QStringLiteral("usr/bin"));
    EXPECT_TRUE(assetFolderFor(program).isEmpty());

    ASSERT_TRUE(top.mkpath(QStringLiteral("usr/share/orvel-lumetra")));
    EXPECT_EQ(assetFolderFor(program), top.filePath(QStringLiteral("usr/share/orvel-lumetra")));

    ASSERT_TRUE(top.mkpath(QStringLiteral("usr/bin/assets")));
    EXPECT_EQ(assetFolderFor(program), top.filePath(QStringLiteral("usr/bin/assets")));
}
