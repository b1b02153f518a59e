#include "ui/toolkit_translation.h"

#include "ui/settings_reset.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

// The open and save dialogs' own texts, as the toolkit asks for them.
QString fileNameLabel() { return QCoreApplication::translate("QFileDialog", "File &name:"); }
QString replaceQuestion()
{
    return QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
}

TEST(ToolkitTranslation, TheToolkitsDialogsFollowTheLanguageLive)
{
    resetSettings(QStringLiteral("en"));
    {
        QObject owner;
        followInterfaceLanguage(&owner);
        EXPECT_EQ(fileNameLabel(), QStringLiteral("File &name:"));

        resetSettings(QStringLiteral("fr"));
        EXPECT_NE(fileNameLabel(), QStringLiteral("File &name:"));
        EXPECT_TRUE(fileNameLabel().startsWith(QStringLiteral("&Nom"))) << fileNameLabel().toStdString();
        EXPECT_TRUE(replaceQuestion().contains(QStringLiteral("existe"))) << replaceQuestion().toStdString();

        resetSettings(QStringLiteral("en"));
        EXPECT_EQ(fileNameLabel(), QStringLiteral("File &name:"));
        resetSettings(QStringLiteral("fr"));
    }
    // Gone with its owner: the other tests see the toolkit as it was.
    EXPECT_EQ(fileNameLabel(), QStringLiteral("File &name:"));
}

} // namespace
} // namespace lumetra::test
