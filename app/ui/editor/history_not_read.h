#pragma once
// The one message told when a project or recovery copy opens without the undo history it kept.

#include <QString>

namespace lumetra {

QString historyNotReadMessage(const QString &reason);

} // namespace lumetra
