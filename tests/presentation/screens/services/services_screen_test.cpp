/*
 * Exercises the services screen through a ScreenTest fixture. Each test first writes services,
 * teachers, pupils and subscriptions into the school's database, then opens the window with a role
 * and builds a ServicesScreen that shows that data. It checks the expected monthly revenue in the
 * subtitle and each ServiceCard's places, badge, bar, chips and tooltips. It drives the kind tabs,
 * the service form, the card menus and deletion through object names, then reads ServiceRepository
 * again to see what was stored. Data written behind the screen's back after it is built reaches a
 * card only once the matching provider is invalidated.
 */
#include "presentation/screens/services/services_screen.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/services/kind_tabs.h"
#include "presentation/screens/services/service_card.h"
#include "presentation/screens/services/service_form_dialog.h"
#include "presentation/support/screen_fixture.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/buttons/menu_button.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/error_box.h"
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/widgets/messages/message_bar_host.h"

#include <QAbstractButton>
#include <QAction>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace tav {
namespace {

using testing::at;
using testing::kYear;
using testing::settle;

// Fixture with helpers that seed services and read the screen's widgets. The database, window and
// container come from ScreenTest.
class ServicesScreenTest : public testing::ScreenTest {
protected:
    // Creates a service for a year, then saves it again with the given capacity. A capacity of 0
    // counts pupils with no limit, as the full-tile test shows.
    ServiceModel service(const QString& id, ServiceType type, qint64 monthly, qint64 capacity,
                         const QString& year = kYear) {
        ServiceModel s = school.addService(id, type, monthly, year);
        s.capacity = capacity;
        ServiceRepository(school.db()).saveService(s);
        return s;
    }
    // Each call builds and shows a new screen over the container, so the data seeded before the
    // call is what it displays.
    ServicesScreen* screen() { return show(new ServicesScreen(*container)); }
    QString subtitle() const { return find<QLabel>(QStringLiteral("pageSubtitle"))->text(); }
    // Texts of a card's subscriber chips. Chips exist only once the tile has been opened, so a
    // closed card gives an empty list.
    QStringList chipTexts(ServiceCard* card) const {
        QStringList texts;
        for (Pill* chip : card->findChildren<Pill*>(QStringLiteral("subscriberChip"))) texts << chip->text();
        return texts;
    }
    // Rows of one service read straight from the repository, to see what a chip's removal did to
    // the stored subscriptions.
    std::vector<SubscriptionModel> subscriptions(const QString& serviceId) {
        return ServiceRepository(school.db()).subscriptionsOf({.serviceId = serviceId});
    }
};

// Only active subscriptions of the year's active services count, each less its discount. 10 000
// less 25% is 7 500 and 10 001 less 33% is 6 700.67, so the sum 14 200.67 is shown as 14 201, with
// a space between thousands. The suspended and ended rows, the inactive internat and last year's
// canteen add nothing.
TEST_F(ServicesScreenTest, ExpectedRevenueCountsOnlyRunningSubscriptionsOfActiveServicesNetOfDiscounts) {
    service(QStringLiteral("srv_a"), ServiceType::cantine, 10000, 0);
    service(QStringLiteral("srv_b"), ServiceType::transport, 10001, 0);
    // The service is saved inactive after creation, so its active subscription must be left out of
    // the revenue.
    ServiceModel closed = service(QStringLiteral("srv_c"), ServiceType::internat, 50000, 0);
    closed.isActive = false;
    ServiceRepository(school.db()).saveService(closed);
    service(QStringLiteral("srv_d"), ServiceType::cantine, 20000, 0, testing::kLastYear);
    school.subscribe(QStringLiteral("elv_1"), QStringLiteral("srv_a"), SubscriptionStatus::actif, 25);  // 7 500
    school.subscribe(QStringLiteral("elv_2"), QStringLiteral("srv_a"), SubscriptionStatus::suspendu);   // 0
    school.subscribe(QStringLiteral("elv_3"), QStringLiteral("srv_a"), SubscriptionStatus::termine);    // 0
    school.subscribe(QStringLiteral("elv_4"), QStringLiteral("srv_b"), SubscriptionStatus::actif, 33);  // 6 701
    school.subscribe(QStringLiteral("elv_5"), QStringLiteral("srv_c"), SubscriptionStatus::actif);      // inactive
    school.subscribe(QStringLiteral("elv_6"), QStringLiteral("srv_d"), SubscriptionStatus::actif);      // other year
    open(UserRole::secretaire);
    screen();
    EXPECT_EQ(subtitle(), QStringLiteral("Recette mensuelle attendue : 14 201 FCFA"));
}

// With capacity 0 the card counts pupils with no limit: "4 inscrits", no badge, no bar,
// subscribing open. With capacity 3, the two active rows and the suspended one fill it: "3 / 3
// places", ratio 1.0, error colour, badge shown and subscribing closed. The ended row takes no
// place.
TEST_F(ServicesScreenTest, CompleteOnlyWithACapacityOfAtLeastOne) {
    service(QStringLiteral("srv_open"), ServiceType::cantine, 10000, 0);
    service(QStringLiteral("srv_full"), ServiceType::cantine, 15000, 3);
    for (int i = 1; i <= 4; ++i) school.subscribe(QStringLiteral("elv_%1").arg(i), QStringLiteral("srv_open"));
    school.subscribe(QStringLiteral("elv_1"), QStringLiteral("srv_full"));
    school.subscribe(QStringLiteral("elv_2"), QStringLiteral("srv_full"), SubscriptionStatus::suspendu);
    school.subscribe(QStringLiteral("elv_3"), QStringLiteral("srv_full"));
    school.subscribe(QStringLiteral("elv_4"), QStringLiteral("srv_full"), SubscriptionStatus::termine);
    open();
    ServicesScreen* s = screen();

    ServiceCard* open = s->card(QStringLiteral("srv_open"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shownPlaces(), QStringLiteral("4 inscrits"));
    EXPECT_FALSE(open->showsFullBadge());
    EXPECT_FALSE(open->showsBar());
    EXPECT_TRUE(open->findChild<QPushButton*>(QStringLiteral("subscribeButton"))->isEnabled());

    ServiceCard* full = s->card(QStringLiteral("srv_full"));
    EXPECT_EQ(full->shownPlaces(), QStringLiteral("3 / 3 places"));
    EXPECT_EQ(full->placesColour(), theme::error);
    EXPECT_TRUE(full->showsFullBadge());
    EXPECT_TRUE(full->showsBar());
    EXPECT_EQ(full->barRatio(), 1.0);
    EXPECT_EQ(full->barColour(), theme::error);
    EXPECT_FALSE(full->findChild<QPushButton*>(QStringLiteral("subscribeButton"))->isEnabled());
    EXPECT_EQ(full->subscribersTitle(), QStringLiteral("Élèves inscrits (3)"));
    EXPECT_TRUE(chipTexts(full).isEmpty()) << "the chips are made when the tile opens";
    // Opening the tile builds its chips, one per subscriber holding a place, here 3.
    click(full->findChild<QAbstractButton*>(QStringLiteral("expandButton")));
    EXPECT_EQ(full->findChild<QLabel*>(QStringLiteral("subscribersTitle"))->text(),
              QStringLiteral("Élèves inscrits (3)"));
    EXPECT_EQ(chipTexts(full).size(), 3) << "an ended subscription is no subscriber";
}

// The info line joins the monthly fee, the registration fee and the supervisor's name. The
// suspended row brings no revenue, so 12 500 less 25% gives 9 375. Closing the first chip deletes
// that subscription: one row is left, the suspended one still holds a place ("1 / 30"), and the
// revenue falls to 0.
TEST_F(ServicesScreenTest, CardHeaderLineChipsAndTheirRemoval) {
    school.addTeacher(QStringLiteral("ens_1"));
    ServiceModel canteen = service(QStringLiteral("srv_a"), ServiceType::cantine, 12500, 30);
    canteen.registrationFee = 5000;
    canteen.supervisorId = QStringLiteral("ens_1");
    canteen.details = QStringLiteral("Déjeuner du lundi au vendredi");
    ServiceRepository(school.db()).saveService(canteen);
    school.addPupil(QStringLiteral("elv_1"), std::nullopt);
    school.subscribe(QStringLiteral("elv_1"), canteen.id, SubscriptionStatus::actif, 25);
    SubscriptionModel suspended = school.subscribe(QStringLiteral("elv_9"), canteen.id, SubscriptionStatus::suspendu);
    suspended.detail = QStringLiteral("sans porc");
    ServiceRepository(school.db()).saveSubscription(suspended);
    // A search left on the pupils screen narrows nothing here.
    open();
    container->notifier(studentSearchProvider).setState(QStringLiteral("zzz"));
    ServicesScreen* s = screen();
    ServiceCard* card = s->card(canteen.id);
    EXPECT_EQ(card->shownName(), card->nameText()) << "room enough: not cut";
    EXPECT_EQ(card->infoText(), QStringLiteral("12 500 FCFA/mois  ·  inscription 5 000 F  ·  Moussa Diallo ens_1"));
    EXPECT_FALSE(card->isExpanded());
    const QWidget* closedChips = card->findChild<QWidget*>(QStringLiteral("subscriberChips"));
    // A closed card either has not built its chip area yet or keeps it hidden.
    EXPECT_TRUE(!closedChips || !closedChips->isVisibleTo(card));
    click(card->findChild<QAbstractButton*>(QStringLiteral("expandButton")));
    EXPECT_TRUE(card->isExpanded());
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("serviceDetails"))->text(),
              QStringLiteral("Déjeuner du lundi au vendredi"));

