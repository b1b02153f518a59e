// A seeded random walk of recorded changes, undos, redos and jumps of several steps, checked after
// every step against a plain model of the two stacks and their step names.

#include "controller/editor_controller.h"

#include <gtest/gtest.h>
#include <random>

using namespace lumetra;

namespace {

Image solid(int w, int h, QRgb rgba)
{
    QImage pixels = Image::newPixels(w, h);
    pixels.fill(QColor::fromRgba(rgba));
    return Image(pixels);
}

// One stack entry: a full document state and the name of the change that separates it from its
// neighbour. On the undo stack the state is the one before that change, on the redo stack the one
// after it.
struct Entry {
    Document doc;
    StepName name;
};

// The reference the controller is compared with: two stacks of whole documents, newest at the
// back, and the state between them.
struct Model {
    std::vector<Entry> undo, redo;
    Document current;

    // One undo or redo as the two stacks define it: the step's name moves with the change.
    void stepOnce(std::vector<Entry> &from, std::vector<Entry> &to)
    {
        // Stepping off the end of a stack leaves all three members alone, as an undo or redo with
        // nothing to take must.
        if (from.empty())
            return;
        // The present state goes across under the popped entry's name. Undoing "step 5" takes the
        // state before it from undo and leaves the state after it in redo, still called "step 5";
        // a redo reverses both.
        to.push_back({current, from.back().name});
        current = from.back().doc;
        from.pop_back();
    }
};

// Both texts carry the step number, so names within one walk are distinct and a stack shifted by
// one place shows up.
StepName nameOf(int n) { return steps::named(("pas " + std::to_string(n)).c_str(), ("step " + std::to_string(n)).c_str()); }

// One recorded change of a random kind, made the way screens and operations make them.
void randomChange(EditorController &c, std::mt19937 &rng, const StepName &name)
{
    // The branches below write straight into the document, so the checkpoint has to come first to
    // keep the state an undo returns to.
    c.checkpoint(name);
    const int kind = int(rng() % 6);
    LayerPtr sel = c.selected();
    // Without a selected layer every kind becomes an added image, which lets the later branches
    // use sel unchecked. Kind 2 on a text layer falls through to the last branch and adds a text
    // instead.
    if (kind == 0 || !sel) {
        auto layer = std::make_shared<ImageLayer>(c.takeId(), solid(3, 2, rng()), QStringLiteral("img"));
        c.doc.layers.push_back(layer);
        c.doc.selectedId = layer->id;
    } else if (kind == 1) {
        sel->x += double(rng() % 100) - 50;
        sel->rotation = double(rng() % 628) / 100;
    } else if (kind == 2 && sel->asImage()) {
        sel->asImage()->image = solid(3, 2, rng());
        sel->asImage()->adjust.hue = double(rng() % 360) - 180;
    } else if (kind == 3) {
        c.doc.layers.erase(std::find(c.doc.layers.begin(), c.doc.layers.end(), sel));
        // The bottom layer takes over the selection; erasing the last layer leaves none.
        c.doc.selectedId = c.doc.layers.empty() ? std::nullopt : std::optional<int>(c.doc.layers.front()->id);
    } else if (kind == 4) {
        QPainterPath path;
        path.addRect(double(rng() % 50), double(rng() % 50), 10, 10);
        c.doc.selection = path;
        c.doc.background = rng() % 2 ? std::optional<Color>(rng()) : std::nullopt;
    } else {
        auto text = std::make_shared<TextLayer>(c.takeId(), QStringLiteral("t"), QStringLiteral("abc"));
        text->shadows.push_back({Color(rng()), 1, 2, 3});
        c.doc.layers.push_back(text);
        c.doc.selectedId = text->id;
    }
    c.notify();
}

} // namespace

TEST(HistoryModel, RandomWalkMatchesTwoStackModel)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        EditorController c;
        Model m{{}, {}, c.doc.copy()};
        int lastId = c.nextId;
        for (int step = 0; step < 300; ++step) {
            // Out of twelve values, five record a change, three undo, two redo, and one each jumps
            // back (10) and forward (11).
            const int action = int(rng() % 12);
            if (action < 5) {
                const StepName name = nameOf(step);
                m.undo.push_back({c.doc.copy(), name});
                // The history is expected to hold 40 steps: the 41st change drops the oldest.
                if (m.undo.size() > 40)
                    m.undo.erase(m.undo.begin());
                m.redo.clear();
                randomChange(c, rng, name);
                // The model does not know what the random change did, so it takes the result from
                // the controller; undos and redos are then checked against states it stored
                // itself.
                m.current = c.doc.copy();
            } else if (action < 8) {
                c.undo();
                m.stepOnce(m.undo, m.redo);
            } else if (action < 10) {
                c.redo();
                m.stepOnce(m.redo, m.undo);
            } else {
                // A jump of several steps either way; beyond the end of a stack nothing moves.
                const int count = 2 + int(rng() % 6);
                const bool back = action == 10;
                std::vector<Entry> &from = back ? m.undo : m.redo;
                std::vector<Entry> &to = back ? m.redo : m.undo;
                c.travel(back ? -count : count);
                // A jump is all or nothing: with three entries and a count of five, neither side
                // moves, rather than going three steps.
                if (int(from.size()) >= count)
                    for (int i = 0; i < count; ++i)
                        m.stepOnce(from, to);
            }
            ASSERT_TRUE(c.doc.copy().sameAs(m.current)) << "step " << step;
            ASSERT_EQ(c.history().undoStack().size(), m.undo.size());
            ASSERT_EQ(c.history().redoStack().size(), m.redo.size());
            for (size_t i = 0; i < m.undo.size(); ++i)
                ASSERT_EQ(c.history().undoStack().name(i), m.undo[i].name) << "step " << step << " undo " << i;
            for (size_t i = 0; i < m.redo.size(); ++i) {
                ASSERT_EQ(c.history().redoStack().name(i), m.redo[i].name) << "step " << step << " redo " << i;
                // Redo states are compared in full here; undo entries only by name, their
                // documents being checked through current once they are undone.
                ASSERT_TRUE(c.history().redoStack()[i].sameAs(m.redo[i].doc)) << "step " << step << " redo " << i;
            }
            // Undo must not roll the id counter back along with the document.
            ASSERT_GE(c.nextId, lastId);
            lastId = c.nextId;
        }
    }
}
