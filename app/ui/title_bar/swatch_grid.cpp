/*
 * Lays out the palette as rows of round swatches and stores the clicked colour as the accent.
 * Painting, tooltips, the cursor and clicks share the same index-to-rectangle mapping, so what is
 * drawn and what is hit stay aligned. The grid keeps no selection of its own: a click writes the
 * setting, and the change signal triggers the repaint that moves the ring and check mark.
 */
#include "ui/title_bar/swatch_grid.h"
#include "ui/title_bar/settings_actions.h"

#include "settings/settings.h"
#include "ui/theme/icons.h"
#include "ui/theme/shown_theme.h"
#include "ui/title_bar/accent_names.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace lumetra {

SwatchGrid::SwatchGrid(const SwatchLook &look, QWidget *parent) : QWidget(parent), m_look(look)
{
    // Without tracking, move events would come only while a button is held and the cursor would
    // not change on hover.
    setMouseTracking(true);
    setFixedSize(sizeHint());
    connect(&Settings::instance(), &Settings::changed, this, qOverload<>(&QWidget::update));
    connect(&ShownTheme::instance(), &ShownTheme::changed, this, qOverload<>(&QWidget::update));
}

// The last column needs no gap after it, so one spacing is added to the width before dividing. A
// width of 200 with discs of 34 and gaps of 8 gives 208 / 42 = 4 columns. At least one column is
// kept, as other methods divide by this number.
int SwatchGrid::columns() const
{
    return qMax(1, (m_look.width + m_look.spacing) / (m_look.diameter + m_look.spacing));
}

QSize SwatchGrid::sizeHint() const
{
    const int count = int(accentPalette().size());
    // Rounds up so that a partly filled row counts: 10 swatches in 4 columns give 13 / 4 = 3 rows,
    // and with discs of 34 and gaps of 8 a height of 3 * 34 + 2 * 8 = 118.
    const int rows = (count + columns() - 1) / columns();
    return {m_look.width, rows * m_look.diameter + (rows - 1) * m_look.spacing};
}

// Fills row by row: with 4 columns and a step of 42, index 5 is column 1 of row 1, at (42, 42).
QRect SwatchGrid::swatchRect(int index) const
{
    const int step = m_look.diameter + m_look.spacing;
    return {(index % columns()) * step, (index / columns()) * step, m_look.diameter, m_look.diameter};
}

int SwatchGrid::swatchAt(QPoint pos) const
{
    for (int i = 0; i < int(accentPalette().size()); ++i) {
        const QRectF r = swatchRect(i);
        const QPointF d = QPointF(pos) - r.center();
        // Compares squared distances, which needs no root: a disc of 34 accepts up to 17 * 17 =
        // 289. The corners of its square and the gaps between discs give -1.
        if (d.x() * d.x() + d.y() * d.y() <= r.width() * r.width() / 4.0)
            return i;
    }
    return -1;
}

bool SwatchGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = swatchAt(help->pos());
        // Passing the swatch's rectangle makes Qt hide the tooltip once the pointer leaves it, so
        // a neighbour does not keep the old name.
        if (index >= 0)
            QToolTip::showText(help->globalPos(), accentDisplayName(accentPalette()[index].name), this, swatchRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void SwatchGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Settings &settings = Settings::instance();
    const auto &palette = accentPalette();
    for (int i = 0; i < int(palette.size()); ++i) {
        const QRectF box = swatchRect(i);
        const Color color = palette[i].color;
        if (m_look.gradient) {
            QLinearGradient fill(box.topLeft(), box.bottomRight());
            fill.setColorAt(0, toQColor(lerpColor(color, 0xFFFFFFFF, 0.25)));
            fill.setColorAt(1, toQColor(lerpColor(color, 0xFF000000, 0.20)));
            p.setBrush(fill);
        } else {
            p.setBrush(toQColor(color));
        }
        // The current colour is matched by name; if the setting names no palette entry, no swatch
        // is marked.
        const bool current = palette[i].name == settings.accent;
        p.setPen(Qt::NoPen);
        p.drawEllipse(box);
        if (current) {
            // A white ring inside the disc keeps a band of the colour around it, so it shows on a
            // light background as well as on a dark one; the on-surface ring lies on the edge.
            const qreal w = m_look.ringWidth;
            // The pen is centred on its path. A 2.5-wide on-surface ring is inset by 1.25, so its
            // outer edge meets the disc's; a 3-wide white one is inset by 4.5 and covers 3 to 6
            // from the edge, leaving a coloured band of 3.
            const qreal inset = m_look.ringOnSurface ? w / 2.0 : w * 1.5;
            const QColor ring = m_look.ringOnSurface ? toQColor(ShownTheme::instance().colors().colors.onSurface) : QColor(Qt::white);
            p.setPen(QPen(ring, w));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
            icons::paintIcon(p, box, icons::check, Qt::white, m_look.checkSize);
        }
    }
}

void SwatchGrid::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(swatchAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SwatchGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // Other buttons are treated like a release outside the discs and change nothing.
    const int index = event->button() == Qt::LeftButton ? swatchAt(event->position().toPoint()) : -1;
    if (index >= 0)
        setAccent(accentPalette()[index].name);
}

} // namespace lumetra