    const auto chips = card->findChildren<Pill*>(QStringLiteral("subscriberChip"));
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0]->text(), QStringLiteral("Prénom elv_1 Nom elv_1 -25%"));
    EXPECT_EQ(chips[0]->partColour(1), theme::primary);
    EXPECT_EQ(chips[1]->text(), QStringLiteral("— sans porc")) << "a pupil not among the year's pupils";
    EXPECT_EQ(chips[1]->partColour(1), theme::muted);
    // The suspended row's chip gets the warning background, while the active one stays white.
    EXPECT_EQ(chips[1]->look().background, theme::warningBackground);
    EXPECT_EQ(chips[0]->look().background, QColor(Qt::white));
    // The director's chips can be closed; for a secretary they cannot, as the role test shows.
    EXPECT_TRUE(chips[0]->isClosable());
    EXPECT_EQ(subtitle(), QStringLiteral("Recette mensuelle attendue : 9 375 FCFA"));

    click(chips[0]->findChild<QWidget*>(QStringLiteral("pillClose")));
    settle();
    EXPECT_EQ(subscriptions(canteen.id).size(), 1u);
    EXPECT_EQ(chipTexts(card), QStringList{QStringLiteral("— sans porc")});
    EXPECT_EQ(card->shownPlaces(), QStringLiteral("1 / 30 places"));
    EXPECT_EQ(subtitle(), QStringLiteral("Recette mensuelle attendue : 0 FCFA"));
}

