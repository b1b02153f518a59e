/*
 * Draws one image asset across the widget's width, and asks for a height that keeps its
 * proportions and leaves a strip below for the shadow.
 */
#include "ui/editor/panels/side_picture.h"

#include "resources/assets.h"
#include "ui/orvel_apps/soft_shadow.h"

#include <QPainter>
#include <QPainterPath>

namespace lumetra {

namespace {
// Below the picture, room for its shadow (offset 4, blur 14).
constexpr int kShadowRoom = 14;
}

SidePicture::SidePicture(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SidePicture::setPicture(const QString &assetName)
{
    if (assetName == m_name)
        return;
    m_name = assetName;
    m_image = QImage(assetPath(assetName));
    // The height follows the image's proportions, so the layout has to ask for it again.
    updateGeometry();
    update();
}

int SidePicture::heightForWidth(int width) const
{
    if (m_image.isNull())
        return 0;
    // A 400 x 600 image at width 216 gives 324 + 14 = 338.
    return int(double(width) * m_image.height() / m_image.width()) + kShadowRoom;
}

void SidePicture::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF picture(0, 0, width(), height() - kShadowRoom);
    // Painted before the clip is set, which would otherwise cut off the part of the shadow outside
    // the picture.
    paintSoftShadow(painter, picture, 12, QColor::fromRgba(0x55000000), 14, 4);
    QPainterPath rounded;
    rounded.addRoundedRect(picture, 12, 12);
    painter.setClipPath(rounded);
    painter.drawImage(picture, m_image);
}

} // namespace lumetra
