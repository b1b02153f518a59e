#pragma once
// A label, a continuous slider and its value on one line. The start callback runs once before the
// first change of each drag or run of wheel notches, so a caller that records an undo step there
// gets one step per gesture. A wheel over an unfocused slider scrolls the panel around it.

#include <QWidget>
#include <functional>

class QLabel;
class QSlider;
class QTimer;

namespace lumetra {

class LabeledSlider : public QWidget {
    Q_OBJECT
public:
    using Format = std::function<QString(double)>;

    LabeledSlider(const QString &label, double value, double min, double max, std::function<void(double)> onChange,
                  std::function<void()> onStart = {}, Format format = {}, QWidget *parent = nullptr);

    // Shows a value without calling back (the slider clamps it into its range, the text does not).
    void setValue(double value);
    void setRange(double min, double max);
    void setLabel(const QString &label);
    double value() const { return m_value; }

    QLabel *label() const { return m_label; }
    QSlider *slider() const { return m_slider; }
    QLabel *valueText() const { return m_valueText; }

    // The value rounded to a whole number, halves away from zero.
    static QString wholeNumber(double value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moved(int position);
    void showValue();

    double m_value;
    double m_min;
    double m_max;
    std::function<void(double)> m_onChange;
    std::function<void()> m_onStart;
    Format m_format;
    bool m_pressed = false;
    bool m_dragStarted = false;
    QTimer *m_wheelRun; // running while a run of wheel notches goes on
    QLabel *m_label;
    QSlider *m_slider;
    QLabel *m_valueText;
};

} // namespace lumetra
