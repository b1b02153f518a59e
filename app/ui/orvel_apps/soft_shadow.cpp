/*
 * Casts a shadow in three steps: a rounded shape is drawn into an alpha mask, the mask is blurred,
 * and a flat colour is cut down to it before being painted at the offset.
 */
#include "ui/orvel_apps/soft_shadow.h"

#include "render/gaussian_blur.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace lumetra {

void paintSoftShadow(QPainter &painter, const QRectF &rect, double radius, const QColor &color, double blur, double dy)
{
    if (rect.isEmpty() || color.alpha() == 0)
        return;
    const double sigma = 0.57735 * blur + 0.5;
    // Three sigmas hold nearly all of a Gaussian, so the blur fades out inside the mask. Blur 10
    // gives sigma 6.27 and a room of 19.
    const int room = int(std::ceil(sigma * 3));
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (rect.size().toSize() + QSize(2 * room, 2 * room)) * ratio;
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(QPointF(room, room), rect.size()), radius, radius);
    }
    blurMask(mask, sigma * ratio);
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(color);
    {
        QPainter p(&shadow);
        // Multiplies the colour by the mask's alpha, so its own opacity still counts.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    shadow.setDevicePixelRatio(ratio);
    painter.drawImage(rect.topLeft() + QPointF(-room, -room + dy), shadow);
}

} // namespace lumetra
