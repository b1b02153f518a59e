#pragma once
// "Edit text": the text of a text layer in its own font, several lines; only "OK" answers.

#include "models/layers.h"
#include "ui/widgets/card_dialog.h"

#include <memory>
#include <optional>

class QPlainTextEdit;

namespace lumetra {

class EditorController;

class EditTextDialog : public CardDialog {
    Q_OBJECT
public:
    EditTextDialog(const TextLayer &layer, QWidget *parent = nullptr);
    std::optional<QString> chosen() const { return m_result; }
    QPlainTextEdit *field() const { return m_field; }
    QPushButton *okButton() const { return m_ok; }

private:
    // Two lines high at least, five at most; longer texts scroll.
    void fitHeight();

    std::optional<QString> m_result;
    QPlainTextEdit *m_field;
    QPushButton *m_ok;
};

std::optional<QString> askLayerText(QWidget *parent, const TextLayer &layer);

// A changed answer becomes the layer's text in one undo step, and its first line (or "Texte" /
// "Text" when empty) its name; an unchanged text records nothing.
void editLayerText(QWidget *parent, EditorController &controller, const std::shared_ptr<TextLayer> &layer);
// The rule above, for an answer already given.
void applyLayerText(EditorController &controller, TextLayer &layer, const std::optional<QString> &answer);

} // namespace lumetra