// A name four sentences long cannot fit the header, so it is cut with an ellipsis (U+2026) and a
// tooltip over the name gives it whole. The info line fits, so hovering it must not show the info
// text.
TEST_F(ServicesScreenTest, ACutNameOrLineShowsWholeInATooltip) {
    ServiceModel line = service(QStringLiteral("srv_long"), ServiceType::cantine, 10000, 0);
    line.name = QStringLiteral("Demi-pension du lundi au vendredi, petit déjeuner compris ").repeated(4).trimmed();
    ServiceRepository(school.db()).saveService(line);
    open();
    ServiceCard* card = screen()->card(line.id);
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->shownName(), line.name);
    EXPECT_TRUE(card->shownName().endsWith(QChar(0x2026)));
    // Sends a ToolTip help event straight to the card at a point inside it and reads what QToolTip
    // then shows.
    auto tipAt = [card](const QPoint& at) {
        QHelpEvent event(QEvent::ToolTip, at, card->mapToGlobal(at));
        QCoreApplication::sendEvent(card, &event);
        return QToolTip::text();
    };
    EXPECT_EQ(tipAt(card->nameArea().center()), line.name);
    EXPECT_NE(tipAt(card->infoArea().center()), card->infoText()) << "the line is whole: no tooltip";
}

// A click on the header toggles the tile, whether on the name or on the info line. A click inside
// the opened body leaves it open.
TEST_F(ServicesScreenTest, AClickOnTheHeaderOpensAndClosesTheTileAClickBelowDoesNot) {
    service(QStringLiteral("srv_a"), ServiceType::cantine, 10000, 5);
    open();
    ServiceCard* card = screen()->card(QStringLiteral("srv_a"));
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->nameArea().center());
    settle();
    EXPECT_TRUE(card->isExpanded());
    auto* body = card->findChild<QWidget*>(QStringLiteral("serviceBody"));
    ASSERT_NE(body, nullptr);
    QTest::mouseClick(body, Qt::LeftButton, {}, body->rect().center());
    settle();
    EXPECT_TRUE(card->isExpanded());
    QTest::mouseClick(card, Qt::LeftButton, {}, card->infoArea().center());
    settle();
    EXPECT_FALSE(card->isExpanded());
    EXPECT_FALSE(body->isVisible());
}

