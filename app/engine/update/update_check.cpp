/*
 * Pure functions that turn a server address, a manifest body and version strings into an update
 * decision. They are made to chain: the body found at manifestUrl goes to remoteVersion, whose
 * text isNewer weighs against the program's own version and updateOffer puts into words. No state
 * is kept between calls.
 */
#include "update/update_check.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QStringList>
#include <array>

namespace lumetra {

namespace {

std::array<qint64, 4> components(const QString &version)
{
    std::array<qint64, 4> out{};
    const QStringList pieces = version.split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < pieces.size(); ++i) {
        bool ok = false;
        const qint64 value = pieces[i].toLongLong(&ok);
        out[size_t(i)] = ok ? value : 0;
    }
    return out;
}

} // namespace

bool isNewer(const QString &remote, const QString &own)
{
    const auto r = components(remote);
    const auto o = components(own);
    // The first difference decides: "1.10.0" beats "1.9.3" because 10 > 9, where a text comparison
    // would say the opposite.
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i] != o[i])
            return r[i] > o[i];
    return false;
}

bool isStoreInstall(const QString &executablePath)
{
    // Lower case and backslashes let one pattern match every spelling; the separators around it
    // keep a folder like "MyWindowsApps" from matching.
    QString path = executablePath.toLower();
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path.contains(QLatin1String("\\windowsapps\\"));
}

QUrl manifestUrl(const QUrl &server)
{
    QUrl url = server;
    url.setPath(QStringLiteral("/telechargements/orvel-versions.json"));
    return url;
}

QUrl installerUrl(const QUrl &server, const QString &productId)
{
    QUrl url = server;
    // Product "lumetra" gives "ORVEL-LUMETRA-Installation.exe"; remoteVersion looks the id up in
    // its given case.
    url.setPath(QStringLiteral("/telechargements/ORVEL-") + productId.toUpper() + QStringLiteral("-Installation.exe"));
    return url;
}

std::optional<QString> remoteVersion(const QByteArray &body, const QString &productId)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding runs during this conversion to QString, so hasError means something only
    // afterwards. Stateless makes a sequence cut off at the end an error too.
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    // An absent member reads as undefined and fails the same test as a number would.
    const QJsonValue member = doc.object().value(productId);
    if (!member.isString())
        return std::nullopt;
    return member.toString();
}

UpdateOffer updateOffer(const QString &displayName, const QString &remote, const QString &own, bool english)
{
    if (english)
        return {QStringLiteral("New version available"),
                displayName + QLatin1Char(' ') + remote + QStringLiteral(" is available (you have ") + own +
                    QStringLiteral(").\nDownload and run the installer: your settings and files are kept."),
                QStringLiteral("Later"), QStringLiteral("Download")};
    return {QStringLiteral("Nouvelle version disponible"),
            displayName + QLatin1Char(' ') + remote + QStringLiteral(" est disponible (vous avez la ") + own +
                QStringLiteral(").\nTéléchargez et lancez l'installeur : vos réglages et vos fichiers sont conservés."),
            QStringLiteral("Plus tard"), QStringLiteral("Télécharger")};
}

} // namespace lumetra
