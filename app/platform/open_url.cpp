/*
 * Hands a link to the system's URL handler; an empty link is refused before anything is started.
 */
#include "platform/open_url.h"

#ifdef Q_OS_WIN
#include <QProcess>
#include <QStringList>
#else
#include <QDesktopServices>
#include <QUrl>
#endif

namespace lumetra::platform {

bool openUrl(const QString &link)
{
    if (link.isEmpty())
        return false;
#ifdef Q_OS_WIN
    // True means the process started, not that the link opened.
    return QProcess::startDetached(QStringLiteral("rundll32"), {QStringLiteral("url.dll,FileProtocolHandler"), link});
#else
    return QDesktopServices::openUrl(QUrl(link));
#endif
}

} // namespace lumetra::platform
