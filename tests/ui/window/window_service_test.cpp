/*
 * Checks how a real window behaves under the shared WindowService, and the geometry helpers behind
 * placement and edge resizing. The fixture attaches a fresh window and a counting listener to the
 * service, shows the window through it, and detaches both afterwards. Tests then drive the service
 * and compare the window's state with the events counted. The placement and edge tests need no
 * window: they call static functions on tables of cases.
 */
#include "ui/window/edge_resizer.h"
#include "ui/window/window_listener.h"
#include "ui/window/window_service.h"

#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

// Counting calls, rather than setting flags, lets a test also prove that an event was not raised
// twice or in place of another.
struct Recorder : WindowListener {
    int closes = 0, maximizes = 0, unmaximizes = 0, restores = 0;
    void onWindowClose() override { ++closes; }
    void onWindowMaximize() override { ++maximizes; }
    void onWindowUnmaximize() override { ++unmaximizes; }
    void onWindowRestore() override { ++restores; }
};

class WindowServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.initialise(&window);
        service.addListener(&recorder);
        service.waitUntilReadyToShow(WindowOptions{}, [this] { readyCalls++; });
        service.show();
    }
    // The service outlives the fixture, whose window and recorder are destroyed after this, so
    // both are detached while they still exist.
    void TearDown() override
    {
        service.removeListener(&recorder);
        service.initialise(nullptr);
    }

    QWidget window;
    WindowService &service = WindowService::instance();
    Recorder recorder;
    int readyCalls = 0;
};

TEST_F(WindowServiceTest, AppliesTheOptionsBeforeTheCallback)
{
    EXPECT_EQ(readyCalls, 1);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    // Placed inside the screen's available area, at most the wanted size.
    const QRect area = window.screen()->availableGeometry();
    // On a screen smaller than the minimum the minimum shrinks too: an available area of 1024x600
    // gives 1024x600.
    EXPECT_EQ(window.minimumSize(), QSize(1100, 680).boundedTo(area.size()));
    EXPECT_EQ(window.geometry(), WindowService::placedWithin(area, QSize(1400, 880), QSize(1100, 680)));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ORVEL LUMETRA"));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowServiceTest, MaximizeUnmaximizeAndRestoreRaiseTheirEvents)
{
    service.maximize();
    EXPECT_TRUE(service.isMaximized());
    EXPECT_EQ(recorder.maximizes, 1);
    service.unmaximize();
    EXPECT_FALSE(service.isMaximized());
    EXPECT_EQ(recorder.unmaximizes, 1);

    service.minimize();
    EXPECT_EQ(recorder.restores, 0);
    service.show(); // restores first
    EXPECT_EQ(recorder.restores, 1);
    // Still the 1 from the unmaximize() above.
    EXPECT_EQ(recorder.unmaximizes, 1); // a restore is not an unmaximize
}

TEST_F(WindowServiceTest, PreventedCloseKeepsTheWindowAndTellsListeners)
{
    service.setPreventClose(true);
    service.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(recorder.closes, 1);

    // An unprevented close hides the window without telling the listener, so the count stays at
    // the 1 of the prevented attempt.
    service.setPreventClose(false);
    service.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(recorder.closes, 1);
}

TEST(WindowPlacement, BoundsTheSizeByTheAvailableAreaAndCentres)
{
    const QSize wanted(1400, 880);
    const QSize minimum(1100, 680);
    struct Case {
        QRect area;
        QRect placed;
    };
    // The size is the wanted one cut to the area, then centred from the area's own origin: in
    // 1600x1000 the margins are (1600 - 1400) / 2 = 100 and (1000 - 880) / 2 = 60. Where the area
    // is smaller both ways, the margins are 0 and its origin is kept.
    const Case cases[] = {
        {{0, 0, 1600, 1000}, {100, 60, 1400, 880}},
        {{0, 0, 1600, 970}, {100, 45, 1400, 880}},   // a task bar below
        {{0, 0, 1366, 768}, {0, 0, 1366, 768}},      // smaller than the wanted size: the whole area
        {{0, 30, 1366, 738}, {0, 30, 1366, 738}},    // a panel above
        {{1920, 0, 1366, 768}, {1920, 0, 1366, 768}}, // a second screen
        {{0, 0, 1024, 600}, {0, 0, 1024, 600}},      // smaller than the minimum: the screen wins
        {{0, 0, 2560, 1440}, {580, 280, 1400, 880}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowService::placedWithin(c.area, wanted, minimum), c.placed) << c.area.width() << "x" << c.area.height();
}

TEST_F(WindowServiceTest, FullScreenAloneThenBackToTheFormerState)
{
    service.maximize();
    service.setFullScreen(true);
    EXPECT_TRUE(service.isFullScreen());
    // Not maximised at the same time: a manager may keep its panels above a maximised window.
    EXPECT_EQ(window.windowState(), Qt::WindowFullScreen);
    service.setFullScreen(false);
    EXPECT_FALSE(service.isFullScreen());
    EXPECT_TRUE(service.isMaximized());

    service.unmaximize();
    // Ten pixels above the minimum height, so the minimum size does not alter it and the exact
    // rectangle can be expected back after full screen.
    const QRect normal(QPoint(40, 30), window.minimumSize() + QSize(0, 10));
    window.setGeometry(normal);
    service.setFullScreen(true);
    service.setFullScreen(false);
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    EXPECT_EQ(window.geometry(), normal);
}

TEST_F(WindowServiceTest, RemovedListenersHearNothing)
{
    // TearDown removes the recorder once more, so removing an absent listener has to be harmless.
    service.removeListener(&recorder);
    service.maximize();
    EXPECT_EQ(recorder.maximizes, 0);
}

TEST(EdgeResizer, FindsEdgesAndCornersInTheBorderBand)
{
    const QSize size(200, 100);
    struct Case {
        QPointF pos;
        Qt::Edges edges;
    };
    // The cases bracket the band's width without fixing it: y = 97 of 100 still counts as the
    // bottom edge, while (5, 5) is already inside. A corner is the combination of its two edges.
    for (const Case &c : {Case{{100, 50}, {}}, Case{{1, 50}, Qt::LeftEdge}, Case{{198, 50}, Qt::RightEdge},
                          Case{{100, 0}, Qt::TopEdge}, Case{{100, 97}, Qt::BottomEdge},
                          Case{{2, 2}, Qt::LeftEdge | Qt::TopEdge}, Case{{199, 99}, Qt::RightEdge | Qt::BottomEdge},
                          Case{{5, 5}, {}}}) {
        EXPECT_EQ(EdgeResizer::edgesAt(c.pos, size), c.edges) << c.pos.x() << "," << c.pos.y();
    }
}

} // namespace
} // namespace lumetra
