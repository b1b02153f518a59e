#pragma once
// "Rename layer": one line holding the name; Enter or "OK" answers it.

#include "ui/widgets/card_dialog.h"

#include <optional>

class QLineEdit;

namespace lumetra {

class EditorController;

class RenameDialog : public CardDialog {
    Q_OBJECT
public:
    RenameDialog(const QString &name, QWidget *parent = nullptr);
    std::optional<QString> chosen() const { return m_result; }
    QLineEdit *field() const { return m_field; }
    QPushButton *okButton() const { return m_ok; }

private:
    std::optional<QString> m_result;
    QLineEdit *m_field;
    QPushButton *m_ok;
};

std::optional<QString> askLayerName(QWidget *parent, const QString &name);

// Stores the answer, trimmed, as the selected layer's name in one undo step (even when it is the
// same name); an answer that is empty once trimmed changes nothing.
void renameSelectedLayer(QWidget *parent, EditorController &controller);
// The rule above, for an answer already given.
void applyLayerName(EditorController &controller, const std::optional<QString> &answer);

} // namespace lumetra
