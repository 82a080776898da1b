// The publication request itself: body, signature, the one POST and what its answer means.
#include "core/app_settings.h"
#include "core/sync/publication_service.h"
#include "data/models/school_config_model.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <limits>
#include <memory>

namespace tav {

const QString PublicationService::kRefused = QStringLiteral("Le serveur a refusé la publication");
const QString PublicationService::kUnreachable =
    QStringLiteral("Serveur injoignable. Vérifiez votre connexion et réessayez plus tard.");
const QString PublicationService::kSucceeded = QStringLiteral("Publication réussie");

namespace {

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

QByteArray PublicationService::corps(const SchoolConfigModel& config, const PublicationPayload& payload,
                                     const std::optional<QString>& par) {
    nlohmann::ordered_json body;
    body["ecole"] = config.name.toStdString();
    body["annee"] = config.academicYear.toStdString();
    body["par"] = par ? nlohmann::ordered_json(par->toStdString()) : nullptr;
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

QByteArray PublicationService::signer(const QByteArray& body, const QByteArray& key) {
    return QMessageAuthenticationCode::hash(body, key, QCryptographicHash::Sha256).toHex();
}

PublicationResult PublicationService::lireReponse(int status, const QByteArray& contentType, const QByteArray& body) {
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
                                                       const std::optional<QString>& par,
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
    const QByteArray body = corps(config, payload, par);

    QNetworkRequest request{QUrl(*endpoint)};
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("X-Orbanel-Signature", signer(body, server.signingKey));
    // A redirect is answered as it stands: the body never goes anywhere but the configured server.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // The manager lives as long as the exchange; it goes with the application if that ends first.
    auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkReply* reply = manager->post(request, body);
    auto* limit = new QTimer(manager);
    limit->setSingleShot(true);
    auto timedOut = std::make_shared<bool>(false);
    QObject::connect(limit, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, manager, limit, timedOut, settle] {
        limit->stop();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        // Errors below 200 are the connection's (refused, closed, time-out, TLS) or a proxy's; 399 a
        // broken exchange. Status errors (4xx, 5xx) still carry an answer to read.
        const bool broken = *timedOut || !status.isValid() || (error != QNetworkReply::NoError && error < 200) ||
                            error == QNetworkReply::ProtocolFailure;
        if (broken) {
            settle(failure(kUnreachable));
        } else {
            settle(lireReponse(status.toInt(), reply->rawHeader("Content-Type"), reply->readAll()));
        }
        reply->deleteLater();
        manager->deleteLater();
    });
    limit->start(server.timeout);
    return future;
}

}  // namespace tav
