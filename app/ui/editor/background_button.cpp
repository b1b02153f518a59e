/*
 * Shows a colour swatch and lets the user replace it through a menu and Qt's colour dialog. A
 * click runs choose(), which only reports the choice through onChosen; the swatch itself changes
 * when setColor is called.
 */
#include "ui/editor/background_button.h"

#include "services/settings.h"
#include "ui/theme/theme.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace lumetra {

BackgroundButton::BackgroundButton(QWidget *parent) : QToolButton(parent)
{
    setFixedSize(40, 26);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &BackgroundButton::choose);
}

void BackgroundButton::setColor(OptColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void BackgroundButton::choose()
{
    QMenu menu(this);
    QAction *none = menu.addAction(localized(QStringLiteral("Aucune"), QStringLiteral("None")));
    QAction *other = menu.addAction(localized(QStringLiteral("Choisir…"), QStringLiteral("Choose…")));
    // Blocks until the menu closes. A dismissed menu returns null, which matches neither action,
    // so nothing is reported.
    QAction *picked = menu.exec(mapToGlobal(QPoint(0, height())));
    if (picked == none) {
        if (onChosen)
            onChosen(std::nullopt);
    } else if (picked == other) {
        const QColor chosen = QColorDialog::getColor(m_color ? toQColor(*m_color) : QColor(Qt::white), this);
        // Cancelling the dialog gives an invalid colour, and the present one then stays.
        if (chosen.isValid() && onChosen)
            onChosen(Color(chosen.rgba()));
    }
}

void BackgroundButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(box, 6, 6);
    p.setClipPath(shape);
    // The clip rounds the corners of either fill. In the checker, (0, 0) is white, (6, 0) grey and
    // (6, 6) white again.
    if (m_color) {
        p.fillRect(box, toQColor(*m_color));
    } else {
        // Transparent: a small checker.
        for (int y = 0; y < height(); y += 6)
            for (int x = 0; x < width(); x += 6)
                p.fillRect(x, y, 6, 6, ((x + y) / 6) % 2 ? QColor(0xCC, 0xCC, 0xCC) : QColor(Qt::white));
    }
    // Half of the outline's width lies outside the shape and would be cut off by the clip.
    p.setClipping(false);
    p.setPen(QPen(toQColor(currentAccent().line), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

} // namespace lumetra
