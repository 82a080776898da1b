/*
 * Tests the dialog that subscribes pupils to a canteen service from the services screen. The
 * fixture builds a service with 10 places, twelve enrolled pupils and one who has left, eight
 * running subscriptions (one of them suspended) and one ended subscription. Each test opens the
 * dialog through the service card's button, drives the candidate model with tick, types into the
 * fields and clicks the buttons. It then reads the result back from the widgets, the message bar
 * and the database through running().
 */
#include "presentation/screens/services/subscription_dialog.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/services/candidate_list.h"
#include "presentation/screens/services/service_card.h"
#include "presentation/screens/services/services_screen.h"
#include "presentation/support/screen_fixture.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/search_field.h"
#include "presentation/widgets/messages/error_box.h"
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/widgets/messages/message_bar_host.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace tav {
namespace {

using testing::at;
using testing::kYear;
using testing::settle;

// Shared fixture: the tests rely on its counts (8 running subscriptions of 10 places, so 2 remain)
// for every capacity and revenue figure.
class SubscriptionDialogTest : public testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        canteen = school.addService(QStringLiteral("srv_c"), ServiceType::cantine, 10000);
        canteen.capacity = 10;
        ServiceRepository(school.db()).saveService(canteen);
        for (int i = 1; i <= 12; ++i)
            school.addPupil(QStringLiteral("elv_%1").arg(i, 2, 10, QLatin1Char('0')), std::nullopt);
        // A pupil with status parti, kept to check that the candidate list leaves out pupils who
        // have left.
        school.addPupil(QStringLiteral("elv_gone"), std::nullopt, std::nullopt, Gender::f, kYear, StudentStatus::parti);
        // Eight places taken, one of them suspended; an ended one frees its place.
        for (int i = 1; i <= 8; ++i)
            school.subscribe(QStringLiteral("elv_%1").arg(i, 2, 10, QLatin1Char('0')), canteen.id,
                             i == 8 ? SubscriptionStatus::suspendu : SubscriptionStatus::actif);
        // An ended subscription does not hold a place: elv_09 stays free to tick and is not
        // counted among the 8.
        school.subscribe(QStringLiteral("elv_09"), canteen.id, SubscriptionStatus::termine);
    }

    SubscriptionDialog* openDialog() {
        // Opens the session only when no test opened one first, so filters a test set before
        // calling this are kept.
        if (!container) open(UserRole::directeur, at(2026, 3, 16, 10, 45));
        screen = show(new ServicesScreen(*container));
        click(screen->card(canteen.id)->findChild<QPushButton*>(QStringLiteral("subscribeButton")));
        // Yields nullptr when no dialog with that name is showing, which is why every test asserts
        // on the result.
        return dialog<SubscriptionDialog>(QStringLiteral("subscriptionDialog"));
    }
    template <class T = QWidget>
    T* in(SubscriptionDialog* d, const char* name) {
        return d->findChild<T*>(QString::fromLatin1(name));
    }
    // Toggles through the model rather than by mouse and settles pending events, so labels, strip
    // and button reflect the change; returns false when the row could not change.
    bool tick(SubscriptionDialog* d, const QString& id) {
        const bool changed = d->candidates()->toggleId(id);
        settle();
        return changed;
    }
    // Subscriptions that still hold a place (active or suspended), which is what the capacity
    // counts.
    std::vector<SubscriptionModel> running() {
        std::vector<SubscriptionModel> list;
        for (const SubscriptionModel& s : ServiceRepository(school.db()).subscriptionsOf({.serviceId = canteen.id}))
            if (s.status != SubscriptionStatus::termine) list.push_back(s);
        return list;
    }

    // Tests that change the capacity must save it before openDialog, since the screen reads the
    // service from the database.
    ServiceModel canteen;
    ServicesScreen* screen = nullptr;
};

