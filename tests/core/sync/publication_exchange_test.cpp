// publier() against a small HTTP server on this computer that checks the request and answers each case.
#include "core/sync/publication_service.h"
#include "data/models/school_config_model.h"
#include "support/loopback_http_server.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>

#include <gtest/gtest.h>

namespace tav {
namespace {

using namespace std::chrono_literals;
using testing::httpAnswer;
using testing::ReceivedRequest;

const QByteArray kKey("clef-de-test-du-serveur");
const QString kUnreachable = QStringLiteral("Serveur injoignable. Vérifiez votre connexion et réessayez plus tard.");

// The server of these tests checks the signatures with the test key.
class LoopbackServer : public testing::LoopbackServer {
public:
    explicit LoopbackServer(std::function<QByteArray(const ReceivedRequest&)> respond)
        : testing::LoopbackServer(kKey, std::move(respond)) {}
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
        if (!r.signatureMatches) return httpAnswer(403, "application/json", R"({"erreur":"Signature invalide"})");
        return httpAnswer(200, "application/json", R"({"eleves":1,"notes":1})");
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
        {"no counts", httpAnswer(200, "application/json", "{}"), true, "Publication réussie"},
        {"HTML page", httpAnswer(200, "text/html; charset=utf-8", "<!DOCTYPE html><html><body>Bienvenue</body></html>"),
         false, kUnreachable},
        {"not JSON", httpAnswer(200, "application/json", "ok"), false, kUnreachable},
        {"403 with its reason", httpAnswer(403, "application/json", R"({"erreur":"Année scolaire inconnue"})"), false,
         "Année scolaire inconnue"},
        {"500", httpAnswer(500, "application/json", "{}"), false, refused},
        {"redirect", httpAnswer(302, "text/html", "<a href=\"/ailleurs\">ailleurs</a>", "Location: /ailleurs\r\n"),
         false, kUnreachable},
        {"redirect with a reason",
         httpAnswer(301, "application/json", R"({"erreur":"Adresse déplacée"})",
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