// A secretary sees the card and its subscribers but cannot create, subscribe, edit, delete or
// remove a chip. The empty state of another kind offers no action.
TEST_F(ServicesScreenTest, OnlyTheDirectorSeesWritingControls) {
    service(QStringLiteral("srv_a"), ServiceType::cantine, 10000, 5);
    school.subscribe(QStringLiteral("elv_1"), QStringLiteral("srv_a"));
    open(UserRole::secretaire);
    ServicesScreen* s = screen();
    EXPECT_EQ(find(QStringLiteral("newServiceButton")), nullptr);
    ServiceCard* card = s->card(QStringLiteral("srv_a"));
    EXPECT_EQ(card->findChild<QPushButton*>(QStringLiteral("subscribeButton")), nullptr);
    EXPECT_EQ(card->findChild<MenuButton*>(QStringLiteral("serviceMenu")), nullptr);
    click(card->findChild<QAbstractButton*>(QStringLiteral("expandButton")));
    EXPECT_FALSE(card->findChild<Pill*>(QStringLiteral("subscriberChip"))->isClosable());
    EXPECT_EQ(chipTexts(card).size(), 1);
    s->setKind(ServiceType::transport);
    settle();
    EXPECT_EQ(find<EmptyState>(QStringLiteral("servicesEmpty"))->action(), nullptr);
}

// Each kind's tab is clicked, and the empty state and the new-service button must use that kind's
// noun. The expected strings are the ones the screen builds.
TEST_F(ServicesScreenTest, EmptyStatesFollowOnePatternForEveryKind) {
    open();
    ServicesScreen* s = screen();
    const std::vector<std::tuple<ServiceType, QString, QString, QString>> kinds{
        {ServiceType::cantine, "Aucune formule enregistrée", "Créez vos formules avant d'y inscrire les élèves.",
         "formule"},
        {ServiceType::transport, "Aucune ligne enregistrée", "Créez vos lignes avant d'y inscrire les élèves.",
         "ligne"},
        {ServiceType::internat, "Aucune dortoir enregistrée", "Créez vos dortoirs avant d'y inscrire les élèves.",
         "dortoir"},
    };
    auto* tabs = find<KindTabs>(QStringLiteral("kindTabs"));
    for (const auto& [kind, title, text, noun] : kinds) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kind).center());
        settle();
        EXPECT_EQ(s->kind(), kind);
        auto* empty = find<EmptyState>(QStringLiteral("servicesEmpty"));
        EXPECT_EQ(empty->title(), title);
        EXPECT_EQ(empty->text(), text);
        ASSERT_NE(empty->action(), nullptr);
        EXPECT_EQ(empty->action()->text(), QStringLiteral("Créer une ") + noun);
        EXPECT_EQ(find<QPushButton>(QStringLiteral("newServiceButton"))->text(), QStringLiteral("Nouvelle ") + noun);
    }
    // The tabs are one Tab stop, at the chosen tab: the arrow keys, Home and End move the choice, Tab and Shift+Tab
    // leave them.
    tabs->window()->activateWindow();
    // The window must be active for the key clicks to reach the focused tabs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(tabs->window()));
    tabs->setFocus(Qt::TabFocusReason);
    // Focus enters at the chosen tab; internat is chosen because it was the last tab clicked in
    // the loop.
    EXPECT_EQ(tabs->focusedTab(), ServiceType::internat) << "the tab chosen last";
    QTest::keyClick(tabs, Qt::Key_Left);
    settle();
    EXPECT_EQ(s->kind(), ServiceType::transport);
    EXPECT_EQ(tabs->focusedTab(), ServiceType::transport);
    QTest::keyClick(tabs, Qt::Key_Home);
    settle();
    EXPECT_EQ(s->kind(), ServiceType::cantine);
    QTest::keyClick(tabs, Qt::Key_Left);
    settle();
    EXPECT_EQ(s->kind(), ServiceType::cantine) << "the choice stops at the ends";
    QTest::keyClick(tabs, Qt::Key_End);
    settle();
    EXPECT_EQ(s->kind(), ServiceType::internat);
    // Space on the chosen tab changes nothing.
    QTest::keyClick(tabs, Qt::Key_Space);
    settle();
    EXPECT_EQ(s->kind(), ServiceType::internat);
    QTest::keyClick(tabs, Qt::Key_Tab);
    EXPECT_FALSE(tabs->hasFocus()) << "Tab leaves the tabs at once";
    tabs->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tabs, Qt::Key_Backtab);
    EXPECT_FALSE(tabs->hasFocus()) << "Shift+Tab leaves the tabs at once";
}

