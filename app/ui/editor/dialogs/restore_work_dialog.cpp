/*
 * Asks whether unsaved work should be restored, using a plain card dialog with two buttons. Each
 * button writes its choice into a local variable and closes the dialog, and that variable is what
 * the function returns.
 */
#include "ui/editor/dialogs/restore_work_dialog.h"

#include "settings/localized.h"
#include "ui/widgets/card_dialog.h"
#include "ui/widgets/muted_label.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra {

RestoreAnswer askRestoreWork(QWidget *parent)
{
    CardDialog dialog(localized(QStringLiteral("Restaurer le travail non enregistré ?"), QStringLiteral("Restore unsaved work?")),
                      380, parent);
    QLabel *body = mutedLabel(localized(QStringLiteral("Le programme s'est fermé avant que ce travail soit enregistré."),
                                        QStringLiteral("The program closed before this work was saved.")),
                              14, &dialog);
    body->setWordWrap(true);
    dialog.content()->addWidget(body);
    // Starts as later, so closing the dialog without pressing a button returns that value.
    RestoreAnswer answer = RestoreAnswer::later;
    QPushButton *discard = dialog.addAction(localized(QStringLiteral("Ignorer"), QStringLiteral("Discard")));
    QPushButton *restore = dialog.addAction(localized(QStringLiteral("Restaurer"), QStringLiteral("Restore")), true, true);
    // Capturing the local by reference is possible because run() below blocks until the dialog is
    // closed, while this function is still active.
    QObject::connect(discard, &QPushButton::clicked, &dialog, [&] {
        answer = RestoreAnswer::discard;
        dialog.accept();
    });
    QObject::connect(restore, &QPushButton::clicked, &dialog, [&] {
        answer = RestoreAnswer::restore;
        dialog.accept();
    });
    restore->setFocus();
    // The return value is not needed: both buttons accept the dialog, so only answer tells them
    // apart.
    dialog.run();
    return answer;
}

} // namespace lumetra
