/*
 * Checks that the caption buttons and the window stay in step in both directions: clicks must
 * change the window through WindowService, and window events must change the glyph and tooltip.
 * Each test builds its own WindowButtons on the stack, so they are gone before the fixture's
 * window is destroyed. Some tests put the window in a state before building the buttons, others
 * call the event handlers directly to create a mismatch between the two. The fixture starts in
 * English with a normal, exposed window.
 */
#include "ui/settings_reset.h"
#include "ui/title_bar/settings_actions.h"
#include "ui/title_bar/caption_button.h"
#include "ui/title_bar/window_buttons.h"
#include "ui/window/window_listener.h"
#include "ui/window/window_service.h"

#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

// Counts the resize events of the object it is installed on, to prove that a step causes none.
class ResizeCounter : public QObject {
public:
    int resizes = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            ++resizes;
        // False lets the event go on to the window, so counting does not change its behaviour.
        return false;
    }
};

// Counts the close notices the service sends. It is registered by address, so it must be removed
// before it goes out of scope.
struct CloseRecorder : WindowListener {
    int closes = 0;
    void onWindowClose() override { ++closes; }
};

class WindowButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetSettings(QStringLiteral("en"), true);
        service.initialise(&window);
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { service.initialise(nullptr); }

    QWidget window;
    // The service is one object shared by every test in the process, hence the release in
    // TearDown.
    WindowService &service = WindowService::instance();
};

TEST_F(WindowButtonsTest, StartsFromTheWindowsState)
{
    // Maximising comes before the buttons exist, so they cannot have heard the event and must read
    // the window's state when built.
    service.maximize();
    WindowButtons buttons(&window);
    EXPECT_TRUE(buttons.maximized());
    EXPECT_EQ(buttons.maximizeButton()->glyph(), CaptionGlyph::restore);
}

TEST_F(WindowButtonsTest, FollowMaximizeAndUnmaximize)
{
    WindowButtons buttons(&window);
    EXPECT_FALSE(buttons.maximized());
    EXPECT_EQ(buttons.maximizeButton()->toolTip(), QStringLiteral("Maximize"));

    QTest::mouseClick(buttons.maximizeButton(), Qt::LeftButton);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(buttons.maximized());
    EXPECT_EQ(buttons.maximizeButton()->glyph(), CaptionGlyph::restore);
    EXPECT_EQ(buttons.maximizeButton()->toolTip(), QStringLiteral("Restore"));

    QTest::mouseClick(buttons.maximizeButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isMaximized());
    EXPECT_FALSE(buttons.maximized());
    EXPECT_EQ(buttons.maximizeButton()->glyph(), CaptionGlyph::maximize);
}

TEST_F(WindowButtonsTest, NeverResizeTheWindowAfterAnUnmaximizeEvent)
{
    // An X11 manager drops the maximised state of a window the program resizes; at start the window
    // may hear a passing unmaximize while the manager maximises it.
    service.maximize();
    WindowButtons buttons(&window);
    // Without this pause, resize events from the maximising itself could arrive late and be
    // counted.
    QTest::qWait(100); // the maximised geometry arrives
    ResizeCounter counter;
    window.installEventFilter(&counter);
    // Only the handler is called; nobody asked the window to leave its maximised state. The wait
    // that follows leaves time for a delayed resize to show up.
    buttons.onWindowUnmaximize();
    QTest::qWait(150);
    EXPECT_EQ(counter.resizes, 0);
    window.removeEventFilter(&counter);
}

TEST_F(WindowButtonsTest, TheMaximizeButtonActsOnTheWindowsRealState)
{
    WindowButtons buttons(&window);
    // The buttons now believe the window is maximised while it is not. A click that trusted the
    // glyph would ask for a restore; the expected result is that the window is maximised.
    buttons.onWindowMaximize(); // an event the window did not follow
    ASSERT_FALSE(window.isMaximized());
    QTest::mouseClick(buttons.maximizeButton(), Qt::LeftButton);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(buttons.maximizeButton()->glyph(), CaptionGlyph::restore);
}

TEST_F(WindowButtonsTest, RestoreFromTheTaskBarKeepsTheGlyph)
{
    WindowButtons buttons(&window);
    service.maximize();
    // Minimising hides a maximised window without ending its maximised state, so coming back must
    // still show the restore glyph.
    service.minimize();
    service.show();
    EXPECT_TRUE(buttons.maximized());
    EXPECT_EQ(buttons.maximizeButton()->glyph(), CaptionGlyph::restore);
}

TEST_F(WindowButtonsTest, MinimizeAndCloseGoThroughTheService)
{
    WindowButtons buttons(&window);
    CloseRecorder recorder;
    service.addListener(&recorder);
    // With closing prevented, the click must reach the listener once and leave the window open, so
    // the decision stays with the listener.
    service.setPreventClose(true);
    QTest::mouseClick(buttons.closeButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.closes, 1);
    EXPECT_TRUE(window.isVisible());
    service.removeListener(&recorder);

    QTest::mouseClick(buttons.minimizeButton(), Qt::LeftButton);
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(WindowButtonsTest, HoverTurnsCloseRedAndOthersLight)
{
    WindowButtons buttons(&window);
    EXPECT_EQ(buttons.closeButton()->size(), QSize(46, 42));
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(buttons.closeButton(), &enter);
    QApplication::sendEvent(buttons.minimizeButton(), &enter);
    // The close button turns a solid red: 232, 17, 35 in decimal.
    EXPECT_EQ(buttons.closeButton()->background(), QColor(0xFFE81123));
    // 14 % of 255 is 35.7, rounded to 36.
    EXPECT_EQ(buttons.minimizeButton()->background(), QColor(255, 255, 255, 36)); // white at 14 %
    // This button was sent no enter event, so it stays fully transparent: hover belongs to one
    // button, not to the group.
    EXPECT_EQ(buttons.maximizeButton()->background().alpha(), 0);
}

TEST_F(WindowButtonsTest, TooltipsFollowTheLanguage)
{
    WindowButtons buttons(&window);
    EXPECT_EQ(buttons.closeButton()->toolTip(), QStringLiteral("Close"));
    // The buttons already exist when the language changes, so their tooltips must be renewed in
    // place. The window is not maximised, hence the text for maximising below.
    setLanguage(QStringLiteral("fr"));
    EXPECT_EQ(buttons.closeButton()->toolTip(), QStringLiteral("Fermer"));
    EXPECT_EQ(buttons.minimizeButton()->toolTip(), QStringLiteral("Réduire"));
    EXPECT_EQ(buttons.maximizeButton()->toolTip(), QStringLiteral("Agrandir"));
}

} // namespace
} // namespace lumetra
