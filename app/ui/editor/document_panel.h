#pragma once
// What the right panel shows when no layer is selected: the document's background colour and
// a few lines of help.

#include <QWidget>

class QLabel;

namespace lumetra {

class EditorController;
class BackgroundButton;

class DocumentPanel : public QWidget {
    Q_OBJECT
public:
    DocumentPanel(EditorController &controller, QWidget *parent);

    static QString helpText();
    BackgroundButton *backgroundButton() const { return m_button; }
    // The background shown as the controller holds it.
    void refresh();
    void refreshTexts();

private:
    EditorController &m_controller;
    QLabel *m_title;
    QLabel *m_label;
    BackgroundButton *m_button;
    QLabel *m_help;
};

} // namespace lumetra
