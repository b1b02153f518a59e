#pragma once
// Drives a dialog that a widget runs itself: the action runs on the dialog once it is shown.

#include <QApplication>
#include <QTimer>
#include <functional>

namespace lumetra::test {

template <class Dialog>
Dialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<Dialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Runs action on the innermost visible Dialog as soon as the event loop turns; fails the running
// test (through action receiving nullptr) when none is shown.
template <class Dialog>
void whenShown(std::function<void(Dialog *)> action)
{
    QTimer::singleShot(0, [action] {
        Dialog *found = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<Dialog *>(widget); dialog && dialog->isVisible())
                found = dialog;
        action(found);
    });
}

} // namespace lumetra::test
