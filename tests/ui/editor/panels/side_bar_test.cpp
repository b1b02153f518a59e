/*
 * Checks the folding side column and its language-dependent pictures, both driven by the shared
 * Settings object. Clicks change and save the settings, and resetSettings() puts them back so that
 * one test does not leak into the next.
 */
#include "settings/settings.h"
#include "ui/editor/panels/fold_strip.h"
#include "ui/editor/panels/side_bar.h"
#include "ui/editor/panels/side_bar_frame.h"
#include "ui/orvel_apps/apps_button.h"
#include "ui/settings_reset.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

TEST(SideBarFrame, FoldingAnimatesAndIsKeptAcrossARestart)
{
    test::resetSettings();
    auto frame = std::make_unique<SideBarFrame>();
    frame->resize(300, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_EQ(frame->columnWidth(), SideBar::kWidth);
    EXPECT_EQ(frame->foldStrip()->toolTip(), QStringLiteral("Replier la colonne"));

    QTest::mouseClick(frame->foldStrip(), Qt::LeftButton);
    // The flag and the tooltip change at the click itself, while the width shrinks to 0 over time
    // and has to be waited for.
    EXPECT_FALSE(Settings::instance().sidebar);
    EXPECT_EQ(frame->foldStrip()->toolTip(), QStringLiteral("Déplier la colonne"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->columnWidth() == 0; }, 1000));

    // A new run reads the file the click wrote, and starts folded.
    Settings restarted(Settings::instance().file());
    restarted.load();
    EXPECT_FALSE(restarted.sidebar);
    // The new frame reads the folded flag still held by the shared settings and must have width 0
    // at once, without playing the animation.
    frame = std::make_unique<SideBarFrame>();
    EXPECT_EQ(frame->columnWidth(), 0);
    EXPECT_FALSE(frame->foldStrip()->isOpen());
    test::resetSettings();
}

TEST(SideBarFrame, ANonBooleanFlagKeepsTheDefault)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings.json"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"({"lang":"fr","sidebar":"no"})");
    // Closing flushes the text to disk; load() opens the file by itself and could otherwise find
    // it empty.
    out.close();
    Settings settings(file);
    settings.load();
    // "no" is a string and not a JSON boolean, so it is ignored rather than read as false, and the
    // column stays open.
    EXPECT_TRUE(settings.sidebar);
}

TEST(SideBar, TheLanguageSwapsBothPicturesAtOnce)
{
    test::resetSettings(QStringLiteral("fr"));
    SideBar bar;
    EXPECT_EQ(bar.pictureName(), QStringLiteral("sidebar/side.jpg"));
    EXPECT_EQ(bar.appsButton()->pictureName(), QStringLiteral("apps/button.png"));
    EXPECT_EQ(bar.appsButton()->toolTip(), QStringLiteral("Tous les logiciels ORVEL"));
    // The same bar object is kept, so this checks a live switch and not what a newly built bar
    // would show.
    test::resetSettings(QStringLiteral("en"));
    EXPECT_EQ(bar.pictureName(), QStringLiteral("sidebar/side_en.jpg"));
    EXPECT_EQ(bar.appsButton()->pictureName(), QStringLiteral("apps/button_en.png"));
    EXPECT_EQ(bar.appsButton()->toolTip(), QStringLiteral("All ORVEL apps"));
    test::resetSettings();
}

} // namespace
} // namespace lumetra
