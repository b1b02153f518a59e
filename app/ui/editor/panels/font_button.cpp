/*
 * Draws the family's name in its own font and hands a pick from the gallery to the callback. The
 * button does not adopt the pick: m_family changes only in setFamily, so the owner has to call it
 * for the new name to show.
 */
#include "ui/editor/panels/font_button.h"

#include "ui/editor/panels/font_gallery.h"
#include "ui/theme/editor_icons.h"
#include "ui/theme/theme.h"

#include <QPainter>

namespace lumetra {

FontButton::FontButton(const QString &family, std::function<void(const QString &)> onChoice, QWidget *parent)
    : QAbstractButton(parent), m_family(family), m_onChoice(std::move(onChoice))
{
    setObjectName(QStringLiteral("font-button"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(56);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // choose returns once the gallery is closed; a dismissal gives nothing and the callback is
        // not called.
        if (const auto family = FontGallery::choose(this, m_family); family && m_onChoice)
            m_onChoice(*family);
    });
}

void FontButton::setFamily(const QString &family)
{
    if (family == m_family)
        return;
    m_family = family;
    update();
}

void FontButton::paintEvent(QPaintEvent *)
{
    const Accent &accent = currentAccent();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toQColor(underMouse() ? accent.accent : accent.line), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel in, the one-pixel pen covers whole pixels instead of blurring over two.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QRectF inner = QRectF(rect()).adjusted(12, 10, -12, -10);
    const QRectF arrow(inner.right() - 24, inner.top(), 24, inner.height());
    paintEditorIcon(painter, arrow, EditorIcon::dropDown, toQColor(accent.text), 24);
    QFont font(m_family);
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(toQColor(accent.text));
    // What the arrow leaves, less a gap of 6: at 240 wide, 204 - 12 - 6 = 186 for the name, and
    // longer ones are elided.
    const QRectF text(inner.left(), inner.top(), arrow.left() - inner.left() - 6, inner.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_family, Qt::ElideRight, int(text.width())));
}

} // namespace lumetra
