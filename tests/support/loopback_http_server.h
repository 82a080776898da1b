#pragma once

// A small HTTP server on this computer for the publication tests: it reads each request, checks its
// signature against the key it is given, and answers what the test says (or never answers, for a
// time-out). It stops with the test.
#include <QByteArray>
#include <QHostAddress>
#include <QMessageAuthenticationCode>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tav::testing {

struct ReceivedRequest {
    QByteArray method;
    QByteArray path;
    std::map<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    bool signatureMatches = false;
};

// An HTTP answer: the status, its Content-Type, the body and any further header lines.
inline QByteArray httpAnswer(int status, const QByteArray& contentType, const QByteArray& body,
                             const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders +
           "\r\n" + body;
}

// Answers every request with what `respond` gives; an empty answer means never answering.
class LoopbackServer {
public:
    LoopbackServer(QByteArray key, std::function<QByteArray(const ReceivedRequest&)> respond)
        : m_key(std::move(key)), m_respond(std::move(respond)) {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket, buffer] { onData(socket, *buffer); });
            }
        });
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    const std::vector<ReceivedRequest>& requests() const { return m_requests; }

private:
    void onData(QTcpSocket* socket, QByteArray& buffer) {
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        ReceivedRequest request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const qsizetype length = request.headers["content-length"].toLongLong();
        if (buffer.size() - end - 4 < length) return;
        request.body = buffer.mid(end + 4, length);
        buffer.clear();
        const QByteArray expected =
            QMessageAuthenticationCode::hash(request.body, m_key, QCryptographicHash::Sha256).toHex();
        request.signatureMatches = request.headers["x-orbanel-signature"] == expected;
        m_requests.push_back(request);
        const QByteArray reply = m_respond(request);
        if (reply.isEmpty()) return;  // the time-out case: keep the connection open, say nothing
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QByteArray m_key;
    QTcpServer m_server;
    std::function<QByteArray(const ReceivedRequest&)> m_respond;
    std::vector<ReceivedRequest> m_requests;
};

}  // namespace tav::testing
