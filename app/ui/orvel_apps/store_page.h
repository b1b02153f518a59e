#pragma once
// The Store's product pages, opened through the system's link handler.

#include <QString>

namespace lumetra {

// The Store's own link to a product page: "ms-windows-store://pdp/?productid=" and the identifier.
QString storePageLink(const QString &productId);
// Hands that link to the system; nothing waits for it and its result is ignored.
void openStorePage(const QString &productId);

} // namespace lumetra
