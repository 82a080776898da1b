/*
 * Tests the publication request and answer without any network. It checks the exact JSON body and
 * its signature, which server origins give an endpoint, and how readAnswer turns a status, content
 * type and body into a result. Each test walks a table of cases, so the expected bytes, signatures
 * and messages pin the format exactly.
 */
#include "core/sync/publication_service.h"
#include "data/models/school_config_model.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

SchoolConfigModel school() {
    SchoolConfigModel c;
    c.name = QStringLiteral("École Les Baobabs");
    c.academicYear = QStringLiteral("2024-2025");
    return c;
}

const QString kUnreachable = QStringLiteral("Serveur injoignable. Vérifiez votre connexion et réessayez plus tard.");

// Fields come in a fixed order, every list is present even when empty, and a missing publisher is
// written as null. The expected signatures are those of these exact bytes under the key from
// settings.
TEST(PublicationBody, EmptyPayloadExactBytesAndSignature) {
    const PublicationServer server = PublicationServer::fromSettings();
    const struct {
        bool hide;
        std::optional<QString> publishedBy;
        const char* body;
        const char* signature;
    } cases[] = {
        {false, std::nullopt,
         R"({"ecole":"École Les Baobabs","annee":"2024-2025","par":null,"masquer_notes":false,"eleves":[],"notes":[],"bulletins":[],"absences":[],"soldes":[],"comptes":[],"affectations":[]})",
         "e81227ad15ee5f9de720a317e3cd473d8d912e1eed78ea53948d908675de4690"},
        {true, QStringLiteral("Awa Ndiaye"),
         R"({"ecole":"École Les Baobabs","annee":"2024-2025","par":"Awa Ndiaye","masquer_notes":true,"eleves":[],"notes":[],"bulletins":[],"absences":[],"soldes":[],"comptes":[],"affectations":[]})",
         "81185723c0525e66396bc446c4b494a8a5301c35c45ee2b50c820dc2c874f12a"},
    };
    for (const auto& c : cases) {
        SchoolConfigModel config = school();
        config.hideGradesIfUnpaid = c.hide;
        const QByteArray body = PublicationService::requestBody(config, PublicationPayload{}, c.publishedBy);
        EXPECT_EQ(body, QByteArray(c.body));  // UTF-8, "É" written as is
        EXPECT_EQ(PublicationService::signature(body, server.signingKey), QByteArray(c.signature));
    }
}

TEST(PublicationBody, SignatureCoversTheVeryBytesSent) {
    PublicationPayload payload;
    payload.eleves.push_back(PublicationRow{{"ref", "elv_1"}, {"classe", nullptr}});
    const QByteArray body = PublicationService::requestBody(school(), payload, std::nullopt);
    // A null value in a row stays JSON null, and rows are written without spaces.
    EXPECT_NE(body.indexOf(R"("eleves":[{"ref":"elv_1","classe":null}])"), -1);
    // The same content spaced otherwise is other bytes, and no longer matches the signature.
    const QByteArray respaced = QByteArray::fromStdString(nlohmann::ordered_json::parse(body.toStdString()).dump(1));
    const QByteArray key("clef-de-test");
    EXPECT_NE(PublicationService::signature(respaced, key), PublicationService::signature(body, key));
    // The signature is 64 characters long, the same length as the expected strings above.
    EXPECT_EQ(PublicationService::signature(body, key).size(), 64);
}

// Only https in any letter case, or plain http to a loopback name or address, gives an endpoint.
// Other schemes, a bare host and an empty origin give none.
TEST(PublicationServerAddress, OnlyHttpsOrThisComputer) {
    const struct {
        const char* origin;
        bool accepted;
    } cases[] = {
        {"https://portail.example.sn", true}, {"HTTPS://portail.example.sn:8443", true},
        {"http://127.0.0.1:8080", true},      {"http://localhost:9000", true},
        {"http://[::1]:9000", true},          {"http://portail.example.sn", false},
        {"http://192.168.1.10", false},       {"ftp://portail.example.sn", false},
        {"portail.example.sn", false},        {"", false},
    };
    for (const auto& c : cases) {
        const PublicationServer server{.origin = QString::fromLatin1(c.origin)};
        EXPECT_EQ(server.endpoint().has_value(), c.accepted) << c.origin;
    }
    // The endpoint is the origin with /publier.php appended.
    EXPECT_EQ(PublicationServer{.origin = "https://a.sn"}.endpoint(), QStringLiteral("https://a.sn/publier.php"));
    // The application's own address is one it may use.
    EXPECT_TRUE(PublicationServer::fromSettings().endpoint().has_value());
    EXPECT_EQ(PublicationServer::fromSettings().signingKey.size(), 20);
}

