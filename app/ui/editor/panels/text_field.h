#pragma once
// The text panel's multi-line field: one line high at first, growing to four, then scrolling. It
// reports when the user leaves it (focus lost), which ends a run of typing.

#include <QPlainTextEdit>

namespace lumetra {

class TextField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    // Fits the height to the lines shown (text set with signals blocked needs it).
    void fitLines();

signals:
    void left();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace lumetra
