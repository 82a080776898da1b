/*
 * Tests the payment reminder dialog and the grouping it is built on. FamilyInArrears::gather is
 * checked first on hand-made pupils and balances. Pupils group under their first guardian, or
 * stand alone under their own id, and families sort by what they owe before a minimum narrows
 * them. The RelanceDialog tests build one class of owing pupils and open the dialog. They wait for
 * its body pane to leave Loading, then read the cards through FamilyListModel roles, the header
 * labels and the links recorded by the fixture. A held-balances fixture lets one test open the
 * dialog before any balance exists, then feed the balances or make them fail.
 */
#include "presentation/screens/payments/relance_dialog.h"

#include "presentation/providers/balance_providers.h"
#include "presentation/screens/payments/family_list.h"
#include "presentation/screens/payments/payments_fixture.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/state_pane.h"
#include "support/waits.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace tav {
namespace {

using testing::messageBarText;
using testing::PaymentsTest;
using testing::settle;

// Pupil fixtures for the grouping: balances given by hand.
StudentModel pupil(const QString& id, const std::optional<QString>& parentId,
                   StudentStatus status = StudentStatus::inscrit) {
    // Every pupil is put in cls_a and gets a matricule built from its id, so e1 becomes ELV-e1.
    // The status defaults to inscrit.
    return StudentModel{.id = id,
                        .matricule = QStringLiteral("ELV-") + id,
                        .firstName = QStringLiteral("Prénom"),
                        .lastName = id,
                        .classId = QStringLiteral("cls_a"),
                        .parentId = parentId,
                        .status = status};
}

// The whole amount goes on registrationDue and every other field keeps its default, so the one
// number given is what the family totals add up: owing(40000) counts as 40 000.
StudentBalance owing(qint64 remaining) {
    return StudentBalance{.registrationDue = remaining};
}

TEST(FamilyInArrearsTest, GroupsByFirstGuardianAndSortsByWhatIsOwed) {
    const std::vector<ParentModel> parents{{.id = QStringLiteral("par_1"), .lastName = QStringLiteral("Diop")},
                                           {.id = QStringLiteral("par_2"), .lastName = QStringLiteral("Sow")}};
    const std::vector<ClassModel> classes{{.id = QStringLiteral("cls_a"), .name = QStringLiteral("CM2 A")}};
    StudentModel secondOnly = pupil(QStringLiteral("e6"), std::nullopt);
    secondOnly.parent2Id = QStringLiteral("par_1");  // only the first guardian groups
    // e8's class is not in classes and e8 has no entry in remaining, so the callback gives it no
    // balance and it joins no family. par_2 still totals e2's 70 000 alone.
    StudentModel classless = pupil(QStringLiteral("e8"), QStringLiteral("par_2"));
    classless.classId = QStringLiteral("cls_gone");
    const std::vector<StudentModel> pupils{
        pupil(QStringLiteral("e1"), QStringLiteral("par_1")),                        // 40 000
        pupil(QStringLiteral("e2"), QStringLiteral("par_2")),                        // 70 000
        pupil(QStringLiteral("e3"), QStringLiteral("par_1")),                        // 15 000
        pupil(QStringLiteral("e4"), QStringLiteral("par_404")),                      // guardian unknown: alone
        pupil(QStringLiteral("e5"), QStringLiteral("par_1"), StudentStatus::parti),  // left: never listed
        secondOnly,                                                                  // 10 000, alone
        pupil(QStringLiteral("e7"), QStringLiteral("par_2")),                        // settled: not listed
        classless,                                                                   // no balance
    };
    // Summed by guardian: par_1 gets e1 + e3 = 55 000, par_2 gets e2 + e7 = 70 000 + 0, e4 stands
    // alone at 55 000 and e6 at 10 000. e5 has left and e8 has no entry, which gives four
    // families.
    const QHash<QString, qint64> remaining{{"e1", 40000}, {"e2", 70000}, {"e3", 15000}, {"e4", 55000},
                                           {"e5", 90000}, {"e6", 10000}, {"e7", 0}};
    // The callback is asked for each pupil's balance. Returning nullopt, as for e8, means no
    // balance is known for that pupil.
    const auto families = FamilyInArrears::gather(pupils, parents, classes, [&](const StudentModel& s) {
        return remaining.contains(s.id) ? std::optional(owing(remaining.value(s.id))) : std::nullopt;
    });

    ASSERT_EQ(families.size(), 4u);
    // Diop (55 000) and the unknown guardian (55 000) tie; the tie keeps the order in which they were met.
    EXPECT_EQ(families[0].key(), QStringLiteral("par_2"));
    EXPECT_EQ(families[0].remainingTotal(), 70000);
    EXPECT_EQ(families[1].key(), QStringLiteral("par_1"));
    EXPECT_EQ(families[1].remainingTotal(), 55000);
    ASSERT_EQ(families[1].pupils.size(), 2u);
    EXPECT_EQ(families[1].pupils[0].id, QStringLiteral("e1"));
    EXPECT_EQ(families[1].pupils[1].id, QStringLiteral("e3"));
    EXPECT_EQ(families[1].classNames[0], QStringLiteral("CM2 A"));
    // With no stored guardian the family is keyed by the pupil's own id and has no phone number.
    EXPECT_EQ(families[2].key(), QStringLiteral("e4"));
    EXPECT_FALSE(families[2].guardian);
    EXPECT_FALSE(families[2].hasNumber());
    EXPECT_EQ(families[3].key(), QStringLiteral("e6"));
    EXPECT_FALSE(families[3].guardian);

    // The minimum keeps a family owing exactly that much, not one owing a franc less.
    const auto atFifty = FamilyInArrears::atLeast(families, 55000);
    EXPECT_EQ(atFifty.size(), 3u);
    EXPECT_EQ(FamilyInArrears::atLeast(families, 55001).size(), 1u);
}

// Builds one class, two stored guardians and five pupils on top of PaymentsTest, signed in as
// secretaire. The links.opened and lastMessage() used below come from PaymentsTest and hold what
// the dialog tried to open.
class RelanceDialogTest : public PaymentsTest {
protected:
    void SetUp() override {
        // Runs before the pupils below are added. The tests count exactly the families built here.
        seededPupilsLeave();
        addClass(QStringLiteral("cls_a"), QStringLiteral("CM2 A"), 10000, 0);
        addParent(QStringLiteral("par_diop"), QStringLiteral("Diop"));
        addParent(QStringLiteral("par_sow"), QStringLiteral("Sow"), QStringLiteral("77 12"));  // too short
        // Diop's two children owe 40 000 and 15 000; Sow's one child 49 999; a pupil whose guardian is not
        // stored owes 90 000.
        addPupil(QStringLiteral("elv_001"), QStringLiteral("Awa"), QStringLiteral("Diop"), QStringLiteral("cls_a"),
                 QStringLiteral("par_diop"));
        // Each pupil here owes 90 000 in all, as the amounts in the comment above show. 90 000 −
        // 50 000 leaves Awa 40 000, 90 000 − 75 000 leaves Moussa 15 000, 90 000 − 40 001 leaves
        // Fatou 49 999, and Ibrahima, paying nothing, owes the full 90 000.
        pay(QStringLiteral("elv_001"), PaymentType::mensualite, 50000, 10);
        addPupil(QStringLiteral("elv_002"), QStringLiteral("Moussa"), QStringLiteral("Diop"), QStringLiteral("cls_a"),
                 QStringLiteral("par_diop"));
        pay(QStringLiteral("elv_002"), PaymentType::mensualite, 75000, 10);
        addPupil(QStringLiteral("elv_003"), QStringLiteral("Fatou"), QStringLiteral("Sow"), QStringLiteral("cls_a"),
                 QStringLiteral("par_sow"));
        pay(QStringLiteral("elv_003"), PaymentType::mensualite, 40001, 10);
        addPupil(QStringLiteral("elv_004"), QStringLiteral("Ibrahima"), QStringLiteral("Ndiaye"),
                 QStringLiteral("cls_a"), QStringLiteral("par_404"));
        // Khady has the status parti, so although her guardian is par_diop she is not counted and
        // the Diop family keeps two children.
        addPupil(QStringLiteral("elv_005"), QStringLiteral("Khady"), QStringLiteral("Ba"), QStringLiteral("cls_a"),
                 QStringLiteral("par_diop"), 0, StudentStatus::parti);
        reload();
        school.signIn(QStringLiteral("secretaire"));
        school.show(new QWidget);
    }