// Success needs status 200 and a JSON object whose counts are absent, null or whole numbers; any
// other 200 body gives the unreachable message. On other statuses, an erreur with non-blank text
// is shown as is. An erreur that is absent, null or blank gives the refusal message, while an
// erreur of another type, or a body that is not a JSON object, gives the unreachable one.
TEST(PublicationAnswer, EveryCaseGivesItsResult) {
    const QByteArray json("application/json");
    const QString refused = QStringLiteral("Le serveur a refusé la publication");
    const struct {
        const char* what;
        int status;
        QByteArray contentType;
        QByteArray body;
        bool success;
        QString message;
        qint64 pupils;
        qint64 marks;
    } cases[] = {
        {"counts", 200, json, R"({"ok":true,"eleves":312,"notes":4100})", true, "Publication réussie", 312, 4100},
        {"no counts", 200, json, "{}", true, "Publication réussie", 0, 0},
        {"null counts", 200, json, R"({"eleves":null,"notes":null})", true, "Publication réussie", 0, 0},
        {"count as text", 200, json, R"({"eleves":"312"})", false, kUnreachable, 0, 0},
        {"count with a fraction", 200, json, R"({"eleves":3.5})", false, kUnreachable, 0, 0},
        {"HTML page", 200, "text/html", "<html><body>Maintenance</body></html>", false, kUnreachable, 0, 0},
        {"array", 200, json, "[1,2]", false, kUnreachable, 0, 0},
        {"empty", 200, json, "", false, kUnreachable, 0, 0},
        {"reason", 403, json, R"({"erreur":"Signature invalide"})", false, "Signature invalide", 0, 0},
        {"no reason", 500, json, "{}", false, refused, 0, 0},
        {"null reason", 409, json, R"({"erreur":null})", false, refused, 0, 0},
        {"blank reason", 403, json, R"({"erreur":"  "})", false, refused, 0, 0},
        {"reason not text", 403, json, R"({"erreur":42})", false, kUnreachable, 0, 0},
        {"error page", 502, "text/html", "<h1>Bad Gateway</h1>", false, kUnreachable, 0, 0},
        {"UTF-8 by default", 403, json, R"({"erreur":"Année inconnue"})", false, "Année inconnue", 0, 0},
        {"named charset", 403, "application/json; charset=ISO-8859-1",
         "{\"erreur\":\"Ann\xe9"
         "e close\"}",
         false, "Année close", 0, 0},
        {"quoted charset", 403, "application/json;charset=\"utf-8\"", R"({"erreur":"Déjà publié"})", false,
         "Déjà publié", 0, 0},
        {"unknown charset", 403, "application/json; charset=x-nothing",
         "{\"erreur\":\"Ann\xe9"
         "e\"}",
         false, "Année", 0, 0},
        {"no type", 403, "",
         "{\"erreur\":\"Ann\xe9"
         "e\"}",
         false, "Année", 0, 0},
        {"broken UTF-8", 200, json, "{\"eleves\":1,\"x\":\"\xff\"}", false, kUnreachable, 0, 0},
    };
    // The body is decoded with the charset named in the content type, quoted or not. With an
    // unknown charset or no type, the byte \xe9 still reads as é, while invalid UTF-8 under the
    // default fails.
    for (const auto& c : cases) {
        const PublicationResult r = PublicationService::readAnswer(c.status, c.contentType, c.body);
        EXPECT_EQ(r.success, c.success) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_EQ(r.pupilCount, c.pupils) << c.what;
        EXPECT_EQ(r.markCount, c.marks) << c.what;
        // publishedAt is set exactly when the answer succeeds.
        EXPECT_EQ(r.publishedAt.has_value(), c.success) << c.what;
    }
}

}  // namespace
}  // namespace tav
