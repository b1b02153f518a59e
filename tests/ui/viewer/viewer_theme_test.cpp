/*
 * Checks that the viewer's toolbar and its Edit button are repainted in the current colours after
 * each theme change while the page is open. The animator applies the starting theme before the
 * page is built; each step then changes a setting, waits for the fade to end and compares grabbed
 * pixels with the colours in force.
 */
#include "viewer_fixture.h"

#include "ui/settings_reset.h"
#include "ui/theme/shown_theme.h"
#include "ui/theme/theme_animator.h"
#include "ui/title_bar/settings_actions.h"
#include "ui/viewer/panel_band.h"

#include <QApplication>
#include <QPushButton>

using namespace lumetra;

// The toolbar once kept its first background while everything on it followed the theme: a widget
// palette is put back to an earlier one when the application's style sheet changes.
TEST_F(ViewerFolder, TheToolbarFollowsEveryThemeChangeLive)
{
    test::resetSettings(QStringLiteral("en"), true);
    ThemeAnimator animator;
    animator.apply(currentTheme());
    auto page = open(picture(QStringLiteral("a.png")));
    auto *toolbar = page->findChild<PanelBand *>();
    ASSERT_NE(toolbar, nullptr);
    // Reads a pixel that was really painted, near the top edge, because a palette could hold the
    // right colour without it being drawn.
    const auto background = [&] { return toolbar->grab().toImage().pixelColor(toolbar->width() / 2, 2); };
    QPushButton *edit = nullptr;
    for (QPushButton *b : toolbar->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Edit"))
            edit = b;
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->icon().isNull());

    struct Step {
        const char *what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"light", [] { setDark(false); }},
        {"dark", [] { setDark(true); }},
        {"light again", [] { setDark(false); }},
        {"another accent", [] { setAccent(QStringLiteral("teal")); }},
    };
    for (const Step &step : steps) {
        step.change();
        // During the fade the colours lie between two themes and would match neither.
        ASSERT_TRUE(QTest::qWaitFor([] { return !ShownTheme::instance().isFading(); }, 2000));
        QCoreApplication::processEvents();
        const Accent &accent = currentAccent();
        EXPECT_EQ(background(), toQColor(accent.panel)) << step.what;
        const QImage button = edit->grab().toImage();
        EXPECT_EQ(button.pixelColor(button.width() / 2, 2), toQColor(Settings::instance().color())) << step.what;
    }
}
