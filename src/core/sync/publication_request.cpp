// The publication request itself: body, signature, the one POST and what its answer means.
#include "core/app_settings.h"
#include "core/sync/publication_service.h"
#include "data/models/school_config_model.h"
#include "platform/workers/worker_pool.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMessageAuthenticationCode>
#include <QPromise>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <memory>

namespace tav {

const QString PublicationService::kRefused = QStringLiteral("Le serveur a refusé la publication");
const QString PublicationService::kUnreachable =
    QStringLiteral("Serveur injoignable. Vérifiez votre connexion et réessayez plus tard.");
const QString PublicationService::kSucceeded = QStringLiteral("Publication réussie");

namespace {

// The portal answers with a small JSON object: an answer past this is no answer of the portal's, and is
// not read further.
constexpr qint64 kMaxAnswerBytes = 1024 * 1024;
// How far ahead of the reading the system is read.
constexpr qint64 kReadAheadBytes = 64 * 1024;

// Reads one HTTP/1.1 answer as it arrives, keeping no more than the cap of it: the status, the content
// type and the body (chunks joined). Anything it cannot read as HTTP, or past the cap, is a failure.
class AnswerReader {
public:
    enum class State { reading, complete, failed };

    int status = 0;
    QByteArray contentType;
    QByteArray body;
    bool settled = false;

    State take(const QByteArray& bytes) {
        if (m_state != State::reading) return m_state;
        m_pending += bytes;
        if (m_stage == Stage::head && !readHead()) return m_state;
        if (m_stage == Stage::body) readBody();
        return m_state;
    }
    // The peer closed the connection: the end of an answer that announced no length.
    bool closed() const {
        return m_state == State::complete ||
               (m_state == State::reading && m_stage == Stage::body && !m_chunked && m_length < 0);
    }

private:
    enum class Stage { head, body };
    static constexpr qint64 kMaxHeadBytes = 64 * 1024;
    static constexpr qint64 kMaxLineBytes = 1024;

    State fail() { return m_state = State::failed; }
    State finish() { return m_state = State::complete; }

    // False while the head is incomplete or once it failed.
    bool readHead() {
        for (;;) {
            const qsizetype end = m_pending.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_pending.size() > kMaxHeadBytes) fail();
                return false;
            }
            const QList<QByteArray> lines = m_pending.left(end).split('\n');
            m_pending.remove(0, end + 4);
            const QList<QByteArray> statusLine = lines.front().trimmed().split(' ');
            bool ok = false;
            status = statusLine.value(1).toInt(&ok);
            if (!statusLine.front().startsWith("HTTP/1.") || !ok || status < 100 || status > 599) {
                fail();
                return false;
            }
            if (status < 200) continue;  // an interim answer ("100 Continue"): the real one follows
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon <= 0) continue;
                const QByteArray name = lines[i].left(colon).trimmed().toLower();
                const QByteArray value = lines[i].mid(colon + 1).trimmed();
                if (name == "content-type") {
                    contentType = value;
                } else if (name == "transfer-encoding") {
                    m_chunked = value.toLower().contains("chunked");
                } else if (name == "content-length") {
                    m_length = value.toLongLong(&ok);
                    if (!ok || m_length < 0) {
                        fail();
                        return false;
                    }
                }
            }
            // An answer announced larger than the cap is not read at all.
            if (!m_chunked && m_length > kMaxAnswerBytes) {
                fail();
                return false;
            }
            m_stage = Stage::body;
            return true;
        }
    }

    void readBody() {
        if (!m_chunked) {
            body += m_pending;
            m_pending.clear();
            if (m_length >= 0 && body.size() >= m_length) {
                body.truncate(m_length);
                finish();
            } else if (body.size() > kMaxAnswerBytes) {
                fail();
            }
            return;
        }
        // Chunks: a size line in hexadecimal, that many bytes, a line end; a size of 0 ends the body (what
        // may trail it is not needed).
        while (m_state == State::reading) {
            if (m_chunkLeft == kNeedSize) {
                const qsizetype end = m_pending.indexOf("\r\n");
                if (end < 0) {
                    if (m_pending.size() > kMaxLineBytes) fail();
                    return;
                }
                bool ok = false;
                const qint64 size = m_pending.left(end).split(';').front().trimmed().toLongLong(&ok, 16);
                m_pending.remove(0, end + 2);
                if (!ok || size < 0 || size > kMaxAnswerBytes - body.size()) {
                    fail();
                    return;
                }
                if (size == 0) {
                    finish();
                    return;
                }
                m_chunkLeft = size;
            } else if (m_chunkLeft == kNeedLineEnd) {
                if (m_pending.size() < 2) return;
                if (!m_pending.startsWith("\r\n")) {
                    fail();
                    return;
                }
                m_pending.remove(0, 2);
                m_chunkLeft = kNeedSize;
            } else {
                const qint64 n = std::min<qint64>(m_chunkLeft, m_pending.size());
                if (n == 0) return;
                body += m_pending.left(n);
                m_pending.remove(0, n);
                m_chunkLeft -= n;
                if (m_chunkLeft == 0) m_chunkLeft = kNeedLineEnd;
            }
        }
    }

    static constexpr qint64 kNeedSize = -1;
    static constexpr qint64 kNeedLineEnd = -2;

    State m_state = State::reading;
    Stage m_stage = Stage::head;
    QByteArray m_pending;
    bool m_chunked = false;
    qint64 m_length = -1;
    qint64 m_chunkLeft = kNeedSize;
};