// Creating from the empty state's action. A form without a name is refused with a message, and the
// typed name is stored trimmed with no description. The annual total shown is 5 000 + 9 × 10 000 =
// 95 000 FCFA. With capacity 1, one subscriber fills the card. Editing it to 5 gives "1 / 5", not
// full, a primary bar and subscribing open again.
TEST_F(ServicesScreenTest, CreatingAFormulaShowsItsCardAndEditingRaisesItsCapacity) {
    open();
    ServicesScreen* s = screen();
    click(find<EmptyState>(QStringLiteral("servicesEmpty"))->action());
    auto* form = dialog<ServiceFormDialog>(QStringLiteral("serviceFormDialog"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("Nouvelle formule"));
    auto* save = form->findChild<QPushButton*>(QStringLiteral("saveButton"));
    EXPECT_EQ(save->text(), QStringLiteral("Créer"));
    auto field = [&form](const char* name) { return form->findChild<InputField*>(QString::fromLatin1(name)); };
    EXPECT_EQ(field("monthlyField")->text(), QStringLiteral("0"));
    click(save);
    EXPECT_EQ(form->findChild<ErrorBox*>(QStringLiteral("serviceError"))->message(),
              QStringLiteral("Le nom est requis"));

    // Typed keys add to what a field holds, so the fields with a value already in them are cleared
    // before typing.
    testing::typeKeys(field("nameField")->lineEdit(), QStringLiteral("  Demi-pension  "));
    field("registrationField")->lineEdit()->clear();
    testing::typeKeys(field("registrationField")->lineEdit(), QStringLiteral("5000"));
    field("monthlyField")->lineEdit()->clear();
    testing::typeKeys(field("monthlyField")->lineEdit(), QStringLiteral("10000"));
    EXPECT_EQ(form->findChild<InfoStrip*>(QStringLiteral("annualTotal"))->text(),
              QStringLiteral("Total annuel par élève : 95 000 FCFA (inscription + 9 mensualités)."));
    field("capacityField")->lineEdit()->clear();
    testing::typeKeys(field("capacityField")->lineEdit(), QStringLiteral("1"));
    click(save);
    const auto stored = ServiceRepository(school.db()).getAll(kYear);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].id.startsWith(QStringLiteral("srv_")));
    EXPECT_EQ(stored[0].name, QStringLiteral("Demi-pension"));
    EXPECT_EQ(stored[0].description, std::nullopt);
    EXPECT_EQ(stored[0].registrationFee, 5000);
    EXPECT_EQ(stored[0].monthlyFee, 10000);
    EXPECT_TRUE(stored[0].isActive);
    ServiceCard* card = s->card(stored[0].id);
    ASSERT_NE(card, nullptr);

    // The subscription is written behind the screen's back. Invalidating this service's
    // subscriptions provider makes the card reload it, and with 1 of 1 place taken, subscribing
    // closes.
    school.subscribe(QStringLiteral("elv_1"), stored[0].id);
    container->invalidate(serviceSubscriptionsProvider(stored[0].id));
    settle();
    EXPECT_FALSE(card->findChild<QPushButton*>(QStringLiteral("subscribeButton"))->isEnabled());

    // "Modifier" from the card's menu: 5 places.
    card->findChild<QAction*>(QStringLiteral("editAction"))->trigger();
    settle();
    form = dialog<ServiceFormDialog>(QStringLiteral("serviceFormDialog"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("Modifier la formule"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("saveButton"))->text(), QStringLiteral("Enregistrer"));
    field("capacityField")->lineEdit()->clear();
    testing::typeKeys(field("capacityField")->lineEdit(), QStringLiteral("5"));
    click(form->findChild<QPushButton*>(QStringLiteral("saveButton")));
    EXPECT_EQ(card->shownPlaces(), QStringLiteral("1 / 5 places"));
    EXPECT_FALSE(card->showsFullBadge());
    EXPECT_EQ(card->barColour(), theme::primary);
    EXPECT_TRUE(card->findChild<QPushButton*>(QStringLiteral("subscribeButton"))->isEnabled());
}

