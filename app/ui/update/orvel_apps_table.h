#pragma once
// The maker's applications, as far as the update check needs them: this product's display name.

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
