/*
 * Paints one editor icon as a fixed square button, in the accent's text colour under the mouse and
 * its muted colour otherwise.
 */
#include "ui/editor/glyph_action.h"

#include "ui/theme/theme.h"

#include <QPainter>

namespace lumetra {

GlyphAction::GlyphAction(EditorIcon icon, int size, QWidget *parent) : QAbstractButton(parent), m_icon(icon)
{
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void GlyphAction::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Accent &accent = currentAccent();
    paintEditorIcon(p, QRectF(rect()), m_icon, toQColor(underMouse() ? accent.text : accent.muted), width());
}

} // namespace lumetra
