/*
 * Stacks a muted label over a line edit, with an optional unit to its right. The text is handed
 * out exactly as typed, with no validation, so parsing and limits are left to the dialogs that
 * read it.
 */
#include "ui/editor/dialogs/number_field.h"

#include "ui/widgets/muted_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumetra {

NumberField::NumberField(const QString &label, const QString &text, const QString &suffix, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = mutedLabel(label, 12, this);
    column->addWidget(m_label);

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    m_edit = new QLineEdit(text, this);
    // QLineEdit applies this limit to text set from code as well, cutting off what exceeds 24
    // characters.
    m_edit->setMaxLength(24);
    m_edit->setMinimumHeight(32);
    row->addWidget(m_edit, 1);
    if (!suffix.isEmpty()) {
        row->addWidget(mutedLabel(suffix, 13, this));
    }
    column->addLayout(row);
}

QString NumberField::text() const
{
    return m_edit->text();
}

} // namespace lumetra
