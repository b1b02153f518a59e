/*
 * Fills its exposed area with the panel colour, looked up at each paint, so a theme change needs
 * only a repaint.
 */
#include "ui/viewer/panel_band.h"

#include "ui/theme/shown_theme.h"

#include <QPaintEvent>
#include <QPainter>

namespace lumetra {

PanelBand::PanelBand(QWidget *parent) : QWidget(parent)
{
    // Qt skips erasing the background, so paintEvent must cover the whole exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&ShownTheme::instance(), &ShownTheme::changed, this, qOverload<>(&QWidget::update));
}

QColor PanelBand::color() const { return toQColor(shownAccent().panel); }

void PanelBand::paintEvent(QPaintEvent *event) { QPainter(this).fillRect(event->rect(), color()); }

} // namespace lumetra
