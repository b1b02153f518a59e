#pragma once
// The maker's applications, in the order the apps page lists them. The update check takes this
// product's display name from here. A record without a Store identifier is not published yet.

#include <QString>
#include <vector>

namespace lumetra {

struct OrvelApp {
    QString identifier;
    QString nameFr;
    QString nameEn;
    QString storeId;
    QString descriptionFr;
    QString descriptionEn;
};

const std::vector<OrvelApp> &orvelApps();

// The record whose identifier matches, or nullptr.
const OrvelApp *findOrvelApp(const QString &identifier);

} // namespace lumetra
