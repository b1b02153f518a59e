#pragma once
// A small title-bar button: an icon or a flag, a tooltip, an action (none = disabled) and a
// selected look. Its hover background fades in and out over 120 ms.

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

namespace lumetra {

class Chip : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &, const QRectF &content)>;

    Chip(QSize contentSize, Painter content, QWidget *parent = nullptr);

    void setAction(std::function<void()> action);
    void setSelected(bool selected);
    void setContent(Painter content);
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    // The background the chip shows in its current state, once any fade has ended.
    QColor targetBackground() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void animateTo(const QColor &background);

    QSize m_contentSize;
    Painter m_content;
    std::function<void()> m_action;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pressed = false;
    QColor m_background{Qt::transparent};
    QVariantAnimation m_fade;
};

} // namespace lumetra
