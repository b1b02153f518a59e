/*
 * Draws one square tile: the picture is scaled into a logical box and clipped to a rounded path,
 * or a faint fill takes its place when it cannot be loaded.
 */
#include "ui/orvel_apps/app_icon.h"

#include "resources/assets.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace lumetra {

QPixmap appIcon(const QString &identifier, int size, qreal ratio, bool dark)
{
    // Allocated in device pixels: size 54 at ratio 1.5 gives 81 by 81, while the painter keeps
    // working in 54 logical units.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, size, size);
    QPainterPath rounded;
    rounded.addRoundedRect(box, 10, 10);
    painter.setClipPath(rounded);
    const QImage picture(assetPath(QStringLiteral("apps/") + identifier + QStringLiteral(".png")));
    if (picture.isNull())
        painter.fillPath(rounded, dark ? QColor(255, 255, 255, 18) : QColor(0, 0, 0, 14));
    else
        painter.drawImage(box, picture);
    return pixmap;
}

} // namespace lumetra
