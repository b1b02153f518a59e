#include "ui/widgets/labeled_slider.h"

#include "ui/widgets/muted_label.h"
#include "ui/widgets/slider_scale.h"
#include "ui/widgets/wheel_guard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace lumetra {
namespace {

// A slider that says when it moves for the wheel, which it takes only with the focus: a wheel over
// the panel scrolls the panel.
class PanelSlider : public QSlider {
public:
    explicit PanelSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent) { takeWheelOnlyWithFocus(this); }

    // Runs before each notch the slider takes.
    std::function<void()> onWheel;
    // True while the slider moves for a wheel notch.
    bool wheeling = false;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        if (onWheel)
            onWheel();
        wheeling = true;
        QSlider::wheelEvent(event);
        wheeling = false;
    }
};

// Wheel notches closer together than this are one gesture, as a drag is.
constexpr int kWheelRunMs = 600;

} // namespace

LabeledSlider::LabeledSlider(const QString &label, double value, double min, double max,
                             std::function<void(double)> onChange, std::function<void()> onStart, Format format,
                             QWidget *parent)
    : QWidget(parent), m_value(value), m_min(min), m_max(max), m_onChange(std::move(onChange)),
      m_onStart(std::move(onStart)), m_format(std::move(format)), m_wheelRun(new QTimer(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    m_label = mutedLabel(label, 13, this); // 12.5 rounded: pixel sizes are whole
    m_label->setFixedWidth(96);
    row->addWidget(m_label);

    auto *slider = new PanelSlider(this);
    slider->onWheel = [this] { m_wheelRun->start(); };
    m_slider = slider;
    m_slider->setRange(0, kSliderSteps);
    m_slider->installEventFilter(this);
    row->addWidget(m_slider, 1);

    m_valueText = mutedLabel(QString(), 12, this);
    m_valueText->setFixedWidth(42);
    m_valueText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_valueText);

    m_wheelRun->setSingleShot(true);
    m_wheelRun->setInterval(kWheelRunMs);
    connect(m_wheelRun, &QTimer::timeout, this, [this] {
        if (!m_pressed && !m_slider->isSliderDown())
            m_dragStarted = false;
    });

    setValue(value);
    connect(m_slider, &QSlider::valueChanged, this, &LabeledSlider::moved);
    connect(m_slider, &QSlider::sliderReleased, this, [this] { m_dragStarted = false; });
}

QString LabeledSlider::wholeNumber(double value)
{
    const double rounded = std::round(value); // halves away from zero
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

void LabeledSlider::setValue(double value)
{
    m_value = value;
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(sliderPosition(value, m_min, m_max));
    showValue();
}

void LabeledSlider::setRange(double min, double max)
{
    m_min = min;
    m_max = max;
    setValue(m_value);
}

void LabeledSlider::setLabel(const QString &label)
{
    m_label->setText(label);
}

void LabeledSlider::showValue()
{
    m_valueText->setText(m_format ? m_format(m_value) : wholeNumber(m_value));
}

void LabeledSlider::moved(int position)
{
    m_value = sliderValue(position, m_min, m_max);
    showValue();
    if (!m_dragStarted) {
        if (m_onStart)
            m_onStart();
        // A drag is one gesture until release, a run of wheel notches one until the wheel rests; a
        // key press is a gesture of its own.
        m_dragStarted = m_pressed || m_slider->isSliderDown() || static_cast<PanelSlider *>(m_slider)->wheeling;
    }
    if (m_onChange)
        m_onChange(m_value);
}

bool LabeledSlider::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_slider) {
        if (event->type() == QEvent::MouseButtonPress)
            m_pressed = true;
        else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = false;
            m_dragStarted = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lumetra
