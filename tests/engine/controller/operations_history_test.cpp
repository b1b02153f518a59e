// Random sequences of recorded editor operations of every kind, pixel ones included, undone back to
// the start and redone to the end: every state along the way comes back exactly.

#include "controller/paint_ops.h"
#include "controller_fixtures.h"
#include "render/renderer.h"

#include <gtest/gtest.h>
#include <numbers>
#include <random>

using namespace lumetra;
using namespace lumetra::test;

namespace {

struct Walk {
    EditorController &c;
    std::mt19937 &rng;

    int pick(int n) { return int(rng() % unsigned(n)); }
    double real(double lo, double hi) { return lo + (hi - lo) * double(rng() % 1000) / 999.0; }
    QPointF point() { return {real(0, c.doc.docSize.width()), real(0, c.doc.docSize.height())}; }
    QColor color() { return QColor::fromRgb(rng() | 0xFF000000u); }

    // The selected layer as a visible image layer, adding one first (its own step) when needed.
    bool ensureImageTarget(std::vector<Document> &before, std::vector<Document> &after)
    {
        const LayerPtr layer = c.selected();
        if (layer && layer->asImage() && layer->visible)
            return false;
        before.push_back(c.doc.copy());
        c.addImage(solid(6, 5, color()), QStringLiteral("img"), point(), false);
        after.push_back(c.doc.copy());
        return true;
    }

    // Moves the selection around without recording anything, as the selection tools do.
    void touchSelection()
    {
        switch (pick(4)) {
        case 0:
            c.deselect();
            break;
        case 1: {
            QPainterPath p;
            p.addEllipse(point(), real(2, 8), real(2, 8));
            c.addSelection(p, pick(2), pick(2));
            break;
        }
        default:
            break;
        }
    }

    // One recorded operation, chosen among those that apply to the document as it is.
    void step()
    {
        const LayerPtr sel = c.selected();
        const int count = int(c.doc.layers.size());
        switch (pick(24)) {
        case 0: c.addImage(solid(1 + pick(20), 1 + pick(20), color()), QStringLiteral("i"), point(), pick(2)); break;
        case 1: c.addText(QStringLiteral("abc"), point()); break;
        case 2: c.addBlankLayer(); break;
        case 3: if (sel) c.duplicateSelected(); else c.addBlankLayer(); break;
        case 4: if (sel) c.deleteSelected(); else c.addBlankLayer(); break;
        case 5: if (count) c.reorder(pick(count), pick(count)); else c.addBlankLayer(); break;
        case 6: if (sel) c.selectedToFront(); else c.addBlankLayer(); break;
        case 7: if (sel) c.transformSelected(pick(2), pick(2), real(-1, 1)); else c.addBlankLayer(); break;
        case 8: if (sel) c.fitSelected(); else c.addBlankLayer(); break;
        case 9:
            if (sel && sel != c.doc.layers.front()) c.mergeDown(); else c.addBlankLayer();
            break;
        case 10: if (count) c.flattenAll(); else c.addBlankLayer(); break;
        case 11: if (sel) c.rasterizeSelected(); else c.addBlankLayer(); break;
        case 12: c.resizeDocument({double(8 + pick(16)), double(8 + pick(16))}, pick(2)); break;
        case 13: c.cropTo(QRectF(1, 1, c.doc.docSize.width() - 2, c.doc.docSize.height() - 2)); break;
        case 14: c.flipDocument(pick(2)); break;
        case 15: c.rotateDocument(1 + pick(3)); break;
        case 16: c.outerFrame(1 + pick(2), pick(2) ? std::optional<Color>(rng()) : std::nullopt); break;
        case 17: finish(c.runFilter(pick(2) ? QStringLiteral("negatif") : QStringLiteral("flou"))); break;
        case 18: finish(c.fillSelection(rng() | 0xFF000000u)); break;
        case 19: finish(c.eraseSelection()); break;
        case 20: finish(paintops::commitStroke(c, pick(2) ? Tool::brush : Tool::eraser, {point(), point(), point()})); break;
        case 21: finish(paintops::commitShape(c, pick(2) ? Tool::rect : Tool::gradient, point(), point())); break;
        case 22: finish(paintops::commitBucket(c, point())); break;
        default:
            c.copy(pick(2));
            if (c.clip) c.paste(); else c.addBlankLayer();
            break;
        }
    }
};

} // namespace

TEST(OperationsHistory, RandomSequencesUndoToTheStartAndRedoToTheEnd)
{
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        EditorController c;
        c.newDocument({16, 12}, std::nullopt);
        Walk walk{c, rng};
        std::vector<Document> before, after; // the document around every recorded step
        const int operations = 1 + int(rng() % 55);
        for (int i = 0; i < operations; ++i) {
            walk.touchSelection();
            walk.ensureImageTarget(before, after); // so pixel operations paint an existing layer
            // The canvas draws the document between two gestures, so text layers know their size.
            renderToImage(c.doc.background, c.doc.layers, c.doc.docSize);
            const size_t depth = c.history().undoStack().size();
            const Document start = c.doc.copy();
            walk.step();
            // Each operation above records exactly one step (the stack stops growing at 40).
            ASSERT_TRUE(c.history().undoStack().size() == depth + 1 || depth == History::kLimit)
                << "operation " << i;
            ASSERT_FALSE(c.canRedo());
            before.push_back(start);
            after.push_back(c.doc.copy());
        }

        const size_t steps = before.size();
        const size_t kept = std::min<size_t>(steps, History::kLimit);
        ASSERT_EQ(c.history().undoStack().size(), kept);
        for (size_t j = 1; j <= kept; ++j) {
            c.undo();
            ASSERT_TRUE(c.doc.copy().sameAs(before[steps - j])) << "undo " << j;
        }
        EXPECT_FALSE(c.canUndo());
        // Redo gives back each state as it was when undone: the next step's starting state (with the
        // selection moved since), and finally the state after the last step.
        for (size_t j = kept; j >= 1; --j) {
            c.redo();
            const Document &expected = j == 1 ? after.back() : before[steps - j + 1];
            ASSERT_TRUE(c.doc.copy().sameAs(expected)) << "redo " << j;
        }
        EXPECT_FALSE(c.canRedo());
    }
}
