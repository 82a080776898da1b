// The application as the school runs it (its database in the Documents folder), except that publications
// go to a server on this computer, which checks each request's signature and answers as asked, and that
// the network is as asked: for looking at the publication dialog under Xvfb without the real portal.
//   tav_portal_look [--answer ok|refus|html|silence] [--offline]
#include "presentation/documents/show_pdf_options.h"
#include "presentation/providers/network_providers.h"
#include "presentation/providers/publication_providers.h"
#include "presentation/screens/startup/app_root.h"
#include "presentation/screens/startup/french_locale.h"
#include "presentation/support/fake_network.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/messages/message_bars.h"
#include "support/loopback_http_server.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>

#include <nlohmann/json.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quenrod"));
    QCoreApplication::setApplicationName(QStringLiteral("orbanel"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("answer"), QStringLiteral("What the server answers: ok, refus, html, silence."),
                      QStringLiteral("kind"), QStringLiteral("ok")});
    parser.addOption({QStringLiteral("offline"), QStringLiteral("The network stays down.")});
    parser.process(app);
    const QString answer = parser.value(QStringLiteral("answer"));

    // The same key goes to the loopback server, which checks each request's signature with it, and
    // into the publication server's signingKey below. Both places must hold the same value for
    // signatures to match.
    const QByteArray key("clef-de-la-revue-du-portail");
    // The handler runs once per received request and returns the raw bytes of the answer. It
    // copies the --answer value, so the choice holds for the whole run. Each request is logged to
    // stderr with its path, body size and signature result.
    tav::testing::LoopbackServer server(key, [answer](const tav::testing::ReceivedRequest& request) -> QByteArray {
        using tav::testing::httpAnswer;
        std::fprintf(stderr, "POST %s: %lld bytes, signature %s\n", request.path.constData(),
                     static_cast<long long>(request.body.size()), request.signatureMatches ? "valid" : "INVALID");
        // The signature check comes first, so a badly signed request gets 403 whatever --answer
        // says.
        if (!request.signatureMatches) return httpAnswer(403, "application/json", R"({"erreur":"Signature invalide"})");
        // For silence, an empty byte array comes back in place of an httpAnswer.
        if (answer == QLatin1String("silence")) return {};
        if (answer == QLatin1String("html"))
            return httpAnswer(200, "text/html", "<html><body>Maintenance</body></html>");
        if (answer == QLatin1String("refus"))
            return httpAnswer(403, "application/json", R"({"erreur":"Année scolaire inconnue du portail"})");
        // Parsing with exceptions off: a body that is not JSON gives a discarded value,
        // is_object() is false, and both counts are 0. A body with three eleves and ten notes gets
        // {"eleves":3,"notes":10}.
        const auto body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const nlohmann::json counts{{"eleves", body.is_object() ? body["eleves"].size() : 0},
                                    {"notes", body.is_object() ? body["notes"].size() : 0}};
        return httpAnswer(200, "application/json", QByteArray::fromStdString(counts.dump()));
    });

    auto network = std::make_shared<tav::testing::FakeNetwork>();
    // The one --offline flag drives both settings. With it, the fake network starts down and does
    // not answer lookups at once; without it, the network starts up and answers them immediately.
    network->setUpAtStart(!parser.isSet(QStringLiteral("offline")));
    network->answerLookupsAtOnce(!parser.isSet(QStringLiteral("offline")));
    auto container = std::make_unique<tav::state::Container>();
    // Both overrides are set before AppRoot receives the container, so connectivity runs on the
    // fake network and publications go to the local server.
    container->overrideWith(tav::connectivityServiceProvider, [network](tav::state::Ref& ref) {
        return tav::startConnectivity(ref, network->makeService());
    });
    // The origin is read once, when the override is made; server is a local of main and lasts
    // until app.exec() returns.
    container->overrideWith(tav::publicationServerProvider, [origin = server.origin(), key](tav::state::Ref&) {
        return tav::PublicationServer{.origin = origin, .signingKey = key, .timeout = std::chrono::seconds(45)};
    });

    tav::installFrenchLocale();
    tav::AppTheme::apply(app);
    tav::setSavedNoticePresenter([](QWidget* screen, const QString& text, std::function<void()> open) {
        tav::MessageBars::showAction(screen, text, QStringLiteral("Ouvrir"), std::move(open));
    });
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Le Tavelune"));
    // AppRoot receives the container with its overrides, and the window is passed as its parent.
    window.setCentralWidget(new tav::AppRoot(std::move(container), &window));
    window.resize(1366, 768);
    window.show();
    return app.exec();
}