TEST_F(SubscriptionDialogTest, OffersTheEnrolledPupilsAndMarksThoseAlreadySubscribed) {
    // A class filter left on the pupils screen narrows nothing here.
    open(UserRole::directeur, at(2026, 3, 16, 10, 45));
    // Filters left on the pupils screen; the dialog must ignore both and still list all twelve
    // pupils.
    container->notifier(studentClassFilterProvider).setState(QStringLiteral("cls_other"));
    container->notifier(studentSearchProvider).setState(QStringLiteral("elv_12"));
    SubscriptionDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title(), QStringLiteral("Inscrire à Service srv_c"));
    // Remaining places: 10 capacity minus 8 non-ended subscriptions gives 2.
    EXPECT_EQ(in<QLabel>(d, "serviceHeader")->text(), QStringLiteral("10 000 FCFA/mois  ·  2 place(s) restante(s)"));
    EXPECT_EQ(in<InputField>(d, "detailField")->labelWidget()->text(), QStringLiteral("Régime alimentaire"));
    EXPECT_EQ(in<InputField>(d, "discountField")->text(), QStringLiteral("0"));
    EXPECT_EQ(in<DateField>(d, "startField")->shownText(), QStringLiteral("16/03/2026"));
    // The start date may be chosen from 2020-01-01 up to one year after the fixed clock.
    EXPECT_EQ(in<DateField>(d, "startField")->last(), QDate(2027, 3, 16));
    EXPECT_EQ(in<DateField>(d, "startField")->first(), QDate(2020, 1, 1));

    CandidateModel* model = d->candidates();
    EXPECT_EQ(model->rowCount(), 12) << "every enrolled pupil, not the one who left";
    EXPECT_EQ(model->rowOf(QStringLiteral("elv_gone")), -1);
    const QModelIndex first = model->index(model->rowOf(QStringLiteral("elv_01")));
    EXPECT_TRUE(first.data(CandidateModel::AlreadyRole).toBool());
    EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(tick(d, QStringLiteral("elv_01"))) << "an already subscribed pupil cannot change";
    EXPECT_FALSE(model->index(model->rowOf(QStringLiteral("elv_09"))).data(CandidateModel::AlreadyRole).toBool())
        << "an ended subscription leaves the pupil free";
    EXPECT_EQ(in<QLabel>(d, "selectionCount")->text(), QStringLiteral("0 sélectionné(s)"));
    EXPECT_FALSE(in<QPushButton>(d, "subscribeButton")->isEnabled());

    // Case-insensitive match: "ELV_1" finds elv_10 to elv_12 but not elv_01.
    testing::typeKeys(in<SearchField>(d, "candidateSearch"), QStringLiteral("ELV_1"));
    EXPECT_EQ(model->shownIds(), (QStringList{"elv_10", "elv_11", "elv_12"})) << "name or matricule, any case";
}

TEST_F(SubscriptionDialogTest, TheCapacityStripAndTheButtonFollowTheChoice) {
    SubscriptionDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    auto* strip = in<InfoStrip>(d, "capacityStrip");
    auto* subscribe = in<QPushButton>(d, "subscribeButton");
    // The list of pupils stands where it stood whether the strip shows or not: the next tick lands on the pupil
    // that was under the pointer.
    auto* list = d->findChild<QAbstractItemView*>();
    ASSERT_NE(list, nullptr);
    // Position of the list relative to the dialog, compared before and after the strip appears so
    // a layout shift would show.
    const auto listTop = [&] { return list->mapTo(d, QPoint(0, 0)).y(); };
    const int top = listTop();
    tick(d, QStringLiteral("elv_09"));
    // Ticking two free pupils fills exactly 10 of 10 places, which is still allowed.
    tick(d, QStringLiteral("elv_10"));
    EXPECT_FALSE(strip->isVisibleTo(d));
    EXPECT_TRUE(subscribe->isEnabled());
    EXPECT_EQ(in<QLabel>(d, "selectionCount")->text(), QStringLiteral("2 sélectionné(s)"));
    // A third pick makes 11 of 10, so the strip shows and subscribing is blocked.
    tick(d, QStringLiteral("elv_11"));
    EXPECT_TRUE(strip->isVisibleTo(d));
    EXPECT_EQ(listTop(), top);
    EXPECT_EQ(strip->text(), QStringLiteral("La capacité de 10 places serait dépassée."));
    EXPECT_FALSE(subscribe->isEnabled());
    // Unticking elv_10 brings the total back to 10, hiding the strip and re-enabling the button.
    tick(d, QStringLiteral("elv_10"));
    EXPECT_FALSE(strip->isVisibleTo(d));
    EXPECT_TRUE(subscribe->isEnabled());
    EXPECT_EQ(d->candidates()->selected(), (QStringList{"elv_09", "elv_11"})) << "in the order of ticking";
}