// Dropping the services table makes the save fail. The dialog stays open with an error starting
// "Erreur : ", its buttons usable again and the typed name kept.
TEST_F(ServicesScreenTest, AFailedWriteOfTheServiceFormSaysErreurAndKeepsItsFields) {
    open();
    screen();
    click(find<QPushButton>(QStringLiteral("newServiceButton")));
    auto* form = dialog<ServiceFormDialog>(QStringLiteral("serviceFormDialog"));
    ASSERT_NE(form, nullptr);
    auto* name = form->findChild<InputField*>(QStringLiteral("nameField"));
    testing::typeKeys(name->lineEdit(), QStringLiteral("Demi-pension"));
    school.db().customStatement(QStringLiteral("DROP TABLE services_table"));
    auto* save = form->findChild<BusyButton*>(QStringLiteral("saveButton"));
    click(save);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->findChild<ErrorBox*>(QStringLiteral("serviceError"))
                    ->message()
                    .value_or(QString())
                    .startsWith(QStringLiteral("Erreur : ")));
    EXPECT_FALSE(save->isBusy());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("cancelButton"))->isEnabled());
    EXPECT_EQ(name->text(), QStringLiteral("Demi-pension"));
}

// The supervisor is deactivated after being set, so the form's list offers only the active
// teacher. The combo shows its placeholder with no current choice, and saving without a new choice
// keeps the old supervisor's id.
TEST_F(ServicesScreenTest, EditingKeepsASupervisorWhoLeftUnlessAnotherIsChosen) {
    TeacherModel gone = school.addTeacher(QStringLiteral("ens_gone"));
    school.addTeacher(QStringLiteral("ens_here"));
    ServiceModel line = service(QStringLiteral("srv_l"), ServiceType::transport, 8000, 20);
    line.supervisorId = gone.id;
    ServiceRepository(school.db()).saveService(line);
    TeacherRepository(school.db()).deactivate(gone.id);
    open();
    ServicesScreen* s = screen();
    s->setKind(ServiceType::transport);
    settle();
    s->card(line.id)->findChild<QAction*>(QStringLiteral("editAction"))->trigger();
    settle();
    auto* form = dialog<ServiceFormDialog>(QStringLiteral("serviceFormDialog"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("Modifier la ligne"));
    auto* supervisor = form->findChild<ChoiceCombo*>(QStringLiteral("supervisorCombo"));
    EXPECT_EQ(supervisor->currentText(), QString()) << "the hint shows";
    EXPECT_EQ(supervisor->placeholderText(), QStringLiteral("Non désigné"));
    // Item 1 is the remaining teacher, named together with their role.
    EXPECT_EQ(supervisor->itemText(1), QStringLiteral("Moussa Diallo ens_here — Enseignant"));
    click(form->findChild<QPushButton*>(QStringLiteral("saveButton")));
    EXPECT_EQ(ServiceRepository(school.db()).getById(line.id)->supervisorId, gone.id);
}

// A service with any past subscription, here an ended one, is only deactivated and stays in the
// repository, while one without is deleted. Both cards leave the screen either way.
TEST_F(ServicesScreenTest, DeletingRemovesOrOnlyDeactivatesAServiceWithHistory) {
    service(QStringLiteral("srv_new"), ServiceType::cantine, 10000, 0);
    service(QStringLiteral("srv_old"), ServiceType::cantine, 10000, 0);
    school.subscribe(QStringLiteral("elv_1"), QStringLiteral("srv_old"), SubscriptionStatus::termine);
    open();
    ServicesScreen* s = screen();
    for (const auto& [id, message] :
         {std::pair{QStringLiteral("srv_old"), QStringLiteral("Désactivé : des élèves y étaient inscrits")},
          std::pair{QStringLiteral("srv_new"), QStringLiteral("Supprimé")}}) {
        s->card(id)->findChild<QAction*>(QStringLiteral("deleteAction"))->trigger();
        settle();
        auto* confirm = dialog<ConfirmDialog>(QStringLiteral("confirmDialog"));
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->title(), QStringLiteral("Supprimer Service ") + id);
        click(confirm->confirmButton());
        EXPECT_EQ(testing::messageBarText(&window()), message);
        // The bar is dismissed so the next pass reads its own message.
        MessageBarHost::find(&window())->dismissCurrent();
        settle();
        EXPECT_EQ(s->card(id), nullptr);
    }
    EXPECT_TRUE(ServiceRepository(school.db()).getById(QStringLiteral("srv_old")).has_value());
    EXPECT_FALSE(ServiceRepository(school.db()).getById(QStringLiteral("srv_new")).has_value());
}

