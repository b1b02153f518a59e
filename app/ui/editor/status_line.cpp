/*
 * Composes the status text and shows it in a label that ignores the mouse, so the canvas beneath
 * still gets it. An update sets the text, fits the label to it and then places it, in that order,
 * because the position depends on the height. The plate reads the shown theme's colours at each
 * paint, so a theme change needs only a repaint.
 */
#include "ui/editor/status_line.h"

#include "ui/theme/shown_theme.h"
#include "ui/theme/theme.h"
#include "ui/theme/themed_colors.h"

#include <QPainter>
#include <cmath>

namespace lumetra {

namespace {
QString whole(double value) { return QString::number(std::lround(value)); }
constexpr double kPlateRadius = 6;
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
    setContentsMargins(8, 3, 8, 3);
    connect(&ShownTheme::instance(), &ShownTheme::changed, this, qOverload<>(&QWidget::update));
    applyTheme();
}

void StatusLine::paintEvent(QPaintEvent *event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(toQColor(shownAccent().line), 1));
        p.setBrush(toQColor(shownAccent().panel));
        // The half-unit inset keeps the 1-wide outline, centred on its path, inside the widget.
        // The painter's block ends before QLabel opens its own on the same widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPlateRadius, kPlateRadius);
    }
    QLabel::paintEvent(event);
}

void StatusLine::show(QSizeF docSize, double zoomPercent, std::optional<QPointF> hoverDoc)
{
    const QString text = statusText(docSize, zoomPercent, hoverDoc);
    // Pointer moves within one rounded position, such as x 12.1 to 12.4, cost no new layout.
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
