/*
 * Listens on a loopback port, gathers the incoming bytes and calls the scripted Answer at most
 * once per connection, after the blank line that ends the request headers. Tests aim at base(),
 * count the answers given with requests() and build ordinary ones with reply(). Everything runs on
 * signals, so the test must keep its event loop turning.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the update check's tests: every request gets the answer the
// test scripted, written by a function that may also keep writing later (slow drip).

#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

class LocalHttpServer : public QTcpServer {
public:
    using Answer = std::function<void(QTcpSocket *socket)>;

    explicit LocalHttpServer(Answer answer) : m_answer(std::move(answer))
    {
        // No port is given, so the system picks a free one and base() reports it.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (m_request.contains("\r\n\r\n") && !socket->property("answered").toBool()) {
                        // readyRead can fire several times for one request; this mark keeps it to
                        // one answer.
                        socket->setProperty("answered", true);
                        ++m_requests;
                        m_answer(socket);
                    }
                });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    int requests() const { return m_requests; }

    // Each extra header must bring its own line ending, as the blank line follows directly.
    static Answer reply(int status, const QByteArray &body, const QByteArray &extraHeaders = {})
    {
        return [status, body, extraHeaders](QTcpSocket *socket) {
            socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n" +
                          "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" +
                          extraHeaders + "\r\n" + body);
            socket->flush();
            // Closes only after the pending bytes are written.
            socket->disconnectFromHost();
        };
    }

private:
    Answer m_answer;
    QByteArray m_request;
    int m_requests = 0;
};
