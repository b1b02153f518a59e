#pragma once
// Wraps the home screen and, once per process in copies not installed from the Store, looks up
// the newest published version 3 s after start; when it is newer than the running one, offers
// its installer. Silent on every failure.

#include "ui/update/manifest_fetch.h"

#include <QUrl>
#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>

namespace lumetra {

// The download server's address; the build may set LUMETRA_UPDATE_SERVER.
QUrl updateServer();

struct UpdateCheckOptions {
    QUrl server = updateServer();
    int startDelayMs = 3000;
    FetchLimits limits;
    QString executablePath;                                 // empty: the running program's
    std::function<std::optional<QString>()> ownVersion;     // empty: the running program's; runs off the UI thread
    std::function<void(const QUrl &)> openLink;             // empty: the system's link handler
    std::atomic<bool> *checkStarted = nullptr;              // empty: the process-wide flag
};

class OrvelUpdateCheck : public QWidget {
    Q_OBJECT
public:
    OrvelUpdateCheck(const QString &appKey, std::function<bool()> isEnglish, QWidget *child, QWidget *parent = nullptr);
    OrvelUpdateCheck(const QString &appKey, std::function<bool()> isEnglish, QWidget *child, UpdateCheckOptions options,
                     QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

signals:
    // The check ended, whether or not it offered anything (for tests and diagnostics).
    void checkFinished(bool offered);

private:
    void startCheck();
    void compare(const std::optional<QString> &remote);
    void offerUpdate(const QString &remote, const QString &own);

    QString m_appKey;
    std::function<bool()> m_isEnglish;
    QWidget *m_child;
    UpdateCheckOptions m_options;
};

} // namespace lumetra
