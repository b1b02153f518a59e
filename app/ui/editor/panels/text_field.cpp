#include "ui/editor/panels/text_field.h"

#include "files/field_limits.h"
#include "ui/widgets/text_length_limit.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalBlocker>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

namespace lumetra {

TextField::TextField(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("text-field"));
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    limitTextLength(this, kMaxTextLength);
    // Connected before anyone else, so that changedByUndo is up to date for every listener: an
    // undo is the one change that lowers the number of steps the field can undo.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const int steps = document()->availableUndoSteps();
        m_changedByUndo = steps < m_undoSteps;
        m_undoSteps = steps;
        fitLines();
    });
    fitLines();
}

void TextField::showText(const QString &text)
{
    const QSignalBlocker blocker(this);
    setPlainText(text);
    m_undoSteps = document()->availableUndoSteps();
    m_changedByUndo = false;
    fitLines();
}

void TextField::fitLines()
{
    // Visual lines, wrapped ones included, bounded to 1..4.
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && lines < 4; block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, 1, 4);
    const int lineHeight = fontMetrics().lineSpacing();
    const QMargins margins = contentsMargins();
    setFixedHeight(lines * lineHeight + int(2 * document()->documentMargin()) + margins.top() + margins.bottom() + 2);
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit left();
}

} // namespace lumetra
