#pragma once
// The drop-down under the colour chip: the accent swatches on a rounded panel. The chip opens it
// and, while it is open, closes it.

#include <QElapsedTimer>
#include <QRegion>
#include <QWidget>

namespace lumetra {

class AccentSwatches;

class ColorMenu : public QWidget {
    Q_OBJECT
public:
    // band: the bar the anchor sits in; the menu opens below it, never over its edge.
    explicit ColorMenu(QWidget *anchor, QWidget *band = nullptr);

    static constexpr int kRadius = 10;
    // The window shape: the box with rounded corners.
    static QRegion roundedShape(QSize size);
    // Where the menu opens, in global coordinates.
    QPoint placement() const;

    // Opens under the anchor, or closes when open (or closed by this very click).
    void toggle();
    AccentSwatches *swatches() const { return m_swatches; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_anchor;
    QWidget *m_band;
    AccentSwatches *m_swatches;
    QElapsedTimer m_sinceHidden;
};

} // namespace lumetra
