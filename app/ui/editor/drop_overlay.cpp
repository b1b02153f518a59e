#include "ui/editor/drop_overlay.h"

#include "settings/localized.h"
#include "ui/theme/theme.h"

#include <QPainter>

namespace lumetra {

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
    p.setPen(toQColor(accent.text));
    p.drawText(rect(), Qt::AlignCenter, message());
}

} // namespace lumetra
