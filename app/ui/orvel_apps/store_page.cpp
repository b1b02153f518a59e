/*
 * Percent-encodes a product identifier into a Microsoft Store link, so reserved characters cannot
 * split the query, and hands it to the system.
 */
#include "ui/orvel_apps/store_page.h"

#include "platform/open_url.h"

#include <QUrl>

namespace lumetra {

QString storePageLink(const QString &productId)
{
    return QStringLiteral("ms-windows-store://pdp/?productid=") +
           QString::fromUtf8(QUrl::toPercentEncoding(productId));
}

void openStorePage(const QString &productId)
{
    platform::openUrl(storePageLink(productId));
}

} // namespace lumetra
