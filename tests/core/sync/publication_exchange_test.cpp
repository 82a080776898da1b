// publier() against a small HTTP server on this computer that checks the request and answers each case.
#include "core/sync/publication_service.h"
#include "data/models/school_config_model.h"
#include "support/loopback_http_server.h"
#include "support/waits.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tav {
namespace {

using namespace std::chrono_literals;
using testing::httpAnswer;
using testing::ReceivedRequest;

// Signs each request and is also used by the server below to check it.
const QByteArray kKey("clef-de-test-du-serveur");
// The message given whenever no usable answer is obtained, whatever the cause.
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

// Waits for the result, never longer than the tests' generous wait whatever happens.
PublicationResult await(QFuture<PublicationResult> future) {
    // The loop quits on whichever comes first, the future finishing or the wait elapsing. It is
    // not entered at all when the future is already done.
    QEventLoop loop;
    QFutureWatcher<PublicationResult> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    QTimer::singleShot(testing::kWaitMs, &loop, &QEventLoop::quit);
    if (!future.isFinished()) loop.exec();
    // A future that finished without any result also counts as a failure, and an empty result is
    // returned.
    if (!future.isFinished() || future.resultCount() == 0) {
        ADD_FAILURE() << "no result";
        return {};
    }
    return future.result();
}

// Publishes the fixed school and payload to origin, signed with the test key, and waits for the
// result.
PublicationResult publish(const QString& origin, std::chrono::milliseconds timeout = 3000ms) {
    const PublicationServer server{.origin = origin, .signingKey = kKey, .timeout = timeout};
    return await(PublicationService::publier(school(), payload(), QStringLiteral("Awa Ndiaye"), server));
}

TEST(PublicationExchange, SignedPostAndSuccess) {
    // Answers 403 when the signature does not match, so a success also shows that the request was
    // signed with the test key.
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
    EXPECT_EQ(r.body, PublicationService::requestBody(school(), payload(), QStringLiteral("Awa Ndiaye")));
}

// Each case starts its own server that replies with the same fixed bytes whatever the request. A
// redirect gives its JSON erreur when it carries one, and the unreachable message otherwise.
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
        // c is captured by reference and outlives the server, which is destroyed at the end of
        // each iteration.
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

// With the server silent, the failure can only come from the 300 ms limit, and the 250 ms floor
// shows the client really waited for it.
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
    // Takes a free port and closes it at the end of the block, so a connection to that port should
    // be refused.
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
    // Plain http to a host other than this computer gives no endpoint, so the unreachable message
    // comes back without a request being made.
    const PublicationResult result = publish(QStringLiteral("http://portail.example.invalid"));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, kUnreachable);
}

