// The view transform: fitting, zoom bounds, zooming around a point, the wheel and the automatic fit.

#include "ui/canvas/canvas_fixture.h"

#include <QWheelEvent>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// A document size and the zoom it should get in the 1000 by 800 view used below.
struct FitCase {
    QSizeF doc;
    double zoom;
};

TEST(CanvasViewStateFit, FitsCentredWithMarginNeverAboveEight)
{
    // The fit takes 60 off each side of the view and keeps the smaller ratio: 4000 by 3000 gives
    // min(940 / 4000, 740 / 3000) = 0.235. A 10 by 10 document would reach 74 and stops at 8,
    // while 100000 by 10 would get 0.0094 and is raised to 0.02, so it is wider than the view but
    // still centred. An empty document has no ratio at all and must still end at 8 with a usable
    // origin.
    for (const FitCase &f : {FitCase{{4000, 3000}, 0.235}, FitCase{{10, 10}, 8}, FitCase{{1, 1}, 8},
                             FitCase{{16000, 16000}, 0.04625}, FitCase{{100000, 10}, 0.02}, FitCase{{0, 0}, 8}}) {
        CanvasViewState s;
        s.layout(QSizeF(1000, 800), f.doc);
        EXPECT_NEAR(s.zoom, f.zoom, 1e-9) << f.doc.width();
        const QPointF centre = s.toScreen(QPointF(f.doc.width() / 2, f.doc.height() / 2));
        EXPECT_NEAR(centre.x(), 500, 1e-6);
        EXPECT_NEAR(centre.y(), 400, 1e-6);
        EXPECT_EQ(s.lastDocSize, f.doc);
    }
}

TEST(CanvasViewStateFit, WaitsForALayoutAndRefitsOnlyOnANewDocumentSize)
{
    CanvasViewState s;
    s.layout(QSizeF(0, 0), QSizeF(4000, 3000));
    EXPECT_EQ(s.zoom, 1); // nothing to fit into yet
    // The layout into an empty view must not count as this document's fit, or the same size
    // arriving now would be taken as known and the zoom would stay 1.
    s.layout(QSizeF(1000, 800), QSizeF(4000, 3000));
    EXPECT_NEAR(s.zoom, 0.235, 1e-9);
    s.zoomTo(2);
    s.layout(QSizeF(1400, 900), QSizeF(4000, 3000)); // a window resize keeps the view
    EXPECT_EQ(s.zoom, 2);
    s.layout(QSizeF(1400, 900), QSizeF(3000, 4000)); // a quarter turn refits
    // The height decides here: 840 / 4000 = 0.21, against 1340 / 3000 for the width.
    EXPECT_NEAR(s.zoom, (900 - 60) / 4000.0, 1e-9);
}

TEST(CanvasViewStateZoom, StopsAtTheBounds)
{
    struct Case {
        double factor;
        double bound;
    };
    for (const Case &k : {Case{1.25, 32}, Case{0.8, 0.02}}) {
        CanvasViewState s;
        s.viewSize = QSizeF(1000, 800);
        // Starting from 1, a factor of 1.25 passes 32 at the 16th step and 0.8 passes 0.02 at the
        // 18th; the remaining steps check that the zoom then stays at its bound.
        for (int i = 0; i < 100; ++i)
            s.zoomBy(k.factor);
        EXPECT_DOUBLE_EQ(s.zoom, k.bound);
    }
}

TEST(CanvasViewStateZoom, KeepsThePointUnderThePointerOrTheCentre)
{
    CanvasViewState s;
    s.viewSize = QSizeF(1000, 800);
    s.zoom = 0.3;
    s.origin = QPointF(37, -12);
    const QPointF pointer(123, 456);
    const QPointF under = s.toDoc(pointer);
    // The sign is the reverse of Qt's angle delta: -120 enlarges here, where the widget test below
    // enlarges with +120.
    s.wheel(-120, pointer);
    EXPECT_NEAR(s.zoom, 0.3 * 1.12, 1e-12);
    EXPECT_NEAR(QLineF(s.toScreen(under), pointer).length(), 0, 1e-9);

    const QPointF centre = s.toDoc(QPointF(500, 400));
    s.actualSize();
    EXPECT_EQ(s.zoom, 1);
    EXPECT_NEAR(QLineF(s.toScreen(centre), QPointF(500, 400)).length(), 0, 1e-9);
}

class CanvasWheel : public CanvasTest {};

TEST_F(CanvasWheel, AwayZoomsInAnythingElseZoomsOutAroundThePointer)
{
    document();
    struct Case {
        QPoint angle;
        double factor;
    };
    // A sideways turn has a vertical delta of 0, so it falls on the zoom-out side.
    for (const Case &k : {Case{{0, 120}, 1.12}, Case{{0, -120}, 1 / 1.12}, Case{{120, 0}, 1 / 1.12}}) {
        state().zoom = 1;
        state().origin = QPointF(50, 50);
        const QPointF pointer(300, 200);
        const QPointF under = state().toDoc(pointer);
        QWheelEvent wheel(pointer, view->mapToGlobal(pointer), QPoint(), k.angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.get(), &wheel);
        EXPECT_NEAR(state().zoom, k.factor, 1e-12);
        EXPECT_NEAR(QLineF(state().toScreen(under), pointer).length(), 0, 1e-9);
    }
    // A trackpad gesture scrolls in phases: it does not zoom.
    QWheelEvent pan(QPointF(300, 200), QPointF(), QPoint(0, 30), QPoint(0, 30), Qt::NoButton, Qt::NoModifier,
                    Qt::ScrollUpdate, false);
    const double before = state().zoom;
    QCoreApplication::sendEvent(view.get(), &pan);
    EXPECT_EQ(state().zoom, before);
}

TEST_F(CanvasWheel, HoverFollowsThePointerAndClearsOnLeaving)
{
    document();
    int notices = 0;
    // Connected after the document is set up, so that only notices from the move and the leave are
    // counted.
    QObject::connect(view.get(), &CanvasView::viewChanged, [&] { ++notices; });
    moveTo(QPointF(10, 20));
    ASSERT_TRUE(state().hoverDoc);
    EXPECT_NEAR(state().hoverDoc->x(), 10, 1e-9);
    EXPECT_NEAR(state().hoverDoc->y(), 20, 1e-9);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view.get(), &leave);
    EXPECT_FALSE(state().hoverDoc);
    EXPECT_GE(notices, 2);
}

} // namespace
