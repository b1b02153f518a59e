#pragma once
// "Document background": one colour button; a pick is applied at once as one undo step and
// closes the dialog. Closing it any other way changes nothing.

#include "ui/widgets/card_dialog.h"

namespace lumetra {

class ColorButton;
class EditorController;

class DocumentBackgroundDialog : public CardDialog {
    Q_OBJECT
public:
    DocumentBackgroundDialog(EditorController &controller, QWidget *parent = nullptr);
    ColorButton *colorButton() const { return m_button; }

private:
    ColorButton *m_button;
};

void editDocumentBackground(QWidget *parent, EditorController &controller);

} // namespace lumetra
