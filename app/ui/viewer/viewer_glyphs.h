#pragma once
// The viewer's toolbar icons, drawn as strokes so they stay crisp at any scale.

#include <QColor>
#include <QRectF>
#include <QToolButton>

class QPainter;

namespace lumetra {

enum class ViewerGlyph {
    chevronLeft,
    chevronRight,
    zoomIn,
    fitScreen,
    rotateLeft,
    rotateRight,
    play,
    stop,
    fullscreen,
    fullscreenExit,
    edit,
    settings,
    brokenImage,
};

void drawGlyph(QPainter &painter, const QRectF &box, ViewerGlyph glyph, const QColor &color);

// A flat square button showing one glyph; never takes the keyboard focus from the page.
class GlyphButton : public QToolButton {
public:
    GlyphButton(ViewerGlyph glyph, QColor color, QWidget *parent = nullptr);
    void setGlyph(ViewerGlyph glyph);
    ViewerGlyph glyph() const { return m_glyph; }
    // Follows the theme: the toolbar is light or dark.
    void setColor(QColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ViewerGlyph m_glyph;
    QColor m_color;
};

} // namespace lumetra
