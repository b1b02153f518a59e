#include "ui/window/edge_resizer.h"
#include "ui/window/window_listener.h"
#include "ui/window/window_service.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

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
    EXPECT_EQ(window.minimumSize(), QSize(1100, 680));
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
    EXPECT_EQ(recorder.unmaximizes, 1); // a restore is not an unmaximize
}

TEST_F(WindowServiceTest, PreventedCloseKeepsTheWindowAndTellsListeners)
{
    service.setPreventClose(true);
    service.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(recorder.closes, 1);

    service.setPreventClose(false);
    service.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(recorder.closes, 1);
}

TEST_F(WindowServiceTest, FullScreenGoesBackToTheFormerState)
{
    service.maximize();
    service.setFullScreen(true);
    EXPECT_TRUE(service.isFullScreen());
    service.setFullScreen(false);
    EXPECT_FALSE(service.isFullScreen());
    EXPECT_TRUE(service.isMaximized());
}

TEST_F(WindowServiceTest, RemovedListenersHearNothing)
{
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
    for (const Case &c : {Case{{100, 50}, {}}, Case{{1, 50}, Qt::LeftEdge}, Case{{198, 50}, Qt::RightEdge},
                          Case{{100, 0}, Qt::TopEdge}, Case{{100, 97}, Qt::BottomEdge},
                          Case{{2, 2}, Qt::LeftEdge | Qt::TopEdge}, Case{{199, 99}, Qt::RightEdge | Qt::BottomEdge},
                          Case{{5, 5}, {}}}) {
        EXPECT_EQ(EdgeResizer::edgesAt(c.pos, size), c.edges) << c.pos.x() << "," << c.pos.y();
    }
}

} // namespace
} // namespace lumetra
