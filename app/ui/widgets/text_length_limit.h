#pragma once
// A multi-line text field that takes at most a number of characters: what typing or a paste
// puts past the limit is cut off where it was inserted.

class QPlainTextEdit;

namespace lumetra {

void limitTextLength(QPlainTextEdit *field, int maxLength);

} // namespace lumetra
