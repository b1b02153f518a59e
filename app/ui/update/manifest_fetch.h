#pragma once
// One small GET for the update check, in a safe form: HTTPS with the normal certificate checks,
// no redirect away from the server, time-outs, and a cap on the body read while it arrives.
// Every failure ends the same way: no body.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace lumetra {

struct FetchLimits {
    int connectAndIdleMs = 8000; // no byte for this long ends the request
    int responseMs = 8000;       // the whole response, once connected, within this
    qint64 maxBytes = 64 * 1024;
    // Tests only: lets http://127.0.0.1 through. Never set by the program.
    bool allowLoopbackHttp = false;
};

class ManifestFetch : public QObject {
    Q_OBJECT
public:
    explicit ManifestFetch(FetchLimits limits, QObject *parent = nullptr);
    ~ManifestFetch() override;

    // Starts the request; finished() follows exactly once (at once for a refused URL).
    void get(const QUrl &url);

    // Whether the URL may be asked at all.
    static bool allowed(const QUrl &url, bool allowLoopbackHttp);

signals:
    // The body of a 200 answer, or none.
    void finished(const std::optional<QByteArray> &body);

private:
    void fail();
    void done();

    FetchLimits m_limits;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QTimer m_deadline;
    bool m_finished = false;
};

} // namespace lumetra
