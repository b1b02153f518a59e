// Pointer gestures on the canvas, driven with mouse events: what each tool does with a press, a
// drag and a release, and the thresholds that tell a click from a drag.

#include "ui/canvas/canvas_fixture.h"

#include "ui/canvas/key_state.h"

#include <QKeyEvent>
#include <numbers>

using namespace lumetra;
using namespace lumetra::test;

namespace {

using Drag = CanvasViewState::Drag;

// Adds nothing to the fixture but a suite name for these tests. Each test gets a new controller
// and view.
class CanvasGestures : public CanvasTest {};

// Gives a null rectangle when there is no selection, so a lost selection shows up as a wrong
// rectangle instead of a null dereference.
QRectF selectionBounds(const EditorController &c) { return c.doc.selection ? c.doc.selection->boundingRect() : QRectF(); }

TEST_F(CanvasGestures, SpaceBarPansWithTheBrushUntilReleased)
{
    document();
    c.setTool(Tool::brush);
    QTest::keyPress(view.get(), Qt::Key_Space);
    drag(QPointF(100, 100), QPointF(150, 120));
    // At zoom 1 a drag of (50, 20) moves the origin by as much: from (50, 50) to (100, 70).
    EXPECT_EQ(state().origin, QPointF(100, 70));
    EXPECT_FALSE(c.canUndo()); // nothing painted
    QTest::keyRelease(view.get(), Qt::Key_Space);
    // KeyState is reached through a shared instance, so a space bar left held here could turn
    // drags in later tests into pans.
    EXPECT_FALSE(KeyState::instance().spaceHeld());
    drag(QPointF(10, 10), QPointF(60, 10));
    // A stroke is committed some time after the release, so its undo step has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.canUndo(); }, 5000)); // painted again
    EXPECT_EQ(state().origin, QPointF(100, 70));
}

TEST_F(CanvasGestures, MiddleButtonAndHandToolPan)
{
    document();
    c.setTool(Tool::brush);
    // The middle button pans although the brush is the tool: the origin goes from (50, 50) to (60,
    // 80).
    drag(QPointF(100, 100), QPointF(110, 130), {}, Qt::MiddleButton);
    EXPECT_EQ(state().origin, QPointF(60, 80));
    c.setTool(Tool::hand);
    drag(QPointF(0, 0), QPointF(-20, 0));
    EXPECT_EQ(state().origin, QPointF(40, 80));
    EXPECT_FALSE(c.canUndo());
}

// One selection is carried through the whole sequence, so each step starts from the rectangle the
// step before it left.
TEST_F(CanvasGestures, RectangleSelectionClicksDragsAndMovesTheOutline)
{
    document();
    c.setTool(Tool::selRect);
    drag(QPointF(10, 10), QPointF(110, 60));
    EXPECT_EQ(selectionBounds(c), QRectF(10, 10, 100, 50));

    drag(QPointF(200, 200), QPointF(240, 210), Qt::ShiftModifier); // Shift: added, and square
    // The drag is 40 by 10, and Shift makes it a square of 40 from (200, 200) to (240, 240).
    // Joined to the first rectangle, the bounds run from 10 to 240 on both axes.
    EXPECT_EQ(selectionBounds(c), QRectF(10, 10, 230, 230));

    drag(QPointF(20, 20), QPointF(25, 30)); // inside, no modifier: moves the outline
    // The outline moves by the drag's (5, 10) and keeps its size.
    EXPECT_EQ(selectionBounds(c), QRectF(15, 20, 230, 230));

    press(QPointF(300, 280), Qt::ShiftModifier); // a Shift click keeps it
    release(QPointF(300, 280), Qt::ShiftModifier);
    EXPECT_EQ(selectionBounds(c), QRectF(15, 20, 230, 230));

    drag(QPointF(300, 280), QPointF(301, 281)); // a plain click (under 3 canvas pixels) clears it
    EXPECT_FALSE(c.doc.selection);

    c.setTool(Tool::selEllipse);
    drag(QPointF(300, 280), QPointF(260, 270), Qt::AltModifier); // Alt with no selection selects
    // The drag goes up and to the left, so its corners have to be put in order: x from 260 to 300,
    // y from 270 to 280.
    EXPECT_EQ(selectionBounds(c), QRectF(260, 270, 40, 10));
    // Relative to the centre (280, 275) the point is at 19/20 and 4/5 of the half axes. The
    // squares add up to 0.90 + 0.64, more than 1, so it is outside.
    EXPECT_FALSE(c.doc.selection->contains(QPointF(261, 271))); // an ellipse, not its box
    // None of the selection changes above may become an undo step.
    EXPECT_FALSE(c.canUndo());
}

TEST_F(CanvasGestures, CropFrameIsCutToTheDocument)
{
    document();
    c.setTool(Tool::crop);
    drag(QPointF(-30, 100), QPointF(150, 500));
    ASSERT_TRUE(c.cropRect);
    // The document is 400 by 300: the left edge is cut from -30 to 0 and the bottom from 500 to
    // 300, which leaves 150 by 200.
    EXPECT_EQ(*c.cropRect, QRectF(0, 100, 150, 200));
}

TEST_F(CanvasGestures, MovedLayerSnapsToTheCentreAndLetsGo)
{
    makeDocument(c, QSizeF(400, 300), {QSize(40, 40)});
    state().zoom = 1;
    state().origin = QPointF(50, 50);
    c.setTool(Tool::move);
    const LayerPtr small = c.selected();
    small->x = 100;
    // Written straight into the layer, with no undo step, so the drag is the only thing the
    // history holds at the end.
    small->y = 100;
    press(QPointF(100, 100));
    held = Qt::LeftButton;
    moveTo(QPointF(195, 245)); // centre at (195, 245): x within 8 px of 200
    // Snapping works on each axis by itself: x jumps from 195 to the document's centre at 200,
    // while y is 95 away from its centre at 150 and follows the pointer.
    EXPECT_EQ(small->x, 200);
    EXPECT_EQ(small->y, 245);
    EXPECT_TRUE(state().snapX);
    EXPECT_FALSE(state().snapY);
    moveTo(QPointF(190, 245)); // 10 px off: let go
    // The position is counted from the press, not from the snapped place: moving back by 5 from a
    // snapped 200 would give 195.
    EXPECT_EQ(small->x, 190);
    EXPECT_FALSE(state().snapX);
    held = Qt::NoButton;
    release(QPointF(190, 245));
    EXPECT_EQ(c.history().undoStack().size(), 1u); // the whole drag is one step
    c.undo();
    // The layer is fetched again after the undo, so the check reads the one now in the document,
    // whether or not it is still the object held in small.
    EXPECT_EQ(c.selected()->x, 100);
}

TEST_F(CanvasGestures, CtrlClickWithTheMoveToolPicksTheLayerThatShowsThere)
{
    // A text under an empty painting layer as large as the document.
    document(QSize(400, 300), Qt::transparent);
    const LayerPtr painting = c.selected();
    const auto text = c.addText(QStringLiteral("Titre"), QPointF(200, 150));
    // The text was added last. Moving it to index 0 puts it below the painting, which then covers
    // it with transparent pixels.
    c.reorder(int(c.doc.layers.size()) - 1, 0);
    c.setTool(Tool::move);
    press(QPointF(200, 150));
    release(QPointF(200, 150));
    // This click also takes the selection away from the text, so the Ctrl press that follows has
    // to find it by itself.
    EXPECT_EQ(c.selected(), painting); // a plain click takes the top box
    press(QPointF(200, 150), Qt::ControlModifier);
    held = Qt::LeftButton;
    moveTo(QPointF(230, 150), Qt::ControlModifier);
    held = Qt::NoButton;
    release(QPointF(230, 150), Qt::ControlModifier);
    EXPECT_EQ(c.selected(), text); // Ctrl looks through the transparent pixels, and the drag moves it
    EXPECT_EQ(text->x, 230);
    // The last step must be the move: the Ctrl press picks and drags in a single gesture.
    EXPECT_EQ(c.history().undoStack().name(c.history().undoStack().size() - 1).english, QStringLiteral("Layer moved"));
}

// Each row gives the angle the pointer reaches and the one the layer must take. 46° is 1° from a
// step and snaps to 45°, 50° is 5° away and stays, Shift forces 50° to 45°, and -2° goes to 0.
TEST_F(CanvasGestures, RotationSnapsNearFifteenDegreeStepsOrWithShift)
{
    struct Case {
        double degrees;
        Qt::KeyboardModifiers mods;
        double expected;
    };
    for (const Case &k : {Case{46, {}, 45}, Case{50, {}, 50}, Case{50, Qt::ShiftModifier, 45}, Case{-2, {}, 0}}) {
        makeDocument(c, QSizeF(400, 300), {QSize(100, 60)});
        state().zoom = 1;
        state().origin = QPointF(50, 50);
        c.setTool(Tool::move);
        const LayerPtr layer = c.selected();
        const QPointF centre(layer->x, layer->y);
        // The rotation handle: 30 above the centre (half the height), then 34 further up.
        press(centre + QPointF(0, -64));
        EXPECT_EQ(state().drag, Drag::rotate);
        // The angle is counted clockwise from straight up. As y grows downwards, the direction is
        // (sin a, -cos a): 46° at distance 80 is about (57.5, -55.6).
        const double a = k.degrees * std::numbers::pi / 180;
        held = Qt::LeftButton;
        moveTo(centre + QPointF(std::sin(a), -std::cos(a)) * 80, k.mods);
        held = Qt::NoButton;
        // Released over the centre, away from the last move, so the angle checked is the one the
        // moves set.
        release(centre, k.mods);
        // The tolerance of 0.6° is below the 1° between 46° and 45°, so a layer that did not snap
        // still fails.
        EXPECT_NEAR(layer->rotation * 180 / std::numbers::pi, k.expected, 0.6) << k.degrees;
    }
}

TEST_F(CanvasGestures, ScaleHandleStopsAtOnePercent)
{
    makeDocument(c, QSizeF(400, 300), {QSize(100, 60)});
    state().zoom = 1;
    state().origin = QPointF(50, 50);
    c.setTool(Tool::move);
    const LayerPtr layer = c.selected();
    // Half the layer's width and height from its centre: the lower right corner, where a scale
    // handle is.
    const QPointF corner(layer->x + 50, layer->y + 30);
    press(corner);
    EXPECT_EQ(state().drag, Drag::scale);
    held = Qt::LeftButton;
    moveTo(QPointF(layer->x + 100, layer->y + 60));
    // The pointer is now (100, 60) from the centre instead of (50, 30): twice as far, so the scale
    // is 2.
    EXPECT_NEAR(layer->scale, 2, 1e-9);
    moveTo(QPointF(layer->x + 0.01, layer->y));
    // The distance falls from about 58.3 to 0.01, a ratio near 0.0002, which is held at 0.01. A
    // layer of size zero would leave no handle to grow it back.
    EXPECT_EQ(layer->scale, 0.01);
    held = Qt::NoButton;
    release(QPointF(layer->x, layer->y));
    // Both moves belong to one press, so they make one undo step.
    EXPECT_EQ(c.history().undoStack().size(), 1u);
}

TEST_F(CanvasGestures, SecondaryClicks)
{
    document(QSize(400, 300), QColor(10, 200, 30));
    std::optional<QPoint> menuAt;
    // Keeps the position of a requested menu. It stays empty as long as no menu is asked for.
    view->callbacks.onContextMenu = [&](QPoint global) { menuAt = global; };

    c.setTool(Tool::pipette);
    drag(QPointF(20, 20), QPointF(21, 21), {}, Qt::RightButton); // within 3 px: a click
    // The layer's colour (10, 200, 30) is 0A C8 1E in hex. The right button sets the secondary
    // colour and leaves the primary one black.
    EXPECT_EQ(c.options.secondary, 0xFF0AC81Eu);
    EXPECT_EQ(c.options.primary, 0xFF000000u);
    // Set to white so that a wrong pick by the drag below would change it visibly.
    c.options.secondary = 0xFFFFFFFF;
    drag(QPointF(20, 20), QPointF(60, 20), {}, Qt::RightButton); // a secondary drag does nothing
    EXPECT_EQ(c.options.secondary, 0xFFFFFFFFu);
    // The pipette uses the right click itself, so neither the click nor the drag may open the
    // menu.
    EXPECT_FALSE(menuAt);

    c.setTool(Tool::brush);
    drag(QPointF(30, 40), QPointF(30, 40), {}, Qt::RightButton);
    ASSERT_TRUE(menuAt);
    // The menu position is in global screen coordinates, converted here from the view's own.
    EXPECT_EQ(*menuAt, view->mapToGlobal(at(QPointF(30, 40))));
    EXPECT_FALSE(c.canUndo());

    c.setTool(Tool::zoom);
    drag(QPointF(30, 40), QPointF(30, 40), {}, Qt::RightButton);
    // A right click zooms out by a factor of 1.5, so zoom 1 becomes 2/3.
    EXPECT_NEAR(state().zoom, 2.0 / 3, 1e-12);
}

TEST_F(CanvasGestures, SeveralButtonsAtOncePanOrDoNothing)
{
    document();
    c.setTool(Tool::brush);
    // Builds the event by hand, since it has to report the left press while the right button is
    // also down.
    auto pressBoth = [&](QPointF doc) {
        const QPointF pos = state().toScreen(doc);
        QMouseEvent event(QEvent::MouseButtonPress, pos, view->mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
    };
    pressBoth(QPointF(10, 10));
    EXPECT_EQ(state().drag, Drag::none);
    // The press must leave no trace: neither a drag nor a right button remembered as held, which
    // could affect the next gesture.
    EXPECT_FALSE(state().rightDown);
    c.setTool(Tool::hand);
    pressBoth(QPointF(10, 10));
    EXPECT_EQ(state().drag, Drag::pan);
}

TEST_F(CanvasGestures, StrokeKeepsPointsOneAndAHalfCanvasPixelsApart)
{
    document();
    c.setTool(Tool::brush);
    state().zoom = 2;
    press(QPointF(10, 10));
    held = Qt::LeftButton;
    // The press keeps 10. 10.5 is too near; 10.8 is 0.8 away and kept; 11.0 and 11.2 are within
    // 0.4 of it; 11.9 is 1.1 away and kept; 12.5 is only 0.6 further. That makes three points.
    for (double x : {10.5, 10.8, 11.0, 11.2, 11.9, 12.5})
        moveTo(QPointF(x, 10));
    // At zoom 2, only moves of more than 0.75 document units from the last kept point count.
    const std::vector<QPointF> kept = state().points;
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_NEAR(kept[1].x(), 10.8, 1e-9);
    EXPECT_NEAR(kept[2].x(), 11.9, 1e-9);
    held = Qt::NoButton;
    release(QPointF(12.5, 10));
}

TEST_F(CanvasGestures, AClickPaintsARoundDotOfTheBrushSize)
{
    document(QSize(100, 100), Qt::white);
    c.setTool(Tool::brush);
    // A size of 20 is a radius of 10. With full hardness, the pixel 9 above the centre is painted
    // and those 12 away keep the white.
    c.options.brushSize = 20;
    c.options.hardness = 1;
    press(QPointF(50, 50));
    release(QPointF(50, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.canUndo(); }, 5000));
    const Image &image = c.selected()->asImage()->image;
    EXPECT_EQ(pixelAt(image, 50, 50), 0xFF000000u);
    EXPECT_EQ(pixelAt(image, 50, 41), 0xFF000000u);
    EXPECT_EQ(pixelAt(image, 50, 38), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(image, 62, 50), 0xFFFFFFFFu);
}

TEST_F(CanvasGestures, ShiftClickDrawsAStraightStrokeFromTheLastPoint)
{
    // Red and blue columns, so that every tool changes what it passes over.
    const auto stripes = [&] {
        // The layer starts red and the even columns become blue, so neighbouring columns always
        // differ. On a plain colour, blur and clone would leave nothing to see.
        const auto layer = document(QSize(200, 100), Qt::red);
        QImage pixels = layer->image.qimage().copy();
        for (int x = 0; x < pixels.width(); x += 2)
            for (int y = 0; y < pixels.height(); ++y)
                pixels.setPixelColor(x, y, Qt::blue);
        layer->image = Image(pixels);
        return layer;
    };
    const QPointF a(20, 50), b(180, 50);
    for (const Tool tool : {Tool::brush, Tool::airbrush, Tool::eraser, Tool::blur, Tool::clone}) {
        SCOPED_TRACE(int(tool));
        const auto layer = stripes();
        c.setTool(tool);
        c.options.brushSize = 10;
        c.cloneSource = QPointF(21, 20); // one column off: the stamp swaps red and blue
        press(a);
        release(a);
        // The first dot has to be committed before the picture is copied and the next press comes,
        // otherwise the comparison would mix the two strokes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.history().undoStack().size() == 1; }, 5000));
        const Image before = c.selected()->asImage()->image;
        press(b, Qt::ShiftModifier);
        release(b, Qt::ShiftModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.history().undoStack().size() == 2; }, 5000)); // one step
        const Image &after = c.selected()->asImage()->image;
        // The two clicks are at x 20 and 180 with a brush of 10, so a change at x 100 or 60 can
        // only come from the line between them.
        EXPECT_NE(pixelAt(after, 100, 50), pixelAt(before, 100, 50)) << "the line's middle is painted";
        EXPECT_NE(pixelAt(after, 60, 50), pixelAt(before, 60, 50));
        // This pixel is 30 below the line, far beyond the brush's radius of 5.
        EXPECT_EQ(pixelAt(after, 100, 80), pixelAt(before, 100, 80)) << "away from the line nothing changes";
        EXPECT_EQ(c.lastStrokeEnd, b);
    }

    // Another tool, even for a moment, forgets the point: Shift+click is a dot again; so does a new document.
    for (const bool newDocument : {false, true}) {
        SCOPED_TRACE(newDocument);
        stripes();
        c.setTool(Tool::brush);
        press(a);
        release(a);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.history().undoStack().size() == 1; }, 5000));
        if (newDocument) {
            const Image picture = c.selected()->asImage()->image;
            c.openImage(picture, QStringLiteral("again"), QString());
            c.setTool(Tool::brush);
        } else {
            c.setTool(Tool::eraser);
            c.setTool(Tool::brush);
        }
        EXPECT_EQ(c.lastStrokeEnd, std::nullopt);
        const Image before = c.selected()->asImage()->image;
        press(b, Qt::ShiftModifier);
        release(b, Qt::ShiftModifier);
        // After the change of tool the first dot can still be undone, so canUndo alone proves
        // nothing there; busy has to be clear as well. In the new document canUndo is what shows
        // that the second stroke arrived.
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.canUndo() && !c.busy; }, 5000));
        EXPECT_EQ(pixelAt(c.selected()->asImage()->image, 100, 50), pixelAt(before, 100, 50));
    }
}

