/*
 * Gathers one response in m_body and reports it through finished(), by one of two exits. done()
 * handles the request's own end, while fail() cuts it short for a refused URL, an oversized body
 * or the deadline. Both set m_finished and clear m_reply, so the first one silences the other.
 * Neither m_finished nor m_body is ever reset, so each instance serves a single get().
 */
#include "ui/update/manifest_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace lumetra {

ManifestFetch::ManifestFetch(FetchLimits limits, QObject *parent)
    : QObject(parent), m_limits(limits), m_network(new QNetworkAccessManager(this))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &ManifestFetch::fail);
}

ManifestFetch::~ManifestFetch()
{
    if (m_reply) {
        // abort() emits the reply's finished signal at once, which would run done() during
        // destruction; hence the disconnect first.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool ManifestFetch::allowed(const QUrl &url, bool allowLoopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return allowLoopbackHttp && url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

void ManifestFetch::get(const QUrl &url)
{
    if (!allowed(url, m_limits.allowLoopbackHttp)) {
        // Deferred to the event loop, so finished() never fires before get() has returned.
        QTimer::singleShot(0, this, &ManifestFetch::fail);
        return;
    }
    QNetworkRequest request(url);
    // Redirects may only stay on the same scheme, host and port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // Bounds the time without progress; with the defaults that is 8 s, against 16 s for the whole
    // request.
    request.setTransferTimeout(m_limits.connectAndIdleMs);
    request.setRawHeader("Accept", "application/json");
    m_reply = m_network->get(request);
    // Qt would otherwise buffer a huge body before we see it.
    m_reply->setReadBufferSize(m_limits.maxBytes + 1);
    // A server that drips bytes never trips the idle time-out; this bounds the whole wait.
    m_deadline.start(m_limits.connectAndIdleMs + m_limits.responseMs);

    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        // A declared length above the cap ends the request early; without the header, the byte
        // count below decides.
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
            fail();
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        // Reads at most one byte past the cap, enough to detect excess: with 65536 allowed and
        // 65000 held, at most 537 more.
        m_body += m_reply->read(m_limits.maxBytes + 1 - m_body.size());
        if (m_body.size() > m_limits.maxBytes || m_reply->bytesAvailable() > 0)
            fail();
    });
    connect(m_reply, &QNetworkReply::finished, this, &ManifestFetch::done);
}

void ManifestFetch::done()
{
    if (m_finished || !m_reply)
        return;
    QNetworkReply *reply = m_reply;
    // Picks up bytes that arrived since the last readyRead.
    m_body += reply->read(m_limits.maxBytes + 1 - m_body.size());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status == 200 && m_body.size() <= m_limits.maxBytes &&
                    allowed(reply->url(), m_limits.allowLoopbackHttp);
    m_finished = true;
    m_deadline.stop();
    reply->deleteLater();
    m_reply = nullptr;
    emit finished(ok ? std::optional<QByteArray>(m_body) : std::nullopt);
}

void ManifestFetch::fail()
{
    if (m_finished)
        return;
    m_finished = true;
    m_deadline.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    emit finished(std::nullopt);
}

} // namespace lumetra
