/*
 * Tests the chain that carries the network status from a fake network through the providers to the
 * shell's badge and its dialog. Each test builds a ShellWorld whose fake network is driven by
 * hand: setUpAtStart sets the link before the first read, answer gives the result of a pending
 * lookup, and link().change flips the link. The providers are read through the world's container,
 * and the badge and dialog show the same status. So a test drives the fake, calls settle, then
 * checks what the widgets show.
 */
#include "presentation/screens/shell/network_badge.h"
#include "presentation/providers/network_providers.h"
#include "presentation/screens/shell/network_dialog.h"
#include "presentation/screens/shell/network_status_look.h"
#include "presentation/shell/shell_world.h"
#include "presentation/widgets/buttons/busy_button.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::FakeNetwork;
using testing::settle;
using testing::ShellWorld;

TEST(NetworkProviders, StartedAtFirstUseLoadingUntilTheFirstChangeAndStoppedWithTheContainer) {
    // Held outside the block so that the service can still be checked after the world and its
    // container are destroyed.
    std::shared_ptr<FakeNetwork> network;
    {
        ShellWorld world;
        network = world.network;
        network->setUpAtStart(true);
        auto& c = *world.container;
        // The first read starts the service, and it asks one lookup at once; until that lookup
        // answers, the status stays loading and sync is refused.
        EXPECT_FALSE(c.read(canSyncProvider)) << "false until the service says online";
        EXPECT_TRUE(c.read(networkStatusProvider).isLoading());
        EXPECT_EQ(network->lookupsAsked(), 1) << "started at once";

        network->answer(true);
        EXPECT_EQ(c.read(networkStatusProvider).value(), NetworkStatus::online);
        EXPECT_TRUE(c.read(canSyncProvider));

        // The link coming back is followed by an answer of false: a link with no reachable
        // Internet reads as limited, and sync is refused again.
        network->link().change(true);
        network->answer(false);
        EXPECT_EQ(c.read(networkStatusProvider).value(), NetworkStatus::limited);
        EXPECT_FALSE(c.read(canSyncProvider));
        EXPECT_FALSE(network->service()->isDisposed());
    }
    // Leaving the block destroyed the world and its container, and with them the service was
    // disposed.
    EXPECT_TRUE(network->service()->isDisposed());
}

TEST(NetworkProviders, AFirstCheckThatAnsweredAtOnceIsNotLost) {
    ShellWorld world;
    world.network->setUpAtStart(true);
    // Lookups here are answered inside the call that asks them, so the result comes while the
    // service is still starting; valueOr gives offline when there is no value, so a result dropped
    // during the start fails the check.
    world.network->answerLookupsAtOnce(true);
    EXPECT_EQ(world.container->read(networkStatusProvider).valueOr(NetworkStatus::offline), NetworkStatus::online);
    EXPECT_TRUE(world.container->read(canSyncProvider));
}

// One status the badge may show: drive brings the fake network to it, and the other fields are
// what the badge should show for it; each tooltip is the label, a newline, then the explanation.
struct BadgeCase {
    const char* name;
    std::function<void(FakeNetwork&)> drive;
    NetworkStatus shown;
    QString label;
    QColor colour;
    QString tooltip;
};

class NetworkBadgeStates : public ::testing::TestWithParam<BadgeCase> {};

TEST_P(NetworkBadgeStates, ShowTheLatestStatus) {
    ShellWorld world;
    world.network->setUpAtStart(true);
    QWidget host;
    // The host owns the badge and is declared after the world, so the badge is destroyed before
    // the container it reads.
    auto* badge = new NetworkBadge(*world.container, &host);
    host.show();
    GetParam().drive(*world.network);
    settle();
    EXPECT_EQ(badge->status(), GetParam().shown);
    EXPECT_EQ(badge->text(), GetParam().label);
    EXPECT_EQ(lookOf(badge->status()).colour, GetParam().colour);
    EXPECT_EQ(badge->toolTip(), GetParam().tooltip);
}

// With nothing answered yet the status is still loading, and the badge shows it as offline. When
// the network is lost after an online answer, the latest status wins.
INSTANTIATE_TEST_SUITE_P(
    Statuses, NetworkBadgeStates,
    ::testing::Values(BadgeCase{"before_any_result", [](FakeNetwork&) {}, NetworkStatus::offline, "Hors ligne",
                                QColor(0x94, 0xA3, 0xB8),
                                "Hors ligne\nAucun réseau. L'application fonctionne normalement."},
                      BadgeCase{"network_without_internet", [](FakeNetwork& n) { n.answer(false); },
                                NetworkStatus::limited, "Sans Internet", QColor(0xFB, 0xBF, 0x24),
                                "Sans Internet\nRéseau détecté, mais Internet est injoignable."},
                      BadgeCase{"online", [](FakeNetwork& n) { n.answer(true); }, NetworkStatus::online, "En ligne",
                                QColor(0x4A, 0xDE, 0x80), "En ligne\nLa sauvegarde en ligne sera possible."},
                      BadgeCase{"network_lost",
                                [](FakeNetwork& n) {
                                    n.answer(true);
                                    n.link().change(false);
                                },
                                NetworkStatus::offline, "Hors ligne", QColor(0x94, 0xA3, 0xB8),
                                "Hors ligne\nAucun réseau. L'application fonctionne normalement."}),
    [](const auto& info) { return std::string(info.param.name); });