// A long canteen opened and scrolled to its end with the wheel shows its last subscriber at the bottom of the page,
// at the window's own size and at the school computer's.
TEST_F(ServicesScreenTest, TheEndOfAnOpenedCardShowsItsLastSubscriber) {
    // 300 subscribers with ids elv_000 to elv_299 make the opened card much taller than the page.
    service(QStringLiteral("srv_a"), ServiceType::cantine, 15000, 0);
    for (int i = 0; i < 300; ++i) {
        const QString id = QStringLiteral("elv_%1").arg(i, 3, 10, QLatin1Char('0'));
        school.addPupil(id, std::nullopt);
        school.subscribe(id, QStringLiteral("srv_a"));
    }
    open();
    // For each size the window is resized first, then a fresh screen is built, so its layout is
    // made at that size.
    for (const QSize size : {QSize(1280, 720), QSize(1366, 768)}) {
        window().resize(size);
        ServicesScreen* s = screen();
        ServiceCard* card = s->card(QStringLiteral("srv_a"));
        ASSERT_NE(card, nullptr);
        click(card->findChild<QAbstractButton*>(QStringLiteral("expandButton")));
        const QList<Pill*> chips = card->findChildren<Pill*>(QStringLiteral("subscriberChip"));
        ASSERT_EQ(chips.size(), 300);
        QScrollArea* page = s->findChild<QScrollArea*>(QStringLiteral("pageBody"));
        ASSERT_NE(page, nullptr);
        QWidget* view = page->viewport();
        // Each wheel event is one notch down (-120). The loop stops at the scroll bar's maximum or
        // after 400 notches, so a page that never reaches its end fails the checks below instead
        // of hanging.
        for (int turn = 0; turn < 400 && page->verticalScrollBar()->value() < page->verticalScrollBar()->maximum();
             ++turn) {
            QWheelEvent wheel(QPointF(view->rect().center()), view->mapToGlobal(QPointF(view->rect().center())),
                              QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &wheel);
        }
        settle();
        // The last chip lies whole in the view, no further from its bottom than the card and page margins.
        const QRect last(chips.last()->mapTo(view, QPoint(0, 0)), chips.last()->size());
        EXPECT_TRUE(view->rect().contains(last)) << size.width();
        // Three chip heights bound the space the card and page margins may leave below the last
        // chip.
        EXPECT_LT(view->height() - last.bottom(), 3 * last.height()) << size.width();
    }
}

}  // namespace
}  // namespace tav
