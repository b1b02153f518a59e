#pragma once
// The running program's product version, read from the "ProductVersion" record of its version
// block (a Windows version resource, or the same record compiled into the program elsewhere).

#include <QByteArray>
#include <QString>
#include <optional>

namespace lumetra::platform {

// Scans bytes for the UTF-16LE record "ProductVersion\0" at even offsets and gives its value up to
// the first "+", trimmed. None when there is no record.
std::optional<QString> productVersionIn(const QByteArray &bytes);

// productVersionIn of the running executable's file; none when it cannot be read. Reads a whole
// file: call it off the UI thread.
std::optional<QString> ownVersion();

} // namespace lumetra::platform
