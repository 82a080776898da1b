/*
 * Tests the payment form. First its static rules, check and prefill, are called directly; then the
 * dialog itself is opened over a seeded school with one pupil on a half scholarship who has
 * already paid October and November. The fixture opens the dialog, keeps its result in m_result,
 * and reads payments back from the repository, so each test checks both what the form shows and
 * what was written. A result with a value holds the new receipt number, a cancelled form gives a
 * result with no value, and a refused or failed save gives no result.
 */
#include "presentation/screens/payments/payment_form_dialog.h"

#include "presentation/providers/balance_providers.h"
#include "presentation/screens/payments/payments_fixture.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/messages/info_strip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tav {
namespace {

using testing::messageBarText;
using testing::PaymentsTest;
using testing::settle;

using Entry = PaymentFormDialog::Entry;

TEST(PaymentFormRulesTest, TheFirstBrokenRuleInOrder) {
    // October and November are the months already settled.
    const std::set<qint64> paid{10, 11};
    struct Case {
        const char* what;
        Entry entry;
        std::optional<std::set<qint64>> paid;
        std::optional<QString> message;
    };
    const QString amount = QStringLiteral("Le montant doit être supérieur à zéro");
    const QString month = QStringLiteral("Choisissez le mois concerné");
    // check returns the message of the first broken rule, or nothing. The order is: amount, then a
    // missing month, then a month already in the paid set, then a missing reference for cheque,
    // transfer or Wave. An entry naming no type is checked for a month, a paid set of nullopt
    // skips the already-paid rule, and a month on a non-monthly type is never checked.
    const Case cases[] = {
        // The amount comes first, whatever else is missing.
        {"zero", {.month = std::nullopt, .amount = "0", .method = PaymentMethod::cheque}, paid, amount},
        {"empty", {.month = std::nullopt, .amount = "", .method = PaymentMethod::cheque}, paid, amount},
        {"too long for 64 bits", {.month = 12, .amount = "99999999999999999999"}, paid, amount},
        {"spaces", {.month = 12, .amount = "   "}, paid, amount},
        {"no month", {.month = std::nullopt, .amount = "15000", .method = PaymentMethod::cheque}, paid, month},
        {"month paid",
         {.month = 11, .amount = "15000"},
         paid,
         QStringLiteral("Novembre est déjà réglé pour cet élève")},
        {"month paid, no balance to say so", {.month = 11, .amount = "15000"}, std::nullopt, std::nullopt},
        {"free month", {.month = 12, .amount = "15000"}, paid, std::nullopt},
        {"cheque without reference",
         {.month = 12, .amount = "15000", .method = PaymentMethod::cheque, .reference = "   "},
         paid,
         QStringLiteral("La référence est requise pour Chèque")},
        {"transfer without reference",
         {.type = PaymentType::inscription, .amount = "1", .method = PaymentMethod::virement},
         paid,
         QStringLiteral("La référence est requise pour Virement")},
        {"Wave without reference",
         {.type = PaymentType::cantine, .amount = "1", .method = PaymentMethod::wave},
         paid,
         QStringLiteral("La référence est requise pour Wave")},
        {"cash needs none", {.month = 12, .amount = "15000", .method = PaymentMethod::especes}, paid, std::nullopt},
        {"no month outside monthly fees", {.type = PaymentType::fourniture, .amount = "2500"}, paid, std::nullopt},
        {"a month of another type is not checked",
         {.type = PaymentType::autre, .month = 11, .amount = "2500"},
         paid,
         std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PaymentFormDialog::check(c.entry, c.paid), c.message) << c.what;
}

TEST(PaymentFormRulesTest, PrefillAfterTheScholarshipHalvesUp) {
    const ClassModel c{.registrationFee = 25001, .monthlyFee = 15001};
    // The scholarship percentage is taken off the fee and the result is rounded up. So 15001 at
    // 50% is 7500.5, giving 7501, and 25001 gives 12501. A 100% scholarship gives 0, and types
    // with no class fee give no prefill.
    EXPECT_EQ(PaymentFormDialog::prefill(PaymentType::mensualite, c, 50), 7501);
    EXPECT_EQ(PaymentFormDialog::prefill(PaymentType::inscription, c, 50), 12501);
    EXPECT_EQ(PaymentFormDialog::prefill(PaymentType::mensualite, c, 0), 15001);
    EXPECT_EQ(PaymentFormDialog::prefill(PaymentType::mensualite, c, 100), 0);
    EXPECT_EQ(PaymentFormDialog::prefill(PaymentType::cantine, c, 50), std::nullopt);
    EXPECT_EQ(PaymentFormDialog::prefill(PaymentType::fourniture, c, 0), std::nullopt);
}

class PaymentFormTest : public PaymentsTest {
protected:
    void SetUp() override {
        // The class charges 15001 a month and 25000 at registration, and the pupil's 50 is the
        // scholarship percentage. A month therefore costs 7501 and registration 12500.
        m_class = addClass(QStringLiteral("cls_a"), QStringLiteral("CM2 A"), 15001, 25000);
        addParent(QStringLiteral("par_1"), QStringLiteral("Diop"));
        m_pupil = addPupil(QStringLiteral("elv_001"), QStringLiteral("Awa"), QStringLiteral("Diop"),
                           QStringLiteral("cls_a"), QStringLiteral("par_1"), 50);
        pay(m_pupil.id, PaymentType::mensualite, 7501, 10);
        pay(m_pupil.id, PaymentType::mensualite, 7501, 11);
        // The two monthly payments are written through the fixture and then reloaded before the
        // form opens.
        reload();
        m_user = school.signIn(QStringLiteral("comptable"));
        school.show(new QWidget);
    }

    PaymentFormDialog* open() {
        auto* form = new PaymentFormDialog(*school.container, m_pupil, m_class, year, school.window.centralWidget());
        // The callback fires only when the form closes, so m_result stays empty while the form is
        // still open.
        form->openFor(school.window.centralWidget(), [this](const DialogResult& result) { m_result = result; });
        settle();
        return form;
    }
    template <class T>
    static T* child(QWidget* parent, const char* name) {
        return parent->findChild<T*>(QString::fromLatin1(name));
    }
    // Sets the index, then emits activated by hand since setCurrentIndex alone does not emit it,
    // then lets the form react.
    static void choose(ChoiceCombo* combo, const QVariant& value) {
        const int index = combo->indexOfValue(value);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        settle();
    }
    static void validate(PaymentFormDialog* form) {
        QTest::mouseClick(child<QPushButton>(form, "validateButton"), Qt::LeftButton);
        settle();
    }
    // Reads back every payment stored for the pupil in the fixture's year.
    std::vector<PaymentModel> stored() { return PaymentRepository(school.db()).getByStudent(m_pupil.id, year); }

    ClassModel m_class;
    StudentModel m_pupil;
    UserModel m_user;
    std::optional<DialogResult> m_result;
};

TEST_F(PaymentFormTest, OpensOnTheFirstUnpaidMonthWithTheScholarshipAmount) {
    PaymentFormDialog* form = open();
    EXPECT_EQ(form->title(), QStringLiteral("Encaisser un paiement"));
    EXPECT_EQ(child<QLabel>(form, "paymentPupil")->text(), QStringLiteral("Awa Diop  •  ELV-2026-9001"));
    EXPECT_TRUE(child<InfoStrip>(form, "owingBox")->isVisible());
    // 12 500 + 9 × 7 501 − 2 × 7 501
    EXPECT_EQ(child<InfoStrip>(form, "owingBox")->text(), QStringLiteral("Reste à payer : 65 007 FCFA"));
    EXPECT_EQ(child<ChoiceCombo>(form, "typeChoice")->currentText(), QStringLiteral("Mensualité"));
    // With October and November paid, the form opens on December, and paid months stay listed with
    // a check mark.
    EXPECT_EQ(form->month(), 12);
    auto* months = child<ChoiceCombo>(form, "monthChoice");
    EXPECT_EQ(months->currentText(), QStringLiteral("Décembre"));
    EXPECT_EQ(months->itemText(0), QStringLiteral("Octobre  ✓"));
    auto* amount = child<InputField>(form, "amountField");
    EXPECT_EQ(amount->text(), QStringLiteral("7501"));
    // The cashier shown is the signed-in user, with first and last name joined and trimmed.
    EXPECT_EQ(child<QLabel>(form, "cashierName")->text(), (m_user.firstName + ' ' + m_user.lastName).trimmed());
    EXPECT_EQ(child<QLabel>(form, "cashierRole")->text(), QStringLiteral("(Comptable)"));
    EXPECT_EQ(QApplication::focusWidget(), child<ChoiceCombo>(form, "typeChoice"));

    // Another type empties the amount; the monthly fee fills it again; typing is kept until the type changes.
    choose(child<ChoiceCombo>(form, "typeChoice"), PaymentTypeX::value(PaymentType::cantine));
    EXPECT_TRUE(amount->text().isEmpty());
    // Outside the monthly fee the month choice is hidden.
    EXPECT_FALSE(child<ChoiceCombo>(form, "monthChoice")->isVisibleTo(form));
    choose(child<ChoiceCombo>(form, "typeChoice"), PaymentTypeX::value(PaymentType::inscription));
    // The registration prefill is 25000 halved by the scholarship.
    EXPECT_EQ(amount->text(), QStringLiteral("12500"));
    choose(child<ChoiceCombo>(form, "typeChoice"), PaymentTypeX::value(PaymentType::mensualite));
    EXPECT_EQ(amount->text(), QStringLiteral("7501"));

    // The reference's label and hint follow the method.
    auto* reference = child<InputField>(form, "referenceField");
    // The starting method needs no reference, so the label carries no asterisk until cheque makes
    // the reference required.
    EXPECT_EQ(reference->labelWidget()->text(), QStringLiteral("Référence"));
    choose(child<ChoiceCombo>(form, "methodChoice"), PaymentMethodX::value(PaymentMethod::cheque));
    EXPECT_EQ(reference->labelWidget()->text(), QStringLiteral("Référence *"));
    EXPECT_EQ(reference->lineEdit()->placeholderText(), QStringLiteral("N° du chèque"));
    choose(child<ChoiceCombo>(form, "methodChoice"), PaymentMethodX::value(PaymentMethod::orangeMoney));
    EXPECT_EQ(reference->lineEdit()->placeholderText(), QStringLiteral("ID transaction"));
    form->cancel();
    settle();
    ASSERT_TRUE(m_result);
    // Cancelling gives a result with no value and writes nothing, so only the two seeded payments
    // remain.
    EXPECT_FALSE(m_result->hasValue());
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(PaymentFormTest, SavesThePaymentUnderTheNextReceiptNumber) {
    // The next receipt number is read before opening, so the saved payment can be matched to it.
    const QString next = PaymentRepository(school.db()).nextReceiptNumber(year);
    PaymentFormDialog* form = open();
    // The payment time is fixed when the form opens, and the saved payment keeps it to the second.
    const QDateTime opened = form->paidAt();
    EXPECT_EQ(opened.date(), QDate::currentDate());
    choose(child<ChoiceCombo>(form, "methodChoice"), PaymentMethodX::value(PaymentMethod::wave));
    // The reference and the note are padded with spaces to show they are trimmed when saved.
    child<InputField>(form, "referenceField")->setText(QStringLiteral("  WV-88  "));
    child<InputField>(form, "noteField")->setText(QStringLiteral("  Payé par l'oncle  "));
    // Pressing Return in the note field submits the form.
    QTest::keyClick(child<InputField>(form, "noteField")->lineEdit(), Qt::Key_Return);
    settle();

    ASSERT_TRUE(m_result && m_result->hasValue());
    EXPECT_EQ(m_result->valueAs<QString>(), next);
    const auto payments = stored();
    ASSERT_EQ(payments.size(), 3u);
    const auto saved =
        std::find_if(payments.begin(), payments.end(), [&](const PaymentModel& p) { return p.receiptNumber == next; });
    ASSERT_NE(saved, payments.end());
    EXPECT_TRUE(saved->id.startsWith(QStringLiteral("pay_")));
    EXPECT_EQ(saved->type, PaymentType::mensualite);
    EXPECT_EQ(saved->month, 12);
    EXPECT_EQ(saved->amount, 7501);
    EXPECT_EQ(saved->method, PaymentMethod::wave);
    EXPECT_EQ(saved->reference, QStringLiteral("WV-88"));
    EXPECT_EQ(saved->notes, QStringLiteral("Payé par l'oncle"));
    EXPECT_EQ(saved->receivedBy, (m_user.firstName + ' ' + m_user.lastName).trimmed());
    EXPECT_EQ(saved->academicYear, year);
    EXPECT_EQ(saved->paidAt.toSecsSinceEpoch(), opened.toSecsSinceEpoch()) << "the time it was opened at";

    // The next one follows, a picked day at midnight, a type without month drops the month.
    m_result.reset();
    form = open();
    const QDate day(2026, 11, 3);
    child<DateField>(form, "dateField")->setDate(day);
    // Setting the date does not emit datePicked, so it is emitted by hand. The payment is then
    // dated at midnight of the picked day.
    emit child<DateField>(form, "dateField")->datePicked(day);
    choose(child<ChoiceCombo>(form, "typeChoice"), PaymentTypeX::value(PaymentType::fourniture));
    child<InputField>(form, "amountField")->setText(QStringLiteral("3000"));
    validate(form);
    ASSERT_TRUE(m_result && m_result->hasValue());
    const QString second = *m_result->valueAs<QString>();
    // Receipt numbers end in a counter after the last dash, one higher for the next payment.
    EXPECT_EQ(second.section('-', -1).toInt(), next.section('-', -1).toInt() + 1);
    const auto again = stored();
    const auto supplies =
        std::find_if(again.begin(), again.end(), [&](const PaymentModel& p) { return p.receiptNumber == second; });
    ASSERT_NE(supplies, again.end());
    EXPECT_EQ(supplies->paidAt, QDateTime(day, QTime(0, 0)));
    // Supplies carry no month, and the reference and note left blank are stored as absent.
    EXPECT_FALSE(supplies->month);
    EXPECT_FALSE(supplies->reference);
    EXPECT_FALSE(supplies->notes);
}

TEST_F(PaymentFormTest, AMonthPaidMeanwhileIsRefused) {
    PaymentFormDialog* form = open();
    ASSERT_EQ(form->month(), 12);
    // December is cashed elsewhere while the form is open.
    pay(m_pupil.id, PaymentType::mensualite, 7501, 12);
    reload();
    // After the reload, December is refused even though it was unpaid when the form opened. Three
    // payments remain: the two seeded ones and the one cashed elsewhere.
    validate(form);
    EXPECT_EQ(messageBarText(form), QStringLiteral("Décembre est déjà réglé pour cet élève"));
    EXPECT_FALSE(m_result);
    EXPECT_EQ(stored().size(), 3u);
    form->cancel();
}

TEST_F(PaymentFormTest, EveryMonthPaidLeavesOnlyOtherFees) {
    // With October to June all paid and registration settled, nothing is owed and no month is left
    // to choose.
    for (const qint64 month : {12, 1, 2, 3, 4, 5, 6}) pay(m_pupil.id, PaymentType::mensualite, 7501, month);
    pay(m_pupil.id, PaymentType::inscription, 12500);
    reload();
    PaymentFormDialog* form = open();
    EXPECT_FALSE(form->month());
    EXPECT_TRUE(child<InfoStrip>(form, "monthsSettled")->isVisibleTo(form));
    EXPECT_FALSE(child<ChoiceCombo>(form, "monthChoice")->isVisibleTo(form));
    EXPECT_TRUE(child<InfoStrip>(form, "upToDateBox")->isVisibleTo(form));
    EXPECT_FALSE(child<InfoStrip>(form, "owingBox")->isVisibleTo(form));
    // The monthly type is still selected with no month, so validation stops at the month rule.
    validate(form);
    EXPECT_EQ(messageBarText(form), QStringLiteral("Choisissez le mois concerné"));
    EXPECT_FALSE(m_result);

    // Switching to supplies, which need no month, lets the save through.
    choose(child<ChoiceCombo>(form, "typeChoice"), PaymentTypeX::value(PaymentType::fourniture));
    child<InputField>(form, "amountField")->setText(QStringLiteral("5000"));
    validate(form);
    ASSERT_TRUE(m_result && m_result->hasValue());
}

TEST_F(PaymentFormTest, AFailedSaveKeepsTheFormAndWritesNothing) {
    // The trigger aborts every insert into the payments table, so the save fails with the
    // database's message.
    school.db().customStatement(QStringLiteral(
        "CREATE TRIGGER full_disk BEFORE INSERT ON payments_table BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"));
    PaymentFormDialog* form = open();
    child<InputField>(form, "noteField")->setText(QStringLiteral("à garder"));
    validate(form);
    EXPECT_TRUE(messageBarText(form).startsWith(QStringLiteral("Erreur : "))) << messageBarText(form).toStdString();
    EXPECT_TRUE(messageBarText(form).contains(QStringLiteral("disque plein")));
    EXPECT_FALSE(m_result);
    // The same form is still shown with its typed note and amount, both buttons enabled, and
    // nothing written beyond the two seeded payments.
    EXPECT_EQ(testing::ScreenSchool::shownDialog<PaymentFormDialog>(), form);
    EXPECT_EQ(child<InputField>(form, "noteField")->text(), QStringLiteral("à garder"));
    EXPECT_EQ(child<InputField>(form, "amountField")->text(), QStringLiteral("7501"));
    EXPECT_TRUE(child<QPushButton>(form, "validateButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form, "cancelButton")->isEnabled());
    EXPECT_EQ(stored().size(), 2u);
    form->cancel();
}

}  // namespace
}  // namespace tav
