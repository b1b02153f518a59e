/*
 * Renders the whole stroke into a temporary image just large enough for its visible part, blurs
 * that, then composites it onto the device in one step.
 */
#include "ui/canvas/gestures/soft_stroke.h"

#include "render/gaussian_blur.h"

#include <QPaintDevice>
#include <cmath>

namespace lumetra {

void paintSoftStroke(QPainter &p, const StrokePaint &paint, const QPainterPath &path)
{
    const QTransform toDevice = p.combinedTransform();
    // The determinant is an area factor, so its root is the length factor: 4 at zoom 2 gives 2.
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const double sigma = paint.blurSigma * scale;
    // Half the width, three sigmas of blur and two device pixels of slack. Width 20, sigma 4 and
    // scale 2 give 10 + 12 + 1 = 23 document pixels.
    const double reach = paint.width / 2 + 3 * paint.blurSigma + 2 / std::max(scale, 1e-9);
    const QRect device(0, 0, p.device()->width(), p.device()->height());
    const QRect region = toDevice.mapRect(path.boundingRect().adjusted(-reach, -reach, reach, reach)).toAlignedRect() & device;
    if (region.isEmpty())
        return;
    QImage stroke = Image::newPixels(region.width(), region.height());
    {
        QPainter s(&stroke);
        s.setRenderHint(QPainter::Antialiasing);
        // Shifted after the device transform, so that the region's corner lands on the image's
        // origin.
        s.setTransform(toDevice * QTransform::fromTranslate(-region.left(), -region.top()));
        s.strokePath(path, QPen(paint.color, paint.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Below a third of a canvas pixel the soft edge cannot be told from anti-aliasing.
    if (sigma > 0.3)
        gaussianBlur(stroke, sigma);
    p.save();
    // The image is already in device pixels; the view transform must not scale it again.
    p.resetTransform();
    p.setCompositionMode(paint.erase ? QPainter::CompositionMode_DestinationOut : QPainter::CompositionMode_SourceOver);
    p.drawImage(region.topLeft(), stroke);
    p.restore();
}

} // namespace lumetra
