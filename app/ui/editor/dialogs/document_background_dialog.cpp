/*
 * Changes the document's background from a single colour button. The button's callback does all
 * the work on the controller and then closes the dialog, so editDocumentBackground() has no result
 * to read from run().
 */
#include "ui/editor/dialogs/document_background_dialog.h"

#include "controller/editor_controller.h"
#include "settings/localized.h"
#include "ui/widgets/color_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lumetra {

DocumentBackgroundDialog::DocumentBackgroundDialog(EditorController &controller, QWidget *parent)
    : CardDialog(localized(QStringLiteral("Couleur de fond du document"), QStringLiteral("Document background")), 300,
                 parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(localized(QStringLiteral("Couleur"), QStringLiteral("Color")), this));
    row->addStretch(1);
    m_button = new ColorButton(
        controller.doc.background,
        [this, &controller](OptColor color) {
            // Recorded before the assignment, so that undo has the old colour to return to. An
            // empty colour is stored as it is, since this button also offers "none".
            controller.checkpoint(steps::background());
            controller.doc.background = color;
            controller.notify(documentEdit);
            accept();
        },
        true, QSize(34, 24), this);
    row->addWidget(m_button);
    content()->addLayout(row);
}

void editDocumentBackground(QWidget *parent, EditorController &controller)
{
    DocumentBackgroundDialog dialog(controller, parent);
    dialog.run();
}

} // namespace lumetra
