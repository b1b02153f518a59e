#include "ui/widgets/labeled_slider.h"

#include "ui/widgets/muted_label.h"
#include "ui/widgets/slider_scale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

namespace lumetra {

LabeledSlider::LabeledSlider(const QString &label, double value, double min, double max,
                             std::function<void(double)> onChange, std::function<void()> onStart, Format format,
                             QWidget *parent)
    : QWidget(parent), m_value(value), m_min(min), m_max(max), m_onChange(std::move(onChange)),
      m_onStart(std::move(onStart)), m_format(std::move(format))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    m_label = mutedLabel(label, 13, this); // 12.5 rounded: pixel sizes are whole
    m_label->setFixedWidth(96);
    row->addWidget(m_label);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, kSliderSteps);
    m_slider->installEventFilter(this);
    row->addWidget(m_slider, 1);

    m_valueText = mutedLabel(QString(), 12, this);
    m_valueText->setFixedWidth(42);
    m_valueText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_valueText);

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
        // A drag is one gesture until release; a key press or a wheel step is a gesture of its own.
        m_dragStarted = m_pressed || m_slider->isSliderDown();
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
