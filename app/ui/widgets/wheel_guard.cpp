#include "ui/widgets/wheel_guard.h"

#include <QEvent>
#include <QWidget>

namespace lumetra {
namespace {

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget *>(watched)->hasFocus()) {
            // Ignored and filtered: the application hands the wheel to the parents (the scroll area).
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void takeWheelOnlyWithFocus(QWidget *widget)
{
    if (widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(new WheelGuard(widget));
}

} // namespace lumetra
