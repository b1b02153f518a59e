/*
 * Runs the update check as a chain: the constructor starts a timer, startCheck() fetches the
 * manifest, compare() weighs the two versions and offerUpdate() opens the dialog. Only the reading
 * of the program's own version leaves the UI thread. The constructor replaces the empty options
 * with defaults, so the later steps call them without testing.
 */
#include "ui/update/orvel_update_check.h"

#include "platform/version_info.h"
#include "update/update_check.h"
#include "ui/update/orvel_apps_table.h"
#include "ui/update/update_dialog.h"
#include "support/when_finished.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#ifndef LUMETRA_UPDATE_SERVER
#define LUMETRA_UPDATE_SERVER "https://www.orvel.example"
#endif

namespace lumetra {

QUrl updateServer() { return QUrl(QStringLiteral(LUMETRA_UPDATE_SERVER)); }

namespace {
// Shared by all instances that get no flag of their own, so a home screen built again doesn't
// repeat the check.
std::atomic<bool> processCheckStarted{false};
} // namespace

OrvelUpdateCheck::OrvelUpdateCheck(const QString &appKey, std::function<bool()> isEnglish, QWidget *child,
                                   QWidget *parent)
    : OrvelUpdateCheck(appKey, std::move(isEnglish), child, UpdateCheckOptions{}, parent)
{
}

OrvelUpdateCheck::OrvelUpdateCheck(const QString &appKey, std::function<bool()> isEnglish, QWidget *child,
                                   UpdateCheckOptions options, QWidget *parent)
    : QWidget(parent), m_appKey(appKey), m_isEnglish(std::move(isEnglish)), m_child(child), m_options(std::move(options))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_child)
        column->addWidget(m_child);

    if (!m_options.checkStarted)
        m_options.checkStarted = &processCheckStarted;
    if (m_options.executablePath.isEmpty())
        m_options.executablePath = QCoreApplication::applicationFilePath();
    if (!m_options.ownVersion)
        m_options.ownVersion = [] { return platform::ownVersion(); };
    if (!m_options.openLink)
        m_options.openLink = [](const QUrl &url) { QDesktopServices::openUrl(url); };

    // No timer is started on this path, so checkFinished() is never emitted.
    if (m_options.checkStarted->load() || isStoreInstall(m_options.executablePath))
        return;
    // Set when the check is scheduled, not when it succeeds: a failed one isn't retried with the
    // same flag.
    m_options.checkStarted->store(true);
    QTimer::singleShot(m_options.startDelayMs, this, &OrvelUpdateCheck::startCheck);
}

void OrvelUpdateCheck::startCheck()
{
    auto *fetch = new ManifestFetch(m_options.limits, this);
    connect(fetch, &ManifestFetch::finished, this, [this, fetch](const std::optional<QByteArray> &body) {
        // deleteLater() because this runs inside a signal of the fetch itself.
        fetch->deleteLater();
        compare(body ? remoteVersion(*body, m_appKey) : std::nullopt);
    });
    fetch->get(manifestUrl(m_options.server));
}

void OrvelUpdateCheck::compare(const std::optional<QString> &remote)
{
    // No body and no version for this key both arrive here as an empty value.
    if (!remote) {
        emit checkFinished(false);
        return;
    }
    // Reading the program file takes a moment: off the UI thread.
    whenFinished(this, QtConcurrent::run(m_options.ownVersion), [this, remote = *remote](const std::optional<QString> &own) {
        // Visibility is tested after the read, so no dialog opens over a home screen that was
        // hidden meanwhile.
        const bool offer = own && isNewer(remote, *own) && isVisible();
        if (offer)
            offerUpdate(remote, *own);
        // offerUpdate() opens nothing for a key absent from the table; the second lookup makes the
        // signal report that as false.
        emit checkFinished(offer && findOrvelApp(m_appKey));
    });
}

void OrvelUpdateCheck::offerUpdate(const QString &remote, const QString &own)
{
    const OrvelApp *app = findOrvelApp(m_appKey);
    if (!app)
        return;
    // Asked only now, so the dialog gets the current language; without a callback it is French.
    const bool english = m_isEnglish && m_isEnglish();
    auto *dialog = new UpdateDialog(english ? app->nameEn : app->nameFr, remote, own, english,
                                    installerUrl(m_options.server, m_appKey), m_options.openLink, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so checkFinished() is emitted while the dialog is still showing.
    dialog->open();
}

} // namespace lumetra