TEST_F(CanvasGestures, ShapesShorterThanTwoCanvasPixelsAreNotDrawn)
{
    document();
    c.setTool(Tool::line);
    state().zoom = 4;
    // At zoom 4 a move of 0.25 is one canvas pixel on each axis, so the limit is measured on the
    // canvas and not in document units.
    drag(QPointF(10, 10), QPointF(10.25, 10.25)); // 1.4 canvas pixels
    EXPECT_FALSE(c.canUndo());
    drag(QPointF(10, 10), QPointF(11, 10)); // 4 canvas pixels
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.canUndo(); }, 5000));
}

TEST_F(CanvasGestures, PolygonClosesNearTheFirstVertexOrOnADoubleClick)
{
    document();
    c.setTool(Tool::selPolygon);
    for (QPointF p : {QPointF(10, 10), QPointF(100, 10), QPointF(100, 100)})
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at(p));
    EXPECT_EQ(state().polygon.size(), 3u);
    // 6 away on both axes is about 8.5 canvas pixels at zoom 1: near enough to close the polygon.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at(QPointF(16, 16))); // within 10 canvas pixels
    EXPECT_TRUE(state().polygon.empty());
    EXPECT_EQ(selectionBounds(c), QRectF(10, 10, 90, 90));

    // Clears the first polygon, so the bounds below belong to the second one alone.
    c.deselect();
    for (QPointF p : {QPointF(10, 10), QPointF(200, 10), QPointF(200, 200)})
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at(p));
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, at(QPointF(10, 200)));
    EXPECT_TRUE(state().polygon.empty());
    EXPECT_EQ(selectionBounds(c), QRectF(10, 10, 190, 190)); // ends at the double-clicked point
}

