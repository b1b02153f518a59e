/*
 * Stacks a title label and a nested body layout in one column, so widgets added later always land
 * below the title. The title is stored as given, while the label gets an upper-case copy.
 */
#include "ui/widgets/section.h"

#include "ui/theme/themed_colors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace lumetra {

Section::Section(const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 4);
    column->setSpacing(6);
    m_titleLabel = new QLabel(this);
    QFont font = m_titleLabel->font();
    font.setPixelSize(11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_titleLabel->setFont(font);
    column->addWidget(m_titleLabel);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(6);
    column->addLayout(m_body);
    // Writes to m_titleLabel, so the label has to exist by now.
    setTitle(title);
    keepTextColor(m_titleLabel, &Accent::accent);
}

void Section::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setText(title.toUpper());
}

void Section::addWidget(QWidget *child)
{
    m_body->addWidget(child);
}

} // namespace lumetra