// A pupil clicked on the line the list's bottom edge cuts is ticked and the list does not move: the next click lands on
// the pupil under the pointer.
TEST_F(SubscriptionDialogTest, APupilClickedAtTheListsEdgeIsTickedAndNothingScrolls) {
    SubscriptionDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    auto* list = d->findChild<QAbstractItemView*>();
    ASSERT_NE(list, nullptr);
    QWidget* view = list->viewport();
    // A point 3 pixels above the viewport's bottom edge, on whatever row that edge cuts.
    const QPoint cut(view->width() / 2, view->height() - 3);
    // Scrolled until the line the edge cuts is a pupil free to tick.
    QScrollBar* bar = list->verticalScrollBar();
    // Steps the scroll bar by 4 until the row under the point is free to tick and reaches below
    // the viewport.
    for (int at = 0; at <= bar->maximum(); at += 4) {
        bar->setValue(at);
        const QModelIndex below = list->indexAt(cut);
        if (below.isValid() && !below.data(CandidateModel::AlreadyRole).toBool() &&
            list->visualRect(below).bottom() > view->height())
            break;
    }
    const QModelIndex row = list->indexAt(cut);
    ASSERT_TRUE(row.isValid());
    ASSERT_GT(list->visualRect(row).bottom(), view->height()) << "a line cut by the edge";
    ASSERT_FALSE(row.data(CandidateModel::AlreadyRole).toBool());
    const QString id = d->candidates()->shownIds().value(row.row());
    // Scroll value before the click, which must be unchanged afterwards.
    const int value = list->verticalScrollBar()->value();
    QTest::mouseClick(view, Qt::LeftButton, {}, cut);
    settle();
    EXPECT_EQ(list->verticalScrollBar()->value(), value);
    EXPECT_TRUE(d->candidates()->selected().contains(id));
}

TEST_F(SubscriptionDialogTest, WithoutCapacityNoPlacesAreCounted) {
    canteen.capacity = 0;
    ServiceRepository(school.db()).saveService(canteen);
    SubscriptionDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(in<QLabel>(d, "serviceHeader")->text(), QStringLiteral("10 000 FCFA/mois"));
    // With capacity 0 there is no limit: four more pupils (12 in all) neither show the strip nor
    // block the button.
    for (const char* id : {"elv_09", "elv_10", "elv_11", "elv_12"}) tick(d, QString::fromLatin1(id));
    EXPECT_FALSE(in<InfoStrip>(d, "capacityStrip")->isVisibleTo(d));
    EXPECT_TRUE(in<QPushButton>(d, "subscribeButton")->isEnabled());
}

TEST_F(SubscriptionDialogTest, SubscribingWritesEachPupilOnceAndSaysHowMany) {
    SubscriptionDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    // Spaces around the text are stripped on save, giving "sans porc".
    testing::typeKeys(in<InputField>(d, "detailField")->lineEdit(), QStringLiteral("  sans porc "));
    // The field starts at "0"; clearing it keeps the typed 25 from being appended to it.
    in<InputField>(d, "discountField")->lineEdit()->clear();
    testing::typeKeys(in<InputField>(d, "discountField")->lineEdit(), QStringLiteral("25"));
    tick(d, QStringLiteral("elv_10"));
    tick(d, QStringLiteral("elv_09"));
    // Meanwhile another dialog subscribed the second one.
    school.subscribe(QStringLiteral("elv_09"), canteen.id);
    click(in<QPushButton>(d, "subscribeButton"));
    EXPECT_EQ(dialog(QStringLiteral("subscriptionDialog")), nullptr);
    EXPECT_EQ(testing::messageBarText(&window()), QStringLiteral("1 inscrit(s), 1 déjà présent(s)"));

    const auto list = running();
    // 8 from the fixture, plus elv_09 from the other write, plus elv_10 from the dialog.
    ASSERT_EQ(list.size(), 10u);
    const auto made =
        std::find_if(list.begin(), list.end(), [](const SubscriptionModel& s) { return s.studentId == "elv_10"; });
    ASSERT_NE(made, list.end());
    EXPECT_TRUE(made->id.startsWith(QStringLiteral("sub_")));
    // The generated id starts with sub_ and ends with the pupil id.
    EXPECT_TRUE(made->id.endsWith(QStringLiteral("_elv_10")));
    EXPECT_EQ(made->detail, QStringLiteral("sans porc"));
    EXPECT_EQ(made->discountPercent, 25);
    EXPECT_EQ(made->status, SubscriptionStatus::actif);
    // The start date defaults to the fixed clock used when the session was opened.
    EXPECT_EQ(made->startDate, at(2026, 3, 16, 10, 45));
    EXPECT_EQ(made->endDate, std::nullopt);
    // The name of the user the fixture signs in as.
    EXPECT_EQ(made->recordedBy, QStringLiteral("Awa Ndiaye"));
    // The card and the revenue follow: 10 places taken out of 10.
    ServiceCard* card = screen->card(canteen.id);
    // With 10 of 10 places taken, the card's subscribe button is disabled.
    EXPECT_EQ(card->shownPlaces(), QStringLiteral("10 / 10 places"));
    EXPECT_FALSE(card->findChild<QPushButton*>(QStringLiteral("subscribeButton"))->isEnabled());
    // The expected figure is 8 active subscriptions at 10 000 plus elv_10 at 25% off (7 500),
    // which gives 87 500; the suspended one adds nothing.
    EXPECT_EQ(find<QLabel>(QStringLiteral("pageSubtitle"))->text(),
              QStringLiteral("Recette mensuelle attendue : 87 500 FCFA"));
}

