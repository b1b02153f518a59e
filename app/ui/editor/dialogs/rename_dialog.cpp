/*
 * Renames the selected layer in three separate steps: renameSelectedLayer() finds the layer,
 * askLayerName() runs the dialog, and applyLayerName() checks the answer and stores it. A
 * dismissed dialog travels through as an empty optional, which the last step ignores.
 */
#include "ui/editor/dialogs/rename_dialog.h"

#include "controller/editor_controller.h"
#include "settings/localized.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra {

RenameDialog::RenameDialog(const QString &name, QWidget *parent)
    : CardDialog(localized(QStringLiteral("Renommer le calque"), QStringLiteral("Rename layer")), 320, parent)
{
    m_field = new QLineEdit(name, this);
    m_field->setMinimumHeight(32);
    // With the old name selected, the first key typed replaces it.
    m_field->selectAll();
    content()->addWidget(m_field);
    m_ok = addAction(QStringLiteral("OK"), true, true);
    auto answer = [this] {
        m_result = m_field->text();
        accept();
    };
    connect(m_ok, &QPushButton::clicked, this, answer);
    connect(m_field, &QLineEdit::returnPressed, this, answer);
    m_field->setFocus();
}

std::optional<QString> askLayerName(QWidget *parent, const QString &name)
{
    RenameDialog dialog(name, parent);
    if (!dialog.run())
        return std::nullopt;
    return dialog.chosen();
}

// Looks up the selected layer itself, so it can be used without the dialog. "  Sky " is stored as
// "Sky".
void applyLayerName(EditorController &controller, const std::optional<QString> &answer)
{
    const LayerPtr layer = controller.selected();
    if (!layer || !answer)
        return;
    const QString name = answer->trimmed();
    if (name.isEmpty())
        return;
    // Comes after the checks, so a rejected answer leaves no undo step, and before the assignment,
    // so that undo brings back the old name.
    controller.checkpoint(steps::layerRenamed());
    layer->name = name;
    controller.notify(documentEdit);
}

void renameSelectedLayer(QWidget *parent, EditorController &controller)
{
    const LayerPtr layer = controller.selected();
    if (!layer)
        return;
    applyLayerName(controller, askLayerName(parent, layer->name));
}

} // namespace lumetra
