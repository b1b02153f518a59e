#pragma once
// Opens a link with the system's handler.

#include <QString>

namespace lumetra::platform {

// Windows: "rundll32 url.dll,FileProtocolHandler <link>", started without waiting and without a
// shell (the link is one argument, never parsed by a command interpreter). Elsewhere: the
// desktop's URL handler. Returns false when nothing could be started.
bool openUrl(const QString &link);

} // namespace lumetra::platform
