#pragma once
// The editor's dialog frame: a title (none when empty), content of fixed width and actions at the
// bottom right.
// run() waits for it to close; Escape and a click anywhere outside it close it without an answer.

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace lumetra {

class CardDialog : public QDialog {
    Q_OBJECT
public:
    CardDialog(const QString &title, int contentWidth, QWidget *parent = nullptr);
    ~CardDialog() override;

    QVBoxLayout *content() const { return m_content; }
    // Appends an action at the bottom right. A primary action is filled with the accent colour;
    // the default one also answers Enter pressed in a one-line field.
    QPushButton *addAction(const QString &text, bool primary = false, bool isDefault = false);
    // "Annuler" / "Cancel", closing without an answer.
    QPushButton *addCancelAction();

    // Shows the dialog over its parent and returns when it closes: true when it was accepted.
    bool run();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isOutside(QObject *watched) const;

    QLabel *m_title;
    QVBoxLayout *m_content;
    QHBoxLayout *m_actions;
};

} // namespace lumetra
