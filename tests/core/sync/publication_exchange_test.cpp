// publier() against a small HTTP server on this computer that checks the request and answers each case.
#include "core/sync/publication_service.h"
#include "data/models/school_config_model.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QMessageAuthenticationCode>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace tav {
namespace {

using namespace std::chrono_literals;

const QByteArray kKey("clef-de-test-du-serveur");
const QString kUnreachable = QStringLiteral("Serveur injoignable. Vérifiez votre connexion et réessayez plus tard.");

struct ReceivedRequest {
    QByteArray method;
    QByteArray path;
    std::map<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    bool signatureMatches = false;
};

QByteArray answer(int status, const QByteArray& contentType, const QByteArray& body,
                  const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders +
           "\r\n" + body;
}

// Answers every request with what `respond` gives; an empty answer means never answering. Checks the
// signature of each request against the test key.
class LoopbackServer {
public:
    explicit LoopbackServer(std::function<QByteArray(const ReceivedRequest&)> respond) : m_respond(std::move(respond)) {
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
            QMessageAuthenticationCode::hash(request.body, kKey, QCryptographicHash::Sha256).toHex();
        request.signatureMatches = request.headers["x-orbanel-signature"] == expected;
        m_requests.push_back(request);
        const QByteArray reply = m_respond(request);
        if (reply.isEmpty()) return;  // the time-out case: keep the connection open, say nothing
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::function<QByteArray(const ReceivedRequest&)> m_respond;
    std::vector<ReceivedRequest> m_requests;
};

SchoolConfigModel school() {
    SchoolConfigModel c;
    c.name = QStringLiteral("École Les Baobabs");
    c.academicYear = QStringLiteral("2024-2025");
    return c;
}

PublicationPayload payload() {
    PublicationPayload p;
    p.eleves.push_back(PublicationRow{{"ref", "elv_1"}, {"prenom", "Aïssatou"}});
    p.notes.push_back(PublicationRow{{"eleve_ref", "elv_1"}, {"moyenne", 14.0}});
    return p;
}

// Waits for the result, never longer than a few seconds whatever happens.
PublicationResult await(QFuture<PublicationResult> future) {
    QEventLoop loop;
    QFutureWatcher<PublicationResult> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    QTimer::singleShot(8000, &loop, &QEventLoop::quit);
    if (!future.isFinished()) loop.exec();
    if (!future.isFinished() || future.resultCount() == 0) {
        ADD_FAILURE() << "no result";
        return {};
    }
    return future.result();
}

PublicationResult publish(const QString& origin, std::chrono::milliseconds timeout = 3000ms) {
    const PublicationServer server{.origin = origin, .signingKey = kKey, .timeout = timeout};
    return await(PublicationService::publier(school(), payload(), QStringLiteral("Awa Ndiaye"), server));
}

TEST(PublicationExchange, SignedPostAndSuccess) {
    LoopbackServer server([](const ReceivedRequest& r) {
        if (!r.signatureMatches) return answer(403, "application/json", R"({"erreur":"Signature invalide"})");
        return answer(200, "application/json", R"({"eleves":1,"notes":1})");
    });
    const PublicationResult result = publish(server.origin());
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Publication réussie"));
    EXPECT_EQ(result.pupilCount, 1);
    EXPECT_EQ(result.markCount, 1);
    ASSERT_TRUE(result.publishedAt.has_value());
    EXPECT_LE(result.publishedAt->secsTo(QDateTime::currentDateTime()), 5);

    ASSERT_EQ(server.requests().size(), 1u);
    const ReceivedRequest& r = server.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/publier.php");
    EXPECT_EQ(r.headers.at("content-type"), "application/json");
    EXPECT_TRUE(r.signatureMatches);
    EXPECT_EQ(r.body, PublicationService::corps(school(), payload(), QStringLiteral("Awa Ndiaye")));
}

TEST(PublicationExchange, EveryAnswerCaseGivesItsText) {
    const QString refused = QStringLiteral("Le serveur a refusé la publication");
    const struct {
        const char* what;
        QByteArray reply;
        bool success;
        QString message;
    } cases[] = {
        {"no counts", answer(200, "application/json", "{}"), true, "Publication réussie"},
        {"HTML page", answer(200, "text/html; charset=utf-8", "<!DOCTYPE html><html><body>Bienvenue</body></html>"),
         false, kUnreachable},
        {"not JSON", answer(200, "application/json", "ok"), false, kUnreachable},
        {"403 with its reason", answer(403, "application/json", R"({"erreur":"Année scolaire inconnue"})"), false,
         "Année scolaire inconnue"},
        {"500", answer(500, "application/json", "{}"), false, refused},
        {"redirect", answer(302, "text/html", "<a href=\"/ailleurs\">ailleurs</a>", "Location: /ailleurs\r\n"), false,
         kUnreachable},
        {"redirect with a reason",
         answer(301, "application/json", R"({"erreur":"Adresse déplacée"})",
                "Location: https://ailleurs.example/publier.php\r\n"),
         false, "Adresse déplacée"},
    };
    for (const auto& c : cases) {
        LoopbackServer server([&c](const ReceivedRequest&) { return c.reply; });
        const PublicationResult result = publish(server.origin());
        EXPECT_EQ(result.success, c.success) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_EQ(result.publishedAt.has_value(), c.success) << c.what;
        if (!c.success) {
            EXPECT_EQ(result.pupilCount + result.markCount, 0) << c.what;
        }
        // One request, and a redirect is never followed.
        EXPECT_EQ(server.requests().size(), 1u) << c.what;
    }
}

TEST(PublicationExchange, SilentServerTimesOut) {
    LoopbackServer server([](const ReceivedRequest&) { return QByteArray(); });
    QElapsedTimer clock;
    clock.start();
    const PublicationResult result = publish(server.origin(), 300ms);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, kUnreachable);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_GE(clock.elapsed(), 250);
}

TEST(PublicationExchange, RefusedConnection) {
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    const PublicationResult result = publish(QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, kUnreachable);
}

TEST(PublicationExchange, PlainHttpElsewhereSendsNothing) {
    const PublicationResult result = publish(QStringLiteral("http://portail.example.invalid"));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, kUnreachable);
}

}  // namespace
}  // namespace tav
