#pragma once
// A canvas view on a controller, shown offscreen at 1000 × 800, with mouse helpers in document
// coordinates.

#include "engine/controller/controller_fixtures.h"
#include "ui/canvas/canvas_view.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace lumetra::test {

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<CanvasView>(c);
        view->resize(1000, 800);
        view->show();
    }

    // A document of the given size with one opaque layer of the same size, selected, at zoom 1
    // with the document's corner at (offset, offset).
    std::shared_ptr<ImageLayer> document(QSize size = QSize(400, 300), QColor color = Qt::gray, double offset = 50)
    {
        makeDocument(c, QSizeF(size), {});
        auto layer = std::make_shared<ImageLayer>(c.takeId(), solid(size.width(), size.height(), color),
                                                  QStringLiteral("L"), Adjust{}, 1, size.width() / 2.0,
                                                  size.height() / 2.0);
        c.doc.layers.push_back(layer);
        c.doc.selectedId = layer->id;
        c.notify();
        state().zoom = 1;
        state().origin = QPointF(offset, offset);
        return layer;
    }

    CanvasViewState &state() { return view->state(); }
    QPoint at(QPointF doc) { return state().toScreen(doc).toPoint(); }

    void press(QPointF doc, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(view.get(), button, mods, at(doc));
    }
    void moveTo(QPointF doc, Qt::KeyboardModifiers mods = {}) { moveToScreen(state().toScreen(doc), mods); }
    void moveToScreen(QPointF pos, Qt::KeyboardModifiers mods = {})
    {
        // QTest's move carries no modifiers: send the event itself.
        QMouseEvent event(QEvent::MouseMove, pos, view->mapToGlobal(pos), Qt::NoButton, held, mods);
        QCoreApplication::sendEvent(view.get(), &event);
    }
    void release(QPointF doc, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(view.get(), button, mods, at(doc));
    }
    // Press, a few moves on the way, release; positions on the canvas as they are at the press.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF a = state().toScreen(from), b = state().toScreen(to);
        QTest::mousePress(view.get(), button, mods, a.toPoint());
        held = button;
        for (int i = 1; i <= 4; ++i)
            moveToScreen(a + (b - a) * (i / 4.0), mods);
        held = Qt::NoButton;
        QTest::mouseRelease(view.get(), button, mods, b.toPoint());
    }

    EditorController c;
    std::unique_ptr<CanvasView> view;
    Qt::MouseButtons held = Qt::NoButton;
};

} // namespace lumetra::test
