#pragma once
// A free text field for a number with its label above it and an optional unit after it.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace lumetra {

class NumberField : public QWidget {
    Q_OBJECT
public:
    NumberField(const QString &label, const QString &text, const QString &suffix = QString(), QWidget *parent = nullptr);
    QLineEdit *edit() const { return m_edit; }
    QString text() const;
    QLabel *label() const { return m_label; }

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};

} // namespace lumetra