TEST_F(CanvasGestures, AnotherDocumentEndsTheGestureUnderWay)
{
    const Image other = solid(200, 100, Qt::blue);
    document();
    c.setTool(Tool::selPolygon);
    for (QPointF p : {QPointF(10, 10), QPointF(100, 10)})
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at(p));
    // Opened with two vertices placed and no button down: the polygon lives between clicks and has
    // to be dropped too.
    c.openImage(other, QStringLiteral("b"), QStringLiteral("b.png"));
    EXPECT_TRUE(state().polygon.empty()) << "the half-drawn polygon belonged to the last document";

    // A brush drag and a layer drag whose document is replaced before the release commit nothing
    // to the new one, even with the button still held.
    for (const Tool tool : {Tool::brush, Tool::move}) {
        document();
        c.setTool(tool);
        press(QPointF(200, 150));
        held = Qt::LeftButton;
        moveTo(QPointF(210, 150));
        c.openImage(other, QStringLiteral("b"), QStringLiteral("b.png"));
        c.setTool(tool);
        EXPECT_EQ(state().drag, Drag::none) << int(tool);
        EXPECT_TRUE(state().points.empty()) << int(tool);
        // The button is still held from the old document, so these events reach the new one
        // without a press of their own.
        moveTo(QPointF(150, 80));
        held = Qt::NoButton;
        release(QPointF(150, 80));
        // Gives a wrongly started stroke time to show up, as strokes are committed after the
        // release.
        QTest::qWait(50);
        EXPECT_FALSE(c.busy) << int(tool);
        EXPECT_FALSE(c.canUndo()) << int(tool);
        // The new picture is 200 wide and centred at x 100. The drag of the old layer must not
        // have moved it.
        EXPECT_EQ(c.selected()->x, 100) << int(tool);
        EXPECT_EQ(pixelAt(c.selected()->asImage()->image, 150, 80), 0xFF0000FFu) << int(tool);
    }
}

