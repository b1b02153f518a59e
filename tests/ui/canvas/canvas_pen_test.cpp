// A pen tablet on the canvas, driven with synthesized tablet events: its pressure shapes brush,
// airbrush and eraser strokes as the ticks of the options say, and its eraser end erases while it
// touches. Mouse strokes are the gesture tests' business.

#include "ui/canvas/canvas_fixture.h"

#include <QPointingDevice>
#include <QTabletEvent>

using namespace lumetra;
using namespace lumetra::test;

namespace {

class CanvasPen : public CanvasTest {
protected:
    // A tip or eraser event at a document point with a pressure.
    void pen(QEvent::Type type, QPointF doc, double pressure, bool eraserEnd = false)
    {
        const QPointF at = state().toScreen(doc);
        const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::MouseButtons(held);
        QTabletEvent event(type, eraserEnd ? &eraser : &tip, at, view->mapToGlobal(at), pressure, 0, 0, 0, 0, 0,
                           Qt::NoModifier, button, buttons);
        QCoreApplication::sendEvent(view.get(), &event);
        EXPECT_TRUE(event.isAccepted());
    }
    // A stroke from (40, 150) to (360, 150), its pressure rising from 0.1 to 1.
    void risingStroke(bool eraserEnd = false)
    {
        held = Qt::LeftButton;
        pen(QEvent::TabletPress, QPointF(40, 150), pressureAt(40), eraserEnd);
        for (double x = 44; x <= 360; x += 4)
            pen(QEvent::TabletMove, QPointF(x, 150), pressureAt(x), eraserEnd);
        held = Qt::NoButton;
        pen(QEvent::TabletRelease, QPointF(360, 150), pressureAt(360), eraserEnd);
    }
    static double pressureAt(double x) { return 0.1 + 0.9 * (x - 40) / 320; }

    // The pen's two ends (devices live no longer than the application).
    const QPointingDevice tip{QStringLiteral("pen"), 901, QInputDevice::DeviceType::Stylus,
                              QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2};
    const QPointingDevice eraser{QStringLiteral("pen eraser"), 902, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Eraser,
                                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2};

    // How many pixels of a column the stroke painted (darker than the grey layer, or erased).
    int paintedRows(int x)
    {
        const QImage image = c.doc.layers.front()->asImage()->image.qimage();
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            rows += image.pixelColor(x, y) != QColor(Qt::gray);
        return rows;
    }
};

TEST_F(CanvasPen, AStrokeWidensWithRisingPressureInOneUndoStep)
{
    document();
    c.setTool(Tool::brush);
    c.options.brushSize = 40;
    c.options.hardness = 1;
    risingStroke();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.canUndo(); }, 5000));
    EXPECT_EQ(c.history().undoStack().size(), 1u);
    for (int x : {80, 160, 240, 320})
        EXPECT_NEAR(paintedRows(x), 40 * pressureAt(x + 0.5), 2.5) << x;
    EXPECT_TRUE(state().pressures.empty());

    // With the size tick off, the pen paints the brush's full width, as a mouse does.
    c.undo();
    c.options.pressureSize = false;
    risingStroke();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.canUndo(); }, 5000));
    for (int x : {80, 320})
        EXPECT_NEAR(paintedRows(x), 40, 2.5) << x;
}

// The stroke's preview follows the pressure while the pen moves: the points carry it.
TEST_F(CanvasPen, ThePreviewTakesThePressureOfEveryPoint)
{
    document();
    c.setTool(Tool::airbrush);
    held = Qt::LeftButton;
    pen(QEvent::TabletPress, QPointF(40, 150), 0.3);
    pen(QEvent::TabletMove, QPointF(40.5, 150), 0.35); // under the spacing: no point
    pen(QEvent::TabletMove, QPointF(60, 150), 0.6);
    // A mouse move a platform makes of the pen's own adds nothing: the pen's event did the work.
    const QPointF far = state().toScreen(QPointF(200, 200));
    QMouseEvent echo(QEvent::MouseMove, far, view->mapToGlobal(far), Qt::NoButton, Qt::LeftButton, Qt::NoModifier, &tip);
    QCoreApplication::sendEvent(view.get(), &echo);
    EXPECT_EQ(state().points.size(), 2u);
    EXPECT_EQ(state().pressures, (std::vector<double>{0.3, 0.6}));
    EXPECT_EQ(penDiscs(c.options, Tool::airbrush, state().points, state().pressures).back().radius,
              c.options.brushSize * 0.6 / 2);
    held = Qt::NoButton;
    pen(QEvent::TabletRelease, QPointF(60, 150), 0.6);
}

TEST_F(CanvasPen, TheEraserEndErasesWhileItTouches)
{
    document();
    c.setTool(Tool::brush);
    c.options.brushSize = 30;
    c.options.hardness = 1;
    held = Qt::LeftButton;
    pen(QEvent::TabletPress, QPointF(40, 150), 1, true);
    EXPECT_EQ(c.options.tool, Tool::eraser);
    for (double x = 44; x <= 200; x += 4)
        pen(QEvent::TabletMove, QPointF(x, 150), 1, true);
    held = Qt::NoButton;
    pen(QEvent::TabletRelease, QPointF(200, 150), 1, true);
    EXPECT_EQ(c.options.tool, Tool::brush);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.canUndo(); }, 5000));
    EXPECT_EQ(c.history().undoStack().size(), 1u);
    const QImage image = c.doc.layers.front()->asImage()->image.qimage();
    EXPECT_EQ(image.pixelColor(120, 150).alpha(), 0);
    EXPECT_NEAR(paintedRows(120), 30, 2.5);

    // The tip afterwards paints with the brush again.
    held = Qt::LeftButton;
    pen(QEvent::TabletPress, QPointF(120, 250), 1);
    EXPECT_EQ(c.options.tool, Tool::brush);
    held = Qt::NoButton;
    pen(QEvent::TabletRelease, QPointF(120, 250), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.history().undoStack().size() == 2; }, 5000));
    EXPECT_EQ(c.doc.layers.front()->asImage()->image.qimage().pixelColor(120, 250), QColor(Qt::black));
}

} // namespace
