#pragma once
// The drop-down under the colour chip: the accent swatches on a rounded panel. The chip opens it
// and, while it is open, closes it.

#include <QElapsedTimer>
#include <QWidget>

namespace lumetra {

class AccentSwatches;

class ColorMenu : public QWidget {
    Q_OBJECT
public:
    explicit ColorMenu(QWidget *anchor);

    // Opens under the anchor, or closes when open (or closed by this very click).
    void toggle();
    AccentSwatches *swatches() const { return m_swatches; }

protected:
    void paintEvent(QPaintEvent *) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_anchor;
    AccentSwatches *m_swatches;
    QElapsedTimer m_sinceHidden;
};

} // namespace lumetra