    // The families are gathered on a worker: waits for them, or for what keeps them from being read, unless told
    // not to.
    RelanceDialog* open(bool waitForFamilies = true) {
        // The dialog opens over the central widget with a callback that ignores its result.
        // settle() then lets the opening run before anything is read.
        auto* dialog = new RelanceDialog(*school.container, school.window.centralWidget());
        dialog->openFor(school.window.centralWidget(), [](const DialogResult&) {});
        settle();
        if (waitForFamilies) waitForBody(dialog);
        return dialog;
    }
    // Polls until the body pane leaves Loading, failing the test if kWaitMs passes first. It then
    // settles so the state the pane switched to is laid out.
    static void waitForBody(RelanceDialog* dialog) {
        auto* body = dialog->findChild<StatePane*>(QStringLiteral("relanceBody"));
        QTRY_VERIFY_WITH_TIMEOUT(body->state() != StatePane::State::Loading, tav::testing::kWaitMs);
        settle();
    }
    // A header value may sit in a Pill or a QLabel with that object name. The Pill is looked for
    // first, and an empty string means neither exists.
    static QString text(QWidget* parent, const char* name) {
        if (auto* pill = parent->findChild<Pill*>(QString::fromLatin1(name))) return pill->text();
        auto* label = parent->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
    static QModelIndex card(RelanceDialog* dialog, int row) {
        auto* list = dialog->findChild<FamilyListView*>(QStringLiteral("familyList"));
        return list->model()->index(row, 0);
    }
    // The send button is only a rect reported by the list, so the click goes to the viewport at
    // its centre. A row with no number has an empty rect, which fails the assertion instead of
    // clicking nothing.
    static void clickSend(RelanceDialog* dialog, int row) {
        auto* list = dialog->findChild<FamilyListView*>(QStringLiteral("familyList"));
        const QRect button = list->buttonRect(row);
        ASSERT_FALSE(button.isEmpty()) << "row " << row;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
        settle();
    }
};

TEST_F(RelanceDialogTest, FamiliesLargestDebtFirstWithTheirCards) {
    RelanceDialog* dialog = open();
    ASSERT_FALSE(dialog->isLoading());
    // Three families in order of debt: the pupil with no stored guardian (90 000), Diop (40 000 +
    // 15 000 = 55 000) and Sow (49 999).
    ASSERT_EQ(dialog->shownFamilies().size(), 3u);
    EXPECT_EQ(text(dialog, "familyCount"), QStringLiteral("3 familles"));
    // The amount due is the sum of the three families: 90 000 + 55 000 + 49 999 = 194 999.
    EXPECT_EQ(text(dialog, "amountDue"), QStringLiteral("194 999 FCFA à recouvrer"));
    EXPECT_EQ(text(dialog, "sentCount"), QStringLiteral("0 relance(s) envoyée(s)"));

    const QModelIndex alone = card(dialog, 0);  // 90 000, guardian not stored
    EXPECT_EQ(alone.data().toString(), QStringLiteral("Tuteur non renseigné"));
    EXPECT_EQ(alone.data(FamilyListModel::AmountRole).toString(), QStringLiteral("90 000 F"));
    EXPECT_FALSE(alone.data(FamilyListModel::HasNumberRole).toBool());
    EXPECT_TRUE(alone.data(FamilyListModel::PhoneRole).toString().isEmpty());

    const QModelIndex diop = card(dialog, 1);
    EXPECT_EQ(diop.data().toString(), QStringLiteral("Aïssatou Diop"));
    EXPECT_EQ(diop.data(FamilyListModel::AmountRole).toString(), QStringLiteral("55 000 F"));
    EXPECT_EQ(diop.data(FamilyListModel::ChildrenRole).toString(), QStringLiteral("2 enfants"));
    EXPECT_EQ(diop.data(FamilyListModel::PupilLinesRole).toStringList(),
              (QStringList{QStringLiteral("Awa Diop  ·  ELV-2026-9001  ·  CM2 A"),
                           QStringLiteral("Moussa Diop  ·  ELV-2026-9002  ·  CM2 A")}));
    EXPECT_EQ(diop.data(FamilyListModel::PhoneRole).toString(), QStringLiteral("77 123 45 67"));

    const QModelIndex sow = card(dialog, 2);
    EXPECT_EQ(sow.data(FamilyListModel::AmountRole).toString(), QStringLiteral("49 999 F"));
    // A single child gives no children count text.
    EXPECT_TRUE(sow.data(FamilyListModel::ChildrenRole).toString().isEmpty());

    // "50 000 F et plus": Sow's 49 999 goes, and the header counts what stays ("familles" stays plural).
    auto* minimum = dialog->findChild<ChoiceCombo*>(QStringLiteral("minimumChoice"));
    EXPECT_EQ(minimum->currentText(), QStringLiteral("Tous"));
    // Qt emits activated only on a user's choice, not on setCurrentIndex. The signal is therefore
    // emitted by hand for the dialog to apply the minimum.
    minimum->setCurrentIndex(2);
    emit minimum->activated(2);
    settle();
    EXPECT_EQ(dialog->shownFamilies().size(), 2u);
    EXPECT_EQ(text(dialog, "familyCount"), QStringLiteral("2 familles"));
    // At index 3 even the 90 000 family is under the minimum, so the body turns to its empty state
    // and the count reads zero.
    minimum->setCurrentIndex(3);
    emit minimum->activated(3);
    settle();
    EXPECT_EQ(dialog->findChild<StatePane*>(QStringLiteral("relanceBody"))->state(), StatePane::State::Empty);
    EXPECT_EQ(dialog->findChild<EmptyState*>(QStringLiteral("relanceEmpty"))->title(),
              QStringLiteral("Aucune famille en retard"));
    EXPECT_EQ(text(dialog, "familyCount"), QStringLiteral("0 familles"));
    dialog->cancel();
}

class RelanceWaitTest : public RelanceDialogTest {
protected:
    // The member is built with the fixture, before SetUp runs. Balances read for the dialog then
    // stay pending until give() is called.
    testing::HeldBalances balances{*school.container};
};

// Opened while the balances are still being read (just after a payment), the dialog waits for them rather than
// saying that no family is late; balances that cannot be read are said so.
TEST_F(RelanceWaitTest, WaitsForTheBalancesAndSaysWhenTheyCannotBeRead) {
    // Opened without waiting, so the loading state can be seen before any balance is given.
    RelanceDialog* dialog = open(false);
    auto* body = dialog->findChild<StatePane*>(QStringLiteral("relanceBody"));
    EXPECT_TRUE(dialog->isLoading());
    EXPECT_EQ(body->state(), StatePane::State::Loading);
    // Only elv_003 is given a balance, so only the Sow family, at 49 999, can appear.
    balances.give({{QStringLiteral("elv_003"), owing(49999)}});
    waitForBody(dialog);
    ASSERT_FALSE(dialog->isLoading());
    ASSERT_EQ(dialog->shownFamilies().size(), 1u);
    EXPECT_EQ(dialog->shownFamilies().front().key(), QStringLiteral("par_sow"));
    EXPECT_EQ(body->state(), StatePane::State::Content);
    // Taken once: balances read again meanwhile leave the list as it was when opened.
    balances.failFromNowOn();
    // Invalidating the provider makes the balances be read again, now failing. The open dialog
    // must keep the one family it took.
    school.container->invalidate(yearBalancesProvider);
    settle();
    EXPECT_EQ(dialog->shownFamilies().size(), 1u);
    EXPECT_EQ(body->state(), StatePane::State::Content);
    dialog->cancel();
    settle();

    // A new dialog reads the balances anew and meets the failure. It shows Error with the
    // read-failure text and no family.
    dialog = open();
    body = dialog->findChild<StatePane*>(QStringLiteral("relanceBody"));
    EXPECT_EQ(body->state(), StatePane::State::Error);
    EXPECT_TRUE(body->errorText().contains(QStringLiteral("Lecture des paiements impossible")))
        << body->errorText().toStdString();
    EXPECT_TRUE(dialog->shownFamilies().empty());
    dialog->cancel();
}

TEST_F(RelanceDialogTest, OneMessagePerFamilyAndTheSentCount) {
    RelanceDialog* dialog = open();
    // Row 1 is Diop once the families are sorted by debt.
    clickSend(dialog, 1);  // the Diop family: the family's text with its total
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened.last().host(), QStringLiteral("wa.me"));
    // The path is 221 followed by the digits of Diop's "77 123 45 67", with the spaces dropped.
    EXPECT_EQ(links.opened.last().path(), QStringLiteral("/221771234567"));
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Bonjour Mère Diop,"))) << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("situation de scolarité de vos enfants :")));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("• Awa Diop (ELV-2026-9001)")));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Reste à payer pour la famille : 55 000 FCFA")));
    EXPECT_TRUE(card(dialog, 1).data(FamilyListModel::SentRole).toBool());
    EXPECT_EQ(text(dialog, "sentCount"), QStringLiteral("1 relance(s) envoyée(s)"));

    // Again: WhatsApp opens again, the count stays.
    clickSend(dialog, 1);
    EXPECT_EQ(links.opened.size(), 2);
    // The sent count counts families marked, not messages sent, so a second send to Diop leaves it
    // at 1.
    EXPECT_EQ(text(dialog, "sentCount"), QStringLiteral("1 relance(s) envoyée(s)"));

    // A number too short opens nothing and marks nothing.
    clickSend(dialog, 2);
    EXPECT_EQ(links.opened.size(), 2);
    EXPECT_FALSE(card(dialog, 2).data(FamilyListModel::SentRole).toBool());
    EXPECT_EQ(messageBarText(dialog), QStringLiteral("WhatsApp n'a pas pu être ouvert. Vérifiez le numéro du tuteur."));

    // No number, no button.
    auto* list = dialog->findChild<FamilyListView*>(QStringLiteral("familyList"));
    EXPECT_TRUE(list->buttonRect(0).isEmpty());
    dialog->cancel();

    // Opened again: no marks.
    RelanceDialog* again = open();
    EXPECT_EQ(text(again, "sentCount"), QStringLiteral("0 relance(s) envoyée(s)"));
    // Marks last for one opening of the dialog. A new RelanceDialog starts with none.
    EXPECT_FALSE(card(again, 1).data(FamilyListModel::SentRole).toBool());
    again->cancel();
}