// A server that answers with a body of any size, written as the client takes it: `size` bytes (announced,
// or chunked when `announced` is false), endless when `size` is negative, or dripping one byte every
// `drip` when that is set. It runs on a thread of its own, as a server elsewhere would: the client's
// event loop is left to the client.
class StreamingServer {
public:
    // Blocks until the server thread has a listening port, so origin() is valid as soon as the
    // constructor returns.
    StreamingServer(qint64 size, bool announced, std::chrono::milliseconds drip = 0ms)
        : m_size(size), m_announced(announced), m_drip(drip) {
        m_thread.reset(QThread::create([this] { serve(); }));
        m_thread->start();
        std::unique_lock lock(m_mutex);
        m_listening.wait(lock, [this] { return m_port != 0; });
    }
    // quit() ends the QEventLoop running in serve(), and wait() returns only after serve() has
    // finished, before the members it uses are destroyed.
    ~StreamingServer() {
        m_thread->quit();
        m_thread->wait();
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // Counts body bytes handed to the socket, without chunk framing, rather than bytes the client
    // read. It is atomic because the server thread writes it and the test thread reads it.
    qint64 sent() const { return m_sent; }

private:
    void serve() {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                // The socket is both sender and context, so the handler runs on the server thread
                // and goes away with the socket. The shared buffer gathers the request across
                // reads.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    const qsizetype end = request->indexOf("\r\n\r\n");
                    // Waits for the end of the headers, and answers only the first complete
                    // request across all connections.
                    if (end < 0 || m_started) return;
                    const qsizetype lengthAt = request->toLower().indexOf("content-length:");
                    // Takes the text after "content-length:" up to the next carriage return; 15 is
                    // the length of that header name with its colon.
                    const qint64 length = request->mid(lengthAt + 15, request->indexOf('\r', lengthAt) - lengthAt - 15)
                                              .trimmed()
                                              .toLongLong();
                    // Starts answering only once the whole body announced by the client has
                    // arrived.
                    if (request->size() - end - 4 < length) return;
                    start(socket);
                });
            }
        });
        {
            std::lock_guard lock(m_mutex);
            m_port = server.serverPort();
        }
        // Notified after the lock is released. The constructor's wait rechecks m_port under the
        // lock, so this wake-up cannot be missed.
        m_listening.notify_all();
        // Ends when the thread is told to quit.
        QEventLoop loop;
        loop.exec();
    }
    void start(QTcpSocket* socket) {
        m_started = true;
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        head +=
            m_announced ? "Content-Length: " + QByteArray::number(m_size) + "\r\n" : "Transfer-Encoding: chunked\r\n";
        socket->write(head + "\r\n");
        m_sent = 0;
        // The body opens a JSON object and a string that is never closed, so even a fully read
        // body is not valid JSON. This prefix counts toward size.
        send(socket, "{\"eleves\":1,\"notes\":1,\"x\":\"");
        if (m_drip > 0ms) {
            // In drip mode the timer, owned by the socket, adds one space each tick, and pump is
            // never connected.
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket] { send(socket, " "); });
            timer->start(m_drip);
            return;
        }
        // Each drained write triggers pump again, so the body is produced only as fast as the
        // client reads it.
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { pump(socket); });
        pump(socket);
    }
    // Keeps a little ahead of the client, never the whole body in memory.
    void pump(QTcpSocket* socket) {
        static const QByteArray piece(64 * 1024, ' ');
        // Refills while less than 256 KB waits in the socket. For a positive size the last piece
        // is cut so the total equals size, while a negative size never stops.
        while (socket->bytesToWrite() < 256 * 1024 && (m_size < 0 || m_sent < m_size)) {
            const qint64 left = m_size < 0 ? piece.size() : std::min<qint64>(piece.size(), m_size - m_sent);
            send(socket, piece.left(left));
        }
    }
    void send(QTcpSocket* socket, const QByteArray& bytes) {
        if (socket->state() != QAbstractSocket::ConnectedState) return;
        // Chunked mode frames each write as its hex length, CRLF, the bytes, then CRLF, so a 64 KB
        // piece gets the prefix 10000.
        socket->write(m_announced ? bytes : QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
        m_sent += bytes.size();
    }

    qint64 m_size;
    bool m_announced;
    std::chrono::milliseconds m_drip;
    bool m_started = false;
    std::atomic<qint64> m_sent = 0;
    std::mutex m_mutex;
    std::condition_variable m_listening;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
};

// The resident memory of this process, in bytes.
qint64 residentBytes() {
    // The second field of /proc/self/statm is the resident size in pages, counted here as 4096
    // bytes each. Where the file cannot be opened, the result is 0.
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    return status.readAll().split(' ').value(1).toLongLong() * 4096;
}

// An answer far larger than the portal's small JSON object is cut off, read no further and taken for no
// answer, without the process growing with it.
TEST(PublicationExchange, AnOversizedAnswerIsRefusedWithoutFillingMemory) {
    const struct {
        const char* what;
        qint64 size;
        bool announced;
    } cases[] = {
        {"5 MB announced", 5 * 1024 * 1024, true},
        {"5 MB chunked", 5 * 1024 * 1024, false},
        {"endless chunked", -1, false},
    };
    for (const auto& c : cases) {
        StreamingServer server(c.size, c.announced);
        const qint64 before = residentBytes();
        qint64 peak = before;
        QTimer sampler;
        // Fires inside publish()'s event loop every 5 ms and keeps the highest resident size seen.
        QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, residentBytes()); });
        sampler.start(5);
        const PublicationResult result = publish(server.origin(), 20000ms);
        sampler.stop();
        EXPECT_FALSE(result.success) << c.what;
        EXPECT_EQ(result.message, kUnreachable) << c.what;
        EXPECT_EQ(result.pupilCount + result.markCount, 0) << c.what;
        EXPECT_LT(peak - before, 50 * 1024 * 1024) << c.what;
        std::fprintf(stderr, "%s: grew %lld KB, sent %lld KB\n", c.what, (peak - before) / 1024, server.sent() / 1024);
        // Not read through: only what the system's buffers held went out past the cap.
        EXPECT_LT(server.sent(), 64 * 1024 * 1024) << c.what;
    }
}

// The time limit covers the answer's body too: a server that never ends its answer is given up.
TEST(PublicationExchange, AnAnswerThatNeverEndsTimesOut) {
    // A 1000-byte body dripped one byte every 50 ms would need about 50 s, so it cannot finish
    // within the 600 ms limit. At least 500 ms elapsed shows that the body was waited on rather
    // than refused at once.
    StreamingServer server(1000, true, 50ms);
    QElapsedTimer clock;
    clock.start();
    const PublicationResult result = publish(server.origin(), 600ms);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, kUnreachable);
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_GT(server.sent(), 0);  // the body had begun
}

}  // namespace
}  // namespace tav
