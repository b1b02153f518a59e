#include "ui/widgets/text_length_limit.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

namespace lumetra {

void limitTextLength(QPlainTextEdit *field, int maxLength)
{
    const auto cut = [field, maxLength] {
        // The document counts one more character: the end of its last paragraph.
        const int excess = field->document()->characterCount() - 1 - maxLength;
        if (excess <= 0)
            return;
        QTextCursor cursor = field->textCursor();
        const int before = cursor.position();
        cursor.setPosition(std::max(0, before - excess), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        const int left = field->document()->characterCount() - 1 - maxLength;
        if (left > 0) { // the cursor stood too near the start: the rest goes from the end
            cursor.movePosition(QTextCursor::End);
            cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, left);
            cursor.removeSelectedText();
        }
    };
    QObject::connect(field, &QPlainTextEdit::textChanged, field, cut);
    cut();
}

} // namespace lumetra
