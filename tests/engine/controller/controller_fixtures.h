#pragma once
// Small documents for the controller tests.

#include "controller/editor_controller.h"

#include <QFuture>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra::test {

inline Image solid(int w, int h, QColor color)
{
    QImage pixels = Image::newPixels(w, h);
    pixels.fill(color);
    return Image(pixels);
}

// Pixel (x, y) of an image as 0xAARRGGBB, premultiplied as stored.
inline QRgb pixelAt(const Image &image, int x, int y) { return image.qimage().pixel(x, y); }

// A document of the given size with image layers of the given sizes, bottom first; the last is selected.
inline void makeDocument(EditorController &c, QSizeF size, std::initializer_list<QSize> layerSizes)
{
    c.newDocument(size, std::nullopt);
    int n = 0;
    for (QSize s : layerSizes) {
        auto layer = std::make_shared<ImageLayer>(c.takeId(), solid(s.width(), s.height(), Qt::red),
                                                  QStringLiteral("L%1").arg(++n), Adjust{}, 1, size.width() / 2,
                                                  size.height() / 2);
        c.doc.layers.push_back(layer);
        c.doc.selectedId = layer->id;
    }
}

// Waits for an operation whose work runs on a worker: its continuation needs this thread's event loop.
inline void finish(QFuture<void> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000)) << "the operation did not finish within 30 s";
    future.waitForFinished(); // rethrows a failure
}

inline std::vector<int> ids(const EditorController &c)
{
    std::vector<int> out;
    for (const LayerPtr &l : c.doc.layers)
        out.push_back(l->id);
    return out;
}

} // namespace lumetra::test
