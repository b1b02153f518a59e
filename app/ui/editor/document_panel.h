#pragma once
// What the right panel shows when no layer is selected: the document's background colour and
// a few lines of help.

#include <QWidget>

class QLabel;

namespace lumetra {

class ColorButton;
class EditorController;
class Section;

class DocumentPanel : public QWidget {
    Q_OBJECT
public:
    DocumentPanel(EditorController &controller, QWidget *parent);

    static QString helpText();
    ColorButton *backgroundButton() const { return m_button; }
    // The background shown as the controller holds it.
    void refresh();
    void refreshTexts();

private:
    EditorController &m_controller;
    Section *m_section;
    QLabel *m_label;
    ColorButton *m_button;
    QLabel *m_help;
};

} // namespace lumetra