TEST_F(CanvasGestures, ClickToolsActAtThePress)
{
    document(QSize(400, 300), QColor(200, 10, 10));
    c.setTool(Tool::pipette);
    press(QPointF(5, 5));
    // Read before the release, which shows that the press itself picks. The colour (200, 10, 10)
    // is C8 0A 0A in hex.
    EXPECT_EQ(c.options.primary, 0xFFC80A0Au);
    release(QPointF(5, 5));

    c.setTool(Tool::text);
    press(QPointF(100, 80));
    release(QPointF(100, 80));
    ASSERT_TRUE(c.selected()->asText());
    EXPECT_EQ(c.selected()->x, 100);
    // Placing a text switches to the move tool, which the double click further down relies on to
    // reach the text.
    EXPECT_EQ(c.options.tool, Tool::move);

    std::shared_ptr<TextLayer> edited;
    view->callbacks.onEditText = [&](const std::shared_ptr<TextLayer> &t) { edited = t; };
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, at(QPointF(100, 80)));
    EXPECT_EQ(edited, c.selected());

    c.setTool(Tool::zoom);
    const QPointF under = QPointF(30, 30);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at(under));
    // One click multiplies the zoom by 1.5, and Alt divides it by the same, back to 1. The point
    // is converted again for each click, as the zoom changes where it lies on the canvas.
    EXPECT_NEAR(state().zoom, 1.5, 1e-12);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::AltModifier, at(under));
    EXPECT_NEAR(state().zoom, 1, 1e-12);

    c.setTool(Tool::clone);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::AltModifier, at(QPointF(40, 50)));
    ASSERT_TRUE(c.cloneSource);
    EXPECT_EQ(*c.cloneSource, QPointF(40, 50));
    // Picking a colour, zooming and setting the clone source must not add undo steps.
    EXPECT_EQ(c.history().undoStack().size(), 1u); // only the text layer
}

