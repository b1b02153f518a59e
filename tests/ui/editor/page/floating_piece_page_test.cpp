// Moving selected pixels on the editor page: the move tool's drags over a selection, the keys and
// menu commands of a floating piece, and the undo steps they leave.

#include "page_fixture.h"

#include "ui/canvas/canvas_view_state.h"
#include "ui/canvas/transform_handles.h"
#include "ui/editor/canvas_link.h"
#include "ui/editor/editor_commands.h"
#include "ui/editor/editor_menu_bar.h"

#include <QAction>
#include <QLineF>
#include <QMouseEvent>
#include <numbers>

namespace lumetra::test {
namespace {

// Opaque pixels that tell every position apart.
QRgb patternAt(int x, int y) { return qRgb(x % 256, (2 * y) % 256, (x + 3 * y) % 256); }

QRgb pixelAt(const Image &image, int x, int y) { return image.qimage().pixel(x, y); }

class FloatingPiecePage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        QImage pixels = Image::newPixels(400, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                pixels.setPixel(x, y, patternAt(x, y));
        c().openImage(Image(pixels), QStringLiteral("photo"), dir.filePath(QStringLiteral("photo.png")));
        page->canvas().actualSize(); // whole canvas pixels are whole document pixels
        QPainterPath selected;
        selected.addRect(kSelected);
        c().addSelection(selected, false, false);
        c().setTool(Tool::move);
    }

    CanvasViewState &state() { return *page->canvas().state(); }
    QWidget *canvas() { return page->canvas().widget(); }
    QPoint screen(QPointF doc) { return state().toScreen(doc).toPoint(); }
    const Image &layerImage() { return c().selected()->asImage()->image; }
    size_t steps() { return c().history().undoStack().size(); }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
    {
        QMouseEvent event(type, at, canvas()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, mods);
        QCoreApplication::sendEvent(canvas(), &event);
    }
    // Press, four moves, release, between two canvas points.
    void dragScreen(QPointF from, QPointF to, Qt::KeyboardModifiers mods = {})
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
        for (int i = 1; i <= 4; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * (i / 4.0), Qt::LeftButton, mods);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, mods);
    }
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers mods = {}) { dragScreen(screen(from), screen(to), mods); }
    void click(QPointF doc)
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, screen(doc));
    }

    static constexpr QRectF kSelected{100, 80, 120, 90};
};

