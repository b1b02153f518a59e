/*
 * Checks the colours derived from a seed colour and the fade of the application palette between
 * themes. The first test calls the theme functions alone; the second needs a LumetraApp, whose
 * animator reacts to a settings change and updates the QApplication palette.
 */
#include "ui/settings_reset.h"
#include "ui/title_bar/settings_actions.h"
#include "ui/shell/lumetra_app.h"
#include "ui/theme/theme.h"
#include "ui/theme/theme_animator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

TEST(Theme, OverridesPrimaryAndSurfaceAndKeepsGeneratedText)
{
    const Color violet = 0xFF8A3FFC;
    const Theme dark = themeFor(violet, true);
    // The dark theme lightens the seed by 35 % towards white; the light theme below uses it
    // unchanged as primary.
    EXPECT_EQ(dark.colors.primary, lerpColor(violet, 0xFFFFFFFF, 0.35));
    EXPECT_EQ(dark.colors.surface, lerpColor(0xFF17151C, violet, 0.06));
    EXPECT_EQ(dark.colors.page, dark.accent.workspace);
    EXPECT_EQ(dark.scheme.onSurface, schemeFromSeed(violet, true).onSurface);
    EXPECT_EQ(dark.accent.text, dark.scheme.onSurface);

    const Theme light = themeFor(violet, false);
    EXPECT_EQ(light.colors.primary, violet);
    EXPECT_EQ(light.colors.page, lerpColor(0xFFD9D6DF, violet, 0.05));
    EXPECT_EQ(paletteFor(light).color(QPalette::Window), toQColor(light.colors.page));
    EXPECT_EQ(paletteFor(light).color(QPalette::WindowText), toQColor(light.scheme.onSurface));
}

TEST(Theme, SettingsChangeFadesThePaletteToTheNewThemeIn200ms)
{
    test::resetSettings(QStringLiteral("fr"), true);
    LumetraApp app(std::nullopt, new QWidget); // the app owns its home screen
    // The palette must match the settings as soon as the app exists, without a fade.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), toQColor(themeFor(0xFF8A3FFC, true).colors.page));

    QElapsedTimer clock;
    // Started before the change, so the measured time includes the whole fade.
    clock.start();
    setDark(false);
    EXPECT_TRUE(app.themeAnimator()->isRunning());
    const QColor target = toQColor(themeFor(0xFF8A3FFC, false).colors.page);
    EXPECT_NE(QApplication::palette().color(QPalette::Window), target);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app.themeAnimator()->isRunning(); }, 2000));
    // Qt's animation clock advances in frames of about 16 ms: the fade may end within two of them.
    EXPECT_GE(clock.elapsed(), ThemeAnimator::kDurationMs - 40);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), target);
}

} // namespace
} // namespace lumetra
