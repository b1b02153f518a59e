/*
 * Paints a picture button from a single number, the growth, which an animation moves between 0 and
 * 1. Entering or leaving sets the animation's target, each tick stores the value and asks for a
 * repaint, and painting derives both the scale and the glow from it. A click opens the apps page
 * in the language held at that moment.
 */
#include "ui/orvel_apps/apps_button.h"

#include "resources/assets.h"
#include "ui/orvel_apps/apps_page.h"
#include "ui/orvel_apps/soft_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace lumetra {

namespace {
constexpr QRgb kGlowRed = 0xFFE10600;
constexpr double kGrowth = 0.03;
// Room around the picture for its growth and its glow.
constexpr int kSideRoom = 4;
constexpr int kBottomRoom = 14;
// Proportions shown while the picture is missing.
constexpr double kFallbackAspect = 216.0 / 90.0;
} // namespace

AppsButton::AppsButton(const QString &productId, bool english, QWidget *parent)
    : QAbstractButton(parent), m_productId(productId), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("apps-button"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_animation->setDuration(140);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_growth = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] { showAppsPage(this, m_productId, m_english); });
    m_english = !english; // forces the first load
    setEnglish(english);
}

QString AppsButton::pictureName() const
{
    return m_english ? QStringLiteral("apps/button_en.png") : QStringLiteral("apps/button.png");
}

void AppsButton::setEnglish(bool english)
{
    if (english == m_english)
        return;
    m_english = english;
    m_picture = QImage(assetPath(pictureName())); // missing: an empty tile of the usual shape
    setToolTip(english ? QStringLiteral("All ORVEL apps") : QStringLiteral("Tous les logiciels ORVEL"));
    // The new picture may have other proportions, so the layout has to ask for the height again.
    updateGeometry();
    update();
}

int AppsButton::heightForWidth(int width) const
{
    // The picture keeps its proportions between the side margins. With the fallback aspect of 2.4,
    // width 216 leaves 208, 208 / 2.4 is cut to 86, and the bottom room brings the height to 100.
    const double aspect = m_picture.isNull() ? kFallbackAspect : double(m_picture.width()) / m_picture.height();
    return int((width - 2 * kSideRoom) / aspect) + kBottomRoom;
}

QSize AppsButton::sizeHint() const { return {216, heightForWidth(216)}; }

void AppsButton::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void AppsButton::leaveEvent(QEvent *event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void AppsButton::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_animation->stop();
    // Starting from the current growth rather than from 0 or 1 lets a pointer that leaves halfway
    // shrink the picture without a jump.
    m_animation->setStartValue(m_growth);
    m_animation->setEndValue(hovered ? 1.0 : 0.0);
    m_animation->start();
}

void AppsButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF picture(kSideRoom, 0, width() - 2 * kSideRoom, height() - kBottomRoom);
    const double scale = 1 + kGrowth * m_growth;
    // Moving the centre to the origin and back spreads the growth evenly. A picture 208 wide gains
    // 6.24 at full growth, 3.12 on each side, which fits in the side room of 4.
    painter.translate(picture.center());
    painter.scale(scale, scale);
    painter.translate(-picture.center());

    QColor glow = QColor::fromRgba(kGlowRed);
    glow.setAlphaF(float(0.30 + (0.55 - 0.30) * m_growth));
    // Painted before the clip is set, because the glow lies outside the rounded picture and would
    // be cut away.
    paintSoftShadow(painter, picture, 8, glow, 10 + (18 - 10) * m_growth, 4);

    QPainterPath rounded;
    rounded.addRoundedRect(picture, 8, 8);
    painter.setClipPath(rounded);
    if (!m_picture.isNull())
        painter.drawImage(picture, m_picture);
}

} // namespace lumetra
