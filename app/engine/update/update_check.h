#pragma once
// The update check's decisions, free of any network or window: which versions are newer, where
// the manifest and the installer live, what the manifest says, and what the offer reads.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace lumetra {

// Compares the first four dot-separated components as integers (a piece that is not a whole
// number counts as 0, a missing one as 0). True only when remote is strictly greater.
bool isNewer(const QString &remote, const QString &own);

// Copies installed by the Store live under a "WindowsApps" folder and are updated by the Store.
bool isStoreInstall(const QString &executablePath);

// The manifest of published versions on the download server.
QUrl manifestUrl(const QUrl &server);
// The installer of a product on the download server.
QUrl installerUrl(const QUrl &server, const QString &productId);

// The version the manifest publishes for the product: the member named productId when it is
// text. None when the body is not strict UTF-8, not a JSON object, or lacks a text member.
std::optional<QString> remoteVersion(const QByteArray &body, const QString &productId);

// The texts of the offer to download a newer version.
struct UpdateOffer {
    QString title;
    QString text;
    QString later;
    QString download;
};
UpdateOffer updateOffer(const QString &displayName, const QString &remote, const QString &own, bool english);

} // namespace lumetra
