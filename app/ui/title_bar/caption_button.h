#pragma once
// One window button (minimise, maximise/restore, close): 46 × 42, a caption glyph, a red
// background when the close button is hovered and a light one for the others. Its tooltip waits
// 800 ms.

#include <QTimer>
#include <QWidget>
#include <functional>

namespace lumetra {

enum class CaptionGlyph : char16_t { minimize = 0xE921, maximize = 0xE922, restore = 0xE923, close = 0xE8BB };

class CaptionButton : public QWidget {
    Q_OBJECT
public:
    CaptionButton(CaptionGlyph glyph, bool isClose, std::function<void()> action, QWidget *parent = nullptr);

    void setGlyph(CaptionGlyph glyph);
    CaptionGlyph glyph() const { return m_glyph; }
    bool isHovered() const { return m_hovered; }
    QColor background() const;

    // The caption font of the system when installed, else empty (the glyphs are then drawn as shapes).
    static QString systemGlyphFamily();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintShape(QPainter &painter) const;

    CaptionGlyph m_glyph;
    bool m_isClose;
    std::function<void()> m_action;
    bool m_hovered = false;
    QTimer m_tooltipDelay;
    QPoint m_tooltipPos;
};

} // namespace lumetra