TEST_F(CanvasGestures, LassoSelectsItsPolygon)
{
    document();
    c.setTool(Tool::selLasso);
    press(QPointF(10, 10));
    held = Qt::LeftButton;
    // With the press at (10, 10), these moves give the four corners of a box 90 wide and 70 high.
    for (QPointF p : {QPointF(100, 10), QPointF(100, 80), QPointF(10, 80)})
        moveTo(p);
    held = Qt::NoButton;
    release(QPointF(10, 80));
    EXPECT_EQ(selectionBounds(c), QRectF(10, 10, 90, 70));
    // The traced points must be gone after the release, or they would run into the next gesture.
    EXPECT_TRUE(state().points.empty());
}

TEST_F(CanvasGestures, EachToolHasItsCursorAndOnlyTheBrushesDrawTheirOutline)
{
    document(QSize(400, 300), QColor(128, 128, 128));
    c.options.brushSize = 40;
    struct Case {
        Tool tool;
        Qt::CursorShape cursor;
    };
    using enum Tool;
    const Case cases[] = {
        {move, Qt::SizeAllCursor},  {hand, Qt::OpenHandCursor}, {selRect, Qt::CrossCursor},
        {selEllipse, Qt::CrossCursor}, {selLasso, Qt::CrossCursor}, {selPolygon, Qt::CrossCursor},
        {wand, Qt::CrossCursor},    {crop, Qt::CrossCursor},    {pipette, Qt::CrossCursor},
        {brush, Qt::BlankCursor},   {airbrush, Qt::BlankCursor}, {eraser, Qt::BlankCursor},
        {bucket, Qt::CrossCursor},  {gradient, Qt::CrossCursor}, {line, Qt::CrossCursor},
        {rect, Qt::CrossCursor},    {ellipse, Qt::CrossCursor}, {clone, Qt::BlankCursor},
        {blur, Qt::BlankCursor},    {text, Qt::IBeamCursor},    {zoom, Qt::BitmapCursor},
    };
    // Each tool needs a row here, so adding one without stating its cursor fails at this line.
    ASSERT_EQ(std::size(cases), size_t(kToolCount));
    // The outline's ring crosses the row of the pointer half a brush size to its right: the pixel
    // there changes when the pointer comes near.
    const QPointF hover(100, 100);
    // At zoom 1 with the origin at (50, 50), this is canvas pixel (170, 150): half of the brush
    // size 40 to the right of the pointer.
    const QPoint ring = at(hover + QPointF(20, 0));
    for (const Case &k : cases) {
        c.setTool(k.tool);
        EXPECT_EQ(view->cursor().shape(), k.cursor) << int(k.tool);
        // The pointer is moved away first, so the outline of the previous row cannot be in the
        // reference picture.
        moveTo(QPointF(300, 250));
        const QRgb away = view->grab().toImage().pixel(ring);
        moveTo(hover);
        const QRgb near = view->grab().toImage().pixel(ring);
        // Ties the two facts together: a tool hides its cursor exactly when it draws an outline in
        // its place.
        EXPECT_EQ(near != away, k.cursor == Qt::BlankCursor) << int(k.tool);
    }
    QTest::keyPress(view.get(), Qt::Key_Space);
    EXPECT_EQ(view->cursor().shape(), Qt::OpenHandCursor) << "the space bar pans with any tool";
    QTest::keyRelease(view.get(), Qt::Key_Space);
    // The last row of the table left the zoom tool active, so its cursor has to come back once the
    // space bar is released.
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);
}

} // namespace