TEST_F(RelanceDialogTest, OnePupilGetsTheirOwnReminderFromTheKeyboard) {
    // Sow's number made whole: her one child gets the pupil's reminder, with the class.
    addParent(QStringLiteral("par_sow"), QStringLiteral("Sow"), QStringLiteral("76 555 44 33"));
    reload();
    RelanceDialog* dialog = open();
    auto* list = dialog->findChild<FamilyListView*>(QStringLiteral("familyList"));
    list->setFocus();
    list->setCurrentIndex(card(dialog, 2));
    // Return on the current card sends as its button would. Sow, with one child, gets the pupil's
    // wording with the class and her own remainder, not the family text.
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    ASSERT_EQ(links.opened.size(), 1);
    // 221 followed by the digits of "76 555 44 33".
    EXPECT_EQ(links.opened.last().path(), QStringLiteral("/221765554433"));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("situation de scolarité de Fatou Sow (classe de CM2 A)")))
        << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Reste à payer : 49 999 FCFA")));
    EXPECT_EQ(text(dialog, "sentCount"), QStringLiteral("1 relance(s) envoyée(s)"));
    // The done button closes the dialog, after which no RelanceDialog is shown.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("doneButton")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(testing::ScreenSchool::shownDialog<RelanceDialog>());
}

}  // namespace
}  // namespace tav