class NetworkDialogTest : public ::testing::Test {
protected:
    // Opens the dialog through the badge, as a click would, after a first check answered false, so
    // each test starts with the dialog showing "Sans Internet"; findChild finds it because the
    // host is its parent.
    void SetUp() override {
        world.network->setUpAtStart(true);
        host.resize(700, 500);
        auto* layout = new QVBoxLayout(&host);
        badge = new NetworkBadge(*world.container, &host);
        layout->addWidget(badge);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        world.network->answer(false);  // the first check: a network without Internet
        settle();
        QTest::mouseClick(badge, Qt::LeftButton);
        dialog = host.findChild<NetworkDialog*>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        check = dialog->findChild<BusyButton*>(QStringLiteral("networkDialogCheck"));
    }

    QString label() const { return dialog->findChild<QLabel*>(QStringLiteral("networkDialogLabel"))->text(); }
    QString explanation() const {
        return dialog->findChild<QLabel*>(QStringLiteral("networkDialogExplanation"))->text();
    }

    ShellWorld world;
    QWidget host;
    NetworkBadge* badge = nullptr;
    NetworkDialog* dialog = nullptr;
    BusyButton* check = nullptr;
};

TEST_F(NetworkDialogTest, ExplainsTheStatusShownAtOpening) {
    EXPECT_EQ(dialog->title(), QStringLiteral("État de la connexion"));
    EXPECT_EQ(label(), QStringLiteral("Sans Internet"));
    EXPECT_EQ(explanation(), QStringLiteral("Réseau détecté, mais Internet est injoignable."));
    QStringList texts;
    for (const QLabel* text : dialog->findChildren<QLabel*>()) texts.append(text->text());
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "Toutes vos données sont enregistrées sur cet ordinateur. Le Tavelune fonctionne sans Internet.")));
    EXPECT_TRUE(texts.contains(
        QStringLiteral("La sauvegarde en ligne arrivera dans une prochaine version. Elle utilisera cette connexion.")));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Vérifier"));

    auto* close = dialog->findChild<QPushButton*>(QStringLiteral("networkDialogClose"));
    EXPECT_EQ(close->text(), QStringLiteral("Fermer"));
    QTest::mouseClick(close, Qt::LeftButton);
    settle();
    EXPECT_EQ(host.findChild<NetworkDialog*>(), nullptr);
}

TEST_F(NetworkDialogTest, VerifierRunsOneCheckAtATime) {
    // Counted after the lookups that SetUp caused, so only the clicks below are measured.
    const int asked = world.network->lookupsAsked();
    QTest::mouseClick(check, Qt::LeftButton);
    // The second click lands on a button that is busy and disabled, so it asks for no lookup.
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(world.network->lookupsAsked(), asked + 1);
    EXPECT_TRUE(check->isBusy());
    EXPECT_FALSE(check->isEnabled());

    // The same status again: only the progress indicator changed.
    world.network->answer(false);
    // Settling lets the answer reach the button: it is no longer busy and it is enabled again, and
    // the label does not change.
    settle();
    EXPECT_FALSE(check->isBusy());
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(label(), QStringLiteral("Sans Internet"));
    EXPECT_EQ(badge->text(), QStringLiteral("Sans Internet"));

    // A changed status reaches the dialog and the badge through the status entry.
    QTest::mouseClick(check, Qt::LeftButton);
    // A true answer after the click moves both the dialog's label and the badge to online.
    world.network->answer(true);
    settle();
    EXPECT_EQ(label(), QStringLiteral("En ligne"));
    EXPECT_EQ(badge->text(), QStringLiteral("En ligne"));
}

TEST_F(NetworkDialogTest, FollowsTheStatusWhileOpen) {
    // No click here: a link change alone, while the dialog is open, updates what the dialog shows.
    world.network->link().change(false);
    settle();
    EXPECT_EQ(label(), QStringLiteral("Hors ligne"));
    EXPECT_EQ(explanation(), QStringLiteral("Aucun réseau. L'application fonctionne normalement."));
    EXPECT_EQ(dialog->status(), NetworkStatus::offline);
}

TEST_F(NetworkDialogTest, ClosingDuringACheckLetsTheCheckFinishInTheService) {
    QTest::mouseClick(check, Qt::LeftButton);
    // The dialog is closed while its lookup is still pending; the answer that comes later still
    // updates the badge, so the pending check does not depend on the dialog.
    dialog->cancel();
    settle();
    EXPECT_EQ(host.findChild<NetworkDialog*>(), nullptr);
    world.network->answer(true);
    settle();
    EXPECT_EQ(badge->text(), QStringLiteral("En ligne"));
}

}  // namespace
}  // namespace tav
