// A seeded random walk of recorded changes, undos and redos, checked after every step against a
// plain model of the two stacks.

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

struct Model {
    std::vector<Document> undo, redo;
    Document current;
};

// One recorded change of a random kind, made the way screens and operations make them.
void randomChange(EditorController &c, std::mt19937 &rng)
{
    c.checkpoint();
    const int kind = int(rng() % 6);
    LayerPtr sel = c.selected();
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
            const int action = int(rng() % 10);
            if (action < 5) {
                m.undo.push_back(c.doc.copy());
                if (m.undo.size() > 40)
                    m.undo.erase(m.undo.begin());
                m.redo.clear();
                randomChange(c, rng);
                m.current = c.doc.copy();
            } else if (action < 8) {
                c.undo();
                if (!m.undo.empty()) {
                    m.redo.push_back(m.current);
                    m.current = m.undo.back();
                    m.undo.pop_back();
                }
            } else {
                c.redo();
                if (!m.redo.empty()) {
                    m.undo.push_back(m.current);
                    m.current = m.redo.back();
                    m.redo.pop_back();
                }
            }
            ASSERT_TRUE(c.doc.copy().sameAs(m.current)) << "step " << step;
            ASSERT_EQ(c.history().undoStack().size(), m.undo.size());
            ASSERT_EQ(c.history().redoStack().size(), m.redo.size());
            ASSERT_GE(c.nextId, lastId);
            lastId = c.nextId;
        }
    }
}
