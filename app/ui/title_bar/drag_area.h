#pragma once
// The middle of the title bar: the screen's title, centred and cut with an ellipsis, and after it a
// warning sign when the screen has one (its detail in the tooltip). Dragging it moves the window
// (not in full screen); a double click maximises or restores.

#include <QWidget>
#include <optional>

namespace lumetra {

class DragArea : public QWidget {
    Q_OBJECT
public:
    explicit DragArea(QWidget *parent = nullptr);
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // A short label in a pill after the title, with detail as the tooltip; none removes it.
    void setWarning(std::optional<QString> label, const QString &detail);
    const std::optional<QString> &warning() const { return m_warning; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_title;
    std::optional<QString> m_warning;
    QPoint m_pressAt;
    bool m_pressed = false;
};

} // namespace lumetra
