/*
 * Checks the colours shown while the theme fades. A settings change starts a fade in the
 * ShownTheme singleton, which signals its frames and which the title bar paints from. The tests
 * sample it at the start, midway and at the end, and compare it with themes computed directly for
 * both ends. The singleton outlives each test, so a fade left running must be finished first.
 */
#include "ui/settings_reset.h"
#include "ui/theme/shown_theme.h"
#include "ui/title_bar/settings_actions.h"
#include "ui/title_bar/title_bar.h"

#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

// Each channel of c lies between those of a and b (inclusive), and c is neither.
bool strictlyBetween(QColor c, QColor a, QColor b)
{
    // The ends are sorted first because a channel may rise or fall: 120 lies within 200 and 40
    // just as within 40 and 200.
    const auto within = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
    return c != a && c != b && within(c.red(), a.red(), b.red()) && within(c.green(), a.green(), b.green()) &&
           within(c.blue(), a.blue(), b.blue());
}

TEST(ShownTheme, FadesEveryColourFromTheOldThemeToTheNewOne)
{
    test::resetSettings(QStringLiteral("en"), true);
    ShownTheme &shown = ShownTheme::instance();
    // The reset may itself have started a fade; finishing it gives a settled dark theme to start
    // from.
    shown.finish();
    const Theme dark = themeFor(Settings::instance().color(), true);
    const Theme light = themeFor(Settings::instance().color(), false);
    ASSERT_EQ(shown.accent().panel, dark.accent.panel);

    TitleBar bar({.title = QStringLiteral("t")});
    bar.resize(900, TitleBar::kHeight);
    // Grabs the bar again on every call, so each use sees the colours of that moment.
    const auto barPixel = [&] { return bar.grab().toImage().pixelColor(2, 2); };
    const QColor darkBar = barPixel();

    int frames = 0;
    QObject counter;
    // The counter object ends the connection when the test returns. Without it the singleton would
    // keep a lambda that writes to a dead local variable.
    QObject::connect(&shown, &ShownTheme::changed, &counter, [&] { ++frames; });
    setDark(false);
    // The first frame still shows the old colours.
    EXPECT_EQ(shown.accent().panel, dark.accent.panel);
    // Sampling away from both ends matters: close to them, rounding could make the mixed colour
    // equal to an end colour.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.progress() > 0.3 && shown.progress() < 0.7; }, 2000));
    EXPECT_TRUE(strictlyBetween(toQColor(shown.accent().panel), toQColor(dark.accent.panel), toQColor(light.accent.panel)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isFading(); }, 2000));
    EXPECT_GE(frames, 4); // animated, not one jump
    EXPECT_EQ(shown.accent().panel, light.accent.panel);
    EXPECT_EQ(shown.accent().titleGradient, light.accent.titleGradient);
    if (dark.accent.titleGradient != light.accent.titleGradient) {
        EXPECT_NE(barPixel(), darkBar);
    }
    const QColor left = toQColor(light.accent.titleGradient[0]);
    // Pixel (2, 2) lies slightly inside the gradient's left end, hence the tolerance.
    EXPECT_NEAR(barPixel().red(), left.red(), 2);
    EXPECT_NEAR(barPixel().blue(), left.blue(), 2);

    // An accent change fades the seed colour the primary buttons are filled with.
    setAccent(QStringLiteral("green"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.progress() > 0.3 && shown.progress() < 0.7; }, 2000));
    // The light theme was computed before the accent changed, so its seed is still the old colour,
    // while the settings already hold the new one.
    EXPECT_TRUE(strictlyBetween(shown.seed(), toQColor(light.seed), toQColor(Settings::instance().color())));
    shown.finish();
    EXPECT_EQ(shown.seed(), toQColor(Settings::instance().color()));
}

TEST(ShownTheme, AChangeDuringAFadeStartsFromTheColoursOnScreen)
{
    test::resetSettings(QStringLiteral("en"), true);
    ShownTheme &shown = ShownTheme::instance();
    shown.finish();
    setDark(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.progress() > 0.3; }, 2000));
    const Color midway = shown.accent().panel;
    setDark(true);
    // No event loop runs between the two reads, so no frame can have moved the colour.
    EXPECT_EQ(shown.accent().panel, midway); // no jump back to either end
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isFading(); }, 2000));
    EXPECT_EQ(shown.accent().panel, themeFor(Settings::instance().color(), true).accent.panel);
}

} // namespace
} // namespace lumetra
