#include "ui/editor/drop_overlay.h"

#include "settings/localized.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace lumetra {

namespace {
constexpr double kPlatePadding = 24;
constexpr double kPlateRadius = 14;
} // namespace

DropOverlay::DropOverlay(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

QString DropOverlay::message() { return localized(QStringLiteral("Déposez vos images"), QStringLiteral("Drop your images")); }

void DropOverlay::paintEvent(QPaintEvent *)
{
    const Accent &accent = currentAccent();
    QPainter p(this);
    p.fillRect(rect(), toQColor(accent.accentSoft));
    QFont f = font();
    f.setPixelSize(26);
    p.setFont(f);
    // The veil lets the picture show through, so the words get a plate of the panel colour of
    // their own: they read over a light or a dark picture alike.
    QRectF plate = QFontMetricsF(f).boundingRect(message()).adjusted(-kPlatePadding, -kPlatePadding / 2,
                                                                    kPlatePadding, kPlatePadding / 2);
    plate.moveCenter(QRectF(rect()).center());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(accent.accent), 1.5));
    p.setBrush(toQColor(accent.panel));
    p.drawRoundedRect(plate, kPlateRadius, kPlateRadius);
    p.setPen(toQColor(accent.text));
    p.drawText(rect(), Qt::AlignCenter, message());
}

} // namespace lumetra
