#pragma once
// The text panel's multi-line field: one line high at first, growing to four, then scrolling. It
// reports when the user leaves it (focus lost), which ends a run of typing, and whether a change
// was its own undo.

#include <QPlainTextEdit>

namespace lumetra {

class TextField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    // Shows text without telling it as typed, the height fitted to it.
    void showText(const QString &text);
    // Fits the height to the lines shown.
    void fitLines();
    // The last change of the text was the field's own undo (Ctrl+Z or its menu), not typing.
    bool changedByUndo() const { return m_changedByUndo; }

signals:
    void left();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_undoSteps = 0;
    bool m_changedByUndo = false;
};

} // namespace lumetra