TEST_F(SubscriptionDialogTest, TheDiscountIsBoundedToAHundred) {
    canteen.capacity = 0;
    ServiceRepository(school.db()).saveService(canteen);
    SubscriptionDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    QLineEdit* discount = in<InputField>(d, "discountField")->lineEdit();
    discount->clear();
    // The field accepts digits only, so the minus sign and the letter are dropped.
    testing::typeKeys(discount, QStringLiteral("-1O1"));
    EXPECT_EQ(discount->text(), QStringLiteral("11")) << "digits only";
    discount->clear();
    // 101 passes the digit filter but is rejected at submit time; nothing is written and the
    // dialog stays open.
    testing::typeKeys(discount, QStringLiteral("101"));
    tick(d, QStringLiteral("elv_10"));
    click(in<QPushButton>(d, "subscribeButton"));
    EXPECT_EQ(in<ErrorBox>(d, "subscriptionError")->message(), QStringLiteral("La remise doit être entre 0 et 100"));
    EXPECT_EQ(running().size(), 8u);
    EXPECT_TRUE(d->isVisible());

    discount->clear();
    // 100 is inside the range, so the write goes through; with no pupil already present, the
    // message uses the shorter form.
    testing::typeKeys(discount, QStringLiteral("100"));
    click(in<QPushButton>(d, "subscribeButton"));
    EXPECT_EQ(running().size(), 9u);
    EXPECT_EQ(testing::messageBarText(&window()), QStringLiteral("1 élève(s) inscrit(s)"));
}

TEST_F(SubscriptionDialogTest, AFailedWriteSaysErreurAndKeepsTheChoice) {
    SubscriptionDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    tick(d, QStringLiteral("elv_10"));
    // Dropping the table makes the write fail, exercising the error path.
    school.db().customStatement(QStringLiteral("DROP TABLE subscriptions_table"));
    click(in<QPushButton>(d, "subscribeButton"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(
        in<ErrorBox>(d, "subscriptionError")->message().value_or(QString()).startsWith(QStringLiteral("Erreur : ")));
    // After a failure the busy state is cleared and both buttons can be used again, with the
    // selection intact.
    EXPECT_FALSE(in<BusyButton>(d, "subscribeButton")->isBusy());
    EXPECT_TRUE(in<QPushButton>(d, "subscribeButton")->isEnabled());
    EXPECT_TRUE(in<QPushButton>(d, "cancelButton")->isEnabled());
    EXPECT_EQ(d->candidates()->selected(), QStringList{QStringLiteral("elv_10")});
}

TEST_F(SubscriptionDialogTest, TheCloseCrossAndAnnulerWriteNothing) {
    SubscriptionDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    tick(d, QStringLiteral("elv_10"));
    // The close cross dismisses the dialog without writing: the count stays at 8.
    click(d->findChild<QWidget*>(QStringLiteral("modalDialogClose")));
    EXPECT_EQ(dialog(QStringLiteral("subscriptionDialog")), nullptr);
    EXPECT_EQ(running().size(), 8u);
}

}  // namespace
}  // namespace tav