TEST_F(FloatingPiecePage, DragKeysAndEnterMoveTheSelectedPixelsAsOneStep)
{
    const Image before = layerImage();
    drag(QPointF(150, 120), QPointF(210, 165)); // clear of the document's centre lines
    const FloatingPiece *f = c().floating();
    ASSERT_TRUE(f);
    const auto centre = [&] { return QPointF(f->piece->x, f->piece->y); };
    EXPECT_NEAR(QLineF(centre(), QPointF(220, 170)).length(), 0, 1e-9); // the rectangle's centre, moved
    EXPECT_TRUE(layerImage().sameAs(before));
    EXPECT_EQ(steps(), 0u);
    page->menuBar()->refreshEnabled();
    EXPECT_TRUE(page->menuBar()->actionsOf(QStringLiteral("edit.undo")).front()->isEnabled()); // it puts the piece back

    QTest::keyClick(page, Qt::Key_Right);
    QTest::keyClick(page, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_NEAR(QLineF(centre(), QPointF(221, 178)).length(), 0, 1e-9);
    const QRectF outline = c().doc.selection->boundingRect();
    EXPECT_NEAR(QLineF(outline.topLeft(), QPointF(161, 133)).length(), 0, 1e-9); // the outline follows
    EXPECT_EQ(outline.size(), kSelected.size());
    EXPECT_EQ(steps(), 0u);

    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_FALSE(c().floating());
    EXPECT_EQ(steps(), 1u);
    for (int y = 0; y < 90; y += 7)
        for (int x = 0; x < 120; x += 7)
            ASSERT_EQ(pixelAt(layerImage(), 161 + x, 133 + y), patternAt(100 + x, 80 + y)) << x << "," << y;
    EXPECT_EQ(qAlpha(pixelAt(layerImage(), 110, 90)), 0); // the hole: transparent

    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(layerImage().rgbaBytes(), before.rgbaBytes());
    EXPECT_EQ(c().doc.selection->boundingRect(), kSelected);
}

TEST_F(FloatingPiecePage, EscapePutsThePixelsBackAndAClickDoesNotLift)
{
    const Image before = layerImage();
    click(QPointF(150, 120)); // a click inside the selection lifts nothing
    EXPECT_FALSE(c().floating());
    drag(QPointF(150, 120), QPointF(250, 200));
    ASSERT_TRUE(c().floating());
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_FALSE(c().floating());
    EXPECT_TRUE(layerImage().sameAs(before));
    EXPECT_EQ(c().doc.selection->boundingRect(), kSelected); // Escape put it back, not deselected
    EXPECT_EQ(steps(), 0u);
}

TEST_F(FloatingPiecePage, CtrlDragCopiesAndAClickBesidePutsItDown)
{
    drag(QPointF(150, 120), QPointF(350, 120), Qt::ControlModifier);
    ASSERT_TRUE(c().floating());
    EXPECT_TRUE(c().floating()->copied);
    click(QPointF(20, 280)); // beside the piece
    EXPECT_FALSE(c().floating());
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(pixelAt(layerImage(), 110, 90), patternAt(110, 90)); // still there
    EXPECT_EQ(pixelAt(layerImage(), 310, 90), patternAt(110, 90)); // and copied
    EXPECT_EQ(c().selected()->id, c().doc.layers.front()->id);   // the click selected nothing else
}

TEST_F(FloatingPiecePage, HandlesTurnAndScaleThePieceThenAnotherToolPutsItDown)
{
    drag(QPointF(150, 120), QPointF(160, 120));
    ASSERT_TRUE(c().floating());
    const ImageLayer &piece = *c().floating()->piece;
    const QPointF centre(piece.x, piece.y);
    // The rotation handle dragged to 50° right of straight up, with Shift: 45°.
    const double a = 50 * std::numbers::pi / 180;
    dragScreen(handles::rotateHandle(piece, state()), state().toScreen(centre + 200 * QPointF(std::sin(a), -std::cos(a))),
               Qt::ShiftModifier);
    EXPECT_NEAR(piece.rotation, std::numbers::pi / 4, 1e-9);
    // The scale handle dragged twice as far from the centre.
    const QPointF corner = handles::scaleHandle(piece, state());
    dragScreen(corner, state().toScreen(centre) + 2 * (corner - state().toScreen(centre)));
    EXPECT_NEAR(piece.scale, 2, 0.03);
    EXPECT_EQ(steps(), 0u);

    QTest::keyClick(page, Qt::Key_B); // another tool
    EXPECT_EQ(c().options.tool, Tool::brush);
    EXPECT_FALSE(c().floating());
    EXPECT_EQ(steps(), 1u);
}

TEST_F(FloatingPiecePage, FlipCommandsMirrorThePieceFromTheMenu)
{
    std::vector<QAction *> actions = page->menuBar()->actionsOf(QStringLiteral("edit.flipSelectionH"));
    ASSERT_EQ(actions.size(), 1u);
    page->menuBar()->refreshEnabled();
    ASSERT_TRUE(actions.front()->isEnabled());
    actions.front()->trigger(); // lifts the selection and mirrors it
    ASSERT_TRUE(c().floating());
    EXPECT_TRUE(c().floating()->piece->flipH);
    page->commands().at(QStringLiteral("edit.flipSelectionV")).action();
    EXPECT_TRUE(c().floating()->piece->flipV);
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(pixelAt(layerImage(), 100, 80), patternAt(219, 169)); // turned end over end
    EXPECT_EQ(steps(), 1u);

    c().deselect();
    page->menuBar()->refreshEnabled();
    EXPECT_FALSE(actions.front()->isEnabled()); // nothing to flip without a selection
}

} // namespace
} // namespace lumetra::test