PublicationResult failure(const QString& message) {
    return PublicationResult{.success = false, .message = message};
}

// The answer's text: UTF-8 for plain "application/json", else the charset it names, else ISO-8859-1
// (also for a charset this system cannot decode). Nothing when the bytes are not text of that charset.
std::optional<QString> decodeBody(const QByteArray& contentType, const QByteArray& body) {
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mime = parts.value(0).trimmed().toLower();
    std::optional<QByteArray> charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset") continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
        charset = value;
        break;
    }
    QStringDecoder decoder(QStringConverter::Latin1);
    if (charset) {
        QStringDecoder named(charset->constData());
        if (named.isValid()) decoder = std::move(named);
    } else if (mime == "application/json") {
        decoder = QStringDecoder(QStringConverter::Utf8);
    }
    QString text = decoder.decode(body);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// A count of the answer: 0 when missing or null, nothing when it is not a whole number.
std::optional<qint64> count(const nlohmann::json& answer, const char* key) {
    const auto it = answer.find(key);
    if (it == answer.end() || it->is_null()) return 0;
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
        return static_cast<qint64>(value);
    }
    if (it->is_number_integer()) return it->get<qint64>();
    return std::nullopt;
}

bool isLoopback(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

PublicationServer PublicationServer::fromSettings() {
    return PublicationServer{.origin = QString::fromLatin1(settings::kPublicationServer),
                             .signingKey = QByteArray(settings::kPublicationSigningKey)};
}

std::optional<QString> PublicationServer::endpoint() const {
    const QString address = origin + QStringLiteral("/publier.php");
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return address;
    if (scheme == QLatin1String("http") && isLoopback(url.host())) return address;
    return std::nullopt;
}

QByteArray PublicationService::requestBody(const SchoolConfigModel& config, const PublicationPayload& payload,
                                           const std::optional<QString>& publishedBy) {
    nlohmann::ordered_json body;
    body["ecole"] = config.name.toStdString();
    body["annee"] = config.academicYear.toStdString();
    body["par"] = publishedBy ? nlohmann::ordered_json(publishedBy->toStdString()) : nullptr;
    body["masquer_notes"] = config.hideGradesIfUnpaid;
    body["eleves"] = payload.eleves;
    body["notes"] = payload.notes;
    body["bulletins"] = payload.bulletins;
    body["absences"] = payload.absences;
    body["soldes"] = payload.soldes;
    body["comptes"] = payload.comptes;
    body["affectations"] = payload.affectations;
    // Compact, non-ASCII written as is; a broken character becomes U+FFFD rather than failing.
    const std::string text = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray PublicationService::signature(const QByteArray& body, const QByteArray& key) {
    return QMessageAuthenticationCode::hash(body, key, QCryptographicHash::Sha256).toHex();
}

PublicationResult PublicationService::readAnswer(int status, const QByteArray& contentType, const QByteArray& body) {
    const auto text = decodeBody(contentType, body);
    if (!text) return failure(kUnreachable);
    const nlohmann::json answer = nlohmann::json::parse(text->toStdString(), nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) return failure(kUnreachable);
    if (status == 200) {
        const auto pupils = count(answer, "eleves");
        const auto marks = count(answer, "notes");
        if (!pupils || !marks) return failure(kUnreachable);
        return PublicationResult{.success = true,
                                 .message = kSucceeded,
                                 .pupilCount = *pupils,
                                 .markCount = *marks,
                                 .publishedAt = QDateTime::currentDateTime()};
    }
    const auto reason = answer.find("erreur");
    if (reason == answer.end() || reason->is_null()) return failure(kRefused);
    if (!reason->is_string()) return failure(kUnreachable);
    const QString message = QString::fromStdString(reason->get<std::string>()).trimmed();
    // A blank reason tells the user nothing: the general refusal says more.
    return failure(message.isEmpty() ? kRefused : message);
}

QFuture<PublicationResult> PublicationService::publier(const SchoolConfigModel& config,
                                                       const PublicationPayload& payload,
                                                       const std::optional<QString>& publishedBy,
                                                       const PublicationServer& server) {
    auto promise = std::make_shared<QPromise<PublicationResult>>();
    promise->start();
    QFuture<PublicationResult> future = promise->future();
    const auto settle = [promise](const PublicationResult& result) {
        promise->addResult(result);
        promise->finish();
    };

    const auto endpoint = server.endpoint();
    if (!endpoint) {
        settle(failure(kUnreachable));
        return future;
    }
    const QByteArray body = requestBody(config, payload, publishedBy);

    const QUrl url(*endpoint);
    const bool tls = url.scheme().toLower() == QLatin1String("https");
    if (tls && !QSslSocket::supportsSsl()) {
        settle(failure(kUnreachable));
        return future;
    }
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    if (url.port() != -1) host += ':' + QByteArray::number(url.port());
    // A redirect is answered as it stands: the body never goes anywhere but the configured server.
    const QByteArray request =
        "POST " + target + " HTTP/1.1\r\nHost: " + host +
        "\r\nContent-Type: application/json\r\nX-Orbanel-Signature: " + signature(body, server.signingKey) +
        "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;

    // The socket lives as long as the exchange; it goes with the application if that ends first.
    QTcpSocket* socket =
        tls ? new QSslSocket(QCoreApplication::instance()) : new QTcpSocket(QCoreApplication::instance());
    // The system is read no further ahead than this: however fast and long the answer, what is held of it
    // stays within the cap and this.
    socket->setReadBufferSize(kReadAheadBytes);
    auto* limit = new QTimer(socket);
    limit->setSingleShot(true);
    auto answer = std::make_shared<AnswerReader>();
    const auto end = [socket, limit, answer, settle](bool complete) {
        if (answer->settled) return;
        answer->settled = true;
        limit->stop();
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
        if (!complete) {
            settle(failure(kUnreachable));
            return;
        }
        // Decoding and parsing are left to a worker: the window goes on answering meanwhile.
        runOnWorkers([status = answer->status, contentType = answer->contentType, text = std::move(answer->body)] {
            return readAnswer(status, contentType, text);
        }).then([settle](const PublicationResult& result) { settle(result); });
    };
    // The limit runs from the request to the answer's last byte.
    QObject::connect(limit, &QTimer::timeout, socket, [end] { end(false); });
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket, answer, end] {
        const auto state = answer->take(socket->readAll());
        if (state != AnswerReader::State::reading) end(state == AnswerReader::State::complete);
    });
    // Errors include the peer's closing, which ends an answer whose length is not announced. TLS errors are
    // not ignored: the socket fails on them.
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket,
                     [socket, answer, end](QAbstractSocket::SocketError error) {
                         const auto state = answer->take(socket->readAll());
                         if (state != AnswerReader::State::reading) {
                             end(state == AnswerReader::State::complete);
                             return;
                         }
                         end(error == QAbstractSocket::RemoteHostClosedError && answer->closed());
                     });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, [socket, answer, end] {
        const auto state = answer->take(socket->readAll());
        end(state == AnswerReader::State::complete || (state == AnswerReader::State::reading && answer->closed()));
    });
    if (tls) {
        auto* secure = static_cast<QSslSocket*>(socket);
        QObject::connect(secure, &QSslSocket::encrypted, secure, [secure, request] { secure->write(request); });
        secure->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    } else {
        QObject::connect(socket, &QAbstractSocket::connected, socket, [socket, request] { socket->write(request); });
        socket->connectToHost(url.host(), quint16(url.port(80)));
    }
    limit->start(server.timeout);
    return future;
}

}  // namespace tav
