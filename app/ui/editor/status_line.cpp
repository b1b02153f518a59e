#include "ui/editor/status_line.h"

#include "ui/theme/theme.h"
#include "ui/theme/themed_colors.h"

#include <cmath>

namespace lumetra {

namespace {
QString whole(double value) { return QString::number(std::lround(value)); }
} // namespace

QString statusText(QSizeF docSize, double zoomPercent, std::optional<QPointF> hoverDoc)
{
    QString text = whole(docSize.width()) + QStringLiteral(" × ") + whole(docSize.height()) +
                   QStringLiteral(" px   ·   ") + whole(zoomPercent) + QStringLiteral(" %");
    if (hoverDoc)
        text += QStringLiteral("   ·   x ") + whole(hoverDoc->x()) + QStringLiteral("  y ") + whole(hoverDoc->y());
    return text;
}

StatusLine::StatusLine(QWidget *parent) : QLabel(parent)
{
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    applyTheme();
}

void StatusLine::show(QSizeF docSize, double zoomPercent, std::optional<QPointF> hoverDoc)
{
    const QString text = statusText(docSize, zoomPercent, hoverDoc);
    if (text == this->text())
        return;
    setText(text);
    adjustSize();
    place();
}

void StatusLine::place()
{
    if (QWidget *area = parentWidget())
        move(12, area->height() - height() - 10);
}

void StatusLine::applyTheme()
{
    keepTextColor(this, &Accent::muted);
}

} // namespace lumetra
