/*
 * Tests the expense form opened from the finance screen through ScreenTest: first a pure check of
 * defaultMonth, then dialog tests that open the form at a chosen clock time as the director, with
 * a permanent and a vacataire teacher seeded. Helpers find widgets by object name, emit activated
 * on combos and type keys into line edits, so the form reacts as it would to a user. Stored
 * expenses are read back from the repository for the fixture's year after each save.
 */
#include "presentation/screens/finance/expense_form_dialog.h"
#include "presentation/screens/finance/finance_screen.h"
#include "presentation/support/screen_fixture.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/messages/error_box.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tav {
namespace {

using testing::at;
using testing::kYear;
using testing::settle;

// A day in July, August or September gives 10; every other tested day gives its own month number,
// so 31 December gives 12 and 1 January gives 1.
TEST(ExpenseFormMonth, TheSchoolMonthOfTheDayElseOctober) {
    const std::vector<std::pair<QDate, qint64>> cases{
        {QDate(2026, 7, 15), 10}, {QDate(2026, 8, 31), 10}, {QDate(2026, 9, 1), 10},
        {QDate(2026, 9, 30), 10}, {QDate(2026, 10, 1), 10}, {QDate(2026, 12, 31), 12},
        {QDate(2027, 1, 1), 1},   {QDate(2026, 3, 3), 3},   {QDate(2026, 6, 30), 6},
    };
    for (const auto& [day, month] : cases)
        EXPECT_EQ(ExpenseFormDialog::defaultMonth(day), month) << day.toString().toStdString();
}

class ExpenseFormTest : public testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The permanent teacher's 175000 is a monthly amount the form copies into the amount
        // field; the vacataire's 3500 is never copied.
        permanent = school.addTeacher(QStringLiteral("ens_1"), std::nullopt, ContractType::permanent, 175000);
        vacataire = school.addTeacher(QStringLiteral("ens_2"), std::nullopt, ContractType::vacataire, 3500);
    }

    // Opens the form from the accounting screen as the director, "now" being `now`.
    ExpenseFormDialog* openForm(const QDateTime& now = at(2026, 3, 16, 10, 30)) {
        open(UserRole::directeur, now);
        show(new FinanceScreen(*container));
        click(find<QPushButton>(QStringLiteral("newExpenseButton")));
        return dialog<ExpenseFormDialog>(QStringLiteral("expenseFormDialog"));
    }
    template <class T = QWidget>
    T* in(ExpenseFormDialog* form, const char* name) {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    // Emits activated as a user pick would; the ASSERT names the combo when the value is not
    // offered.
    void choose(ExpenseFormDialog* form, const char* combo, const QVariant& value) {
        auto* box = in<ChoiceCombo>(form, combo);
        const int index = box->indexOfValue(value);
        ASSERT_GE(index, 0) << combo;
        emit box->activated(index);
        settle();
    }
    // Clears first, then types key by key so the field's input filtering runs on every character.
    void type(ExpenseFormDialog* form, const char* field, const QString& text) {
        QLineEdit* edit = in<InputField>(form, field)->lineEdit();
        edit->clear();
        testing::typeKeys(edit, text);
    }
    // Empty string when the error box holds no message.
    QString error(ExpenseFormDialog* form) { return in<ErrorBox>(form, "expenseError")->message().value_or(QString()); }
    std::vector<ExpenseModel> stored() { return ExpenseRepository(school.db()).getAll(kYear); }

    TeacherModel permanent;
    TeacherModel vacataire;
};

// Opened on 15 July, the form starts on a salary for October, dated today, with the staff choice
// shown.
TEST_F(ExpenseFormTest, OpensOnASalaryOfOctoberInSummerAndTodayAsDate) {
    ExpenseFormDialog* form = openForm(at(2026, 7, 15, 14, 5));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("Enregistrer une dépense"));
    EXPECT_EQ(in<ChoiceCombo>(form, "categoryCombo")->currentText(), QStringLiteral("Salaires"));
    EXPECT_EQ(in<ChoiceCombo>(form, "monthCombo")->currentText(), QStringLiteral("Octobre"));
    EXPECT_TRUE(in(form, "staffCombo")->isVisibleTo(form));
    EXPECT_EQ(in<DateField>(form, "paidAtField")->shownText(), QStringLiteral("15/07/2026"));
    EXPECT_EQ(in<DateField>(form, "paidAtField")->last(), QDate(2026, 7, 15));
    // Dates run from 1 January 2020 up to the day given to openForm, and paidAt keeps that clock
    // time.
    EXPECT_EQ(in<DateField>(form, "paidAtField")->first(), QDate(2020, 1, 1));
    EXPECT_EQ(form->paidAt(), at(2026, 7, 15, 14, 5));
    EXPECT_EQ(in<ChoiceCombo>(form, "staffCombo")->itemText(0), QStringLiteral("Moussa Diallo ens_1 — 175 000 F"));
    EXPECT_EQ(in<ChoiceCombo>(form, "staffCombo")->itemText(1), QStringLiteral("Moussa Diallo ens_2 — vacataire"));
    EXPECT_EQ(in<ChoiceCombo>(form, "staffCombo")->count(), 2) << "no empty entry";
    EXPECT_TRUE(in<QPushButton>(form, "saveButton")->isDefault());
}

// Picking a staff member fills payee, amount and label from the chosen month; later month changes
// leave the label alone, and a vacataire fills the payee only.
TEST_F(ExpenseFormTest, ChoosingStaffFillsPayeeAmountAndLabelButNotTheAmountOfAVacataire) {
    ExpenseFormDialog* form = openForm();
    choose(form, "monthCombo", qint64(11));
    choose(form, "staffCombo", permanent.id);
    EXPECT_EQ(in<InputField>(form, "payeeField")->text(), QStringLiteral("Moussa Diallo ens_1"));
    EXPECT_EQ(in<InputField>(form, "amountField")->text(), QStringLiteral("175000"));
    EXPECT_EQ(in<InputField>(form, "labelField")->text(), QStringLiteral("Salaire Novembre — Moussa Diallo ens_1"));

    choose(form, "monthCombo", qint64(12));
    EXPECT_EQ(in<InputField>(form, "labelField")->text(), QStringLiteral("Salaire Novembre — Moussa Diallo ens_1"))
        << "a later month does not rewrite the label";

    type(form, "amountField", QStringLiteral("42000"));
    choose(form, "staffCombo", vacataire.id);
    // The typed 42000 survives picking the vacataire, while the payee is replaced.
    EXPECT_EQ(in<InputField>(form, "amountField")->text(), QStringLiteral("42000")) << "an hourly rate is no salary";
    EXPECT_EQ(in<InputField>(form, "payeeField")->text(), QStringLiteral("Moussa Diallo ens_2"));

    // Another category drops the staff member and the month, keeping what the choice filled in.
    choose(form, "categoryCombo", int(ExpenseCategory::fourniture));
    EXPECT_EQ(form->staffId(), std::nullopt);
    EXPECT_FALSE(in(form, "staffCombo")->isVisibleTo(form));
    EXPECT_FALSE(in(form, "monthCombo")->isVisibleTo(form));
    EXPECT_EQ(in<InputField>(form, "amountField")->text(), QStringLiteral("42000"));
    // The save after switching category stores neither teacher nor month.
    click(in<QPushButton>(form, "saveButton"));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].teacherId, std::nullopt);
    EXPECT_EQ(stored()[0].month, std::nullopt);
    EXPECT_EQ(stored()[0].category, ExpenseCategory::fourniture);
}

// Each save click shows only the first failing check, in the order amount, label, then a reference
// when paying by cheque.
TEST_F(ExpenseFormTest, ChecksRunInOrderAndTheFirstFailingOneShows) {
    ExpenseFormDialog* form = openForm();
    choose(form, "categoryCombo", int(ExpenseCategory::loyer));
    auto* save = in<QPushButton>(form, "saveButton");
    click(save);
    EXPECT_EQ(error(form), QStringLiteral("Le montant doit être supérieur à zéro"));
    type(form, "amountField", QStringLiteral("0"));
    click(save);
    EXPECT_EQ(error(form), QStringLiteral("Le montant doit être supérieur à zéro"));
    // Non-digits are dropped while typing, so '12a5 000' becomes '125000'.
    type(form, "amountField", QStringLiteral("12a5 000"));
    EXPECT_EQ(in<InputField>(form, "amountField")->text(), QStringLiteral("125000")) << "digits only";
    type(form, "labelField", QStringLiteral("   "));
    click(save);
    EXPECT_EQ(error(form), QStringLiteral("Le libellé est requis"));
    type(form, "labelField", QStringLiteral("Loyer mars"));

    // Cheque makes the reference required, marked by the asterisk on its label; cash removes the
    // mark again.
    choose(form, "methodCombo", int(PaymentMethod::cheque));
    EXPECT_EQ(in<InputField>(form, "referenceField")->labelWidget()->text(), QStringLiteral("Référence *"));
    type(form, "referenceField", QStringLiteral("  "));
    click(save);
    EXPECT_EQ(error(form), QStringLiteral("La référence est requise pour Chèque"));
    EXPECT_TRUE(stored().empty()) << "nothing written before every check passes";

    choose(form, "methodCombo", int(PaymentMethod::especes));
    EXPECT_EQ(in<InputField>(form, "referenceField")->labelWidget()->text(), QStringLiteral("Référence"));
    type(form, "payeeField", QStringLiteral("  SCI Ndiaye  "));
    // QPointer because the dialog may be deleted on close; the check accepts either a deleted or a
    // hidden form.
    QPointer<ExpenseFormDialog> alive(form);
    click(save);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible()) << "closed after the save";
    ASSERT_EQ(stored().size(), 1u);
    const ExpenseModel e = stored()[0];
    EXPECT_TRUE(e.id.startsWith(QStringLiteral("dep_")));
    EXPECT_EQ(e.category, ExpenseCategory::loyer);
    EXPECT_EQ(e.label, QStringLiteral("Loyer mars"));
    EXPECT_EQ(e.amount, 125000);
    // paidAt is the clock given to openForm; the payee is stored trimmed, and the untouched
    // reference and notes as no value.
    EXPECT_EQ(e.paidAt, at(2026, 3, 16, 10, 30));
    EXPECT_EQ(e.month, 3);
    EXPECT_EQ(e.payee, QStringLiteral("SCI Ndiaye"));
    EXPECT_EQ(e.reference, std::nullopt);
    EXPECT_EQ(e.notes, std::nullopt);
    EXPECT_EQ(e.recordedBy, QStringLiteral("Awa Ndiaye"));
    EXPECT_EQ(e.academicYear, kYear);
}

// A salary already paid to the permanent teacher for March of this year blocks a second one; the
// April copy filed under last year does not.
TEST_F(ExpenseFormTest, ASecondSalaryForTheSamePersonAndMonthOfTheYearIsRefused) {
    ExpenseModel paid = school.spend(ExpenseCategory::salaire, 175000, at(2026, 3, 1, 9));
    paid.teacherId = permanent.id;
    paid.month = 3;
    ExpenseRepository(school.db()).save(paid);
    ExpenseModel lastYear = paid;
    lastYear.id = QStringLiteral("dep_last_year");
    lastYear.month = 4;
    lastYear.academicYear = testing::kLastYear;
    ExpenseRepository(school.db()).save(lastYear);

    ExpenseFormDialog* form = openForm();
    choose(form, "staffCombo", permanent.id);
    const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QRect card = onScreen(form->card());
    const QRect save = onScreen(in<QPushButton>(form, "saveButton"));
    click(in<QPushButton>(form, "saveButton"));
    EXPECT_EQ(error(form), QStringLiteral("Le salaire de Mars a déjà été versé à cette personne."));
    EXPECT_EQ(stored().size(), 1u);
    // The refused save leaves the button out of its busy state, ready for another try.
    EXPECT_FALSE(in<BusyButton>(form, "saveButton")->isBusy());
    // The message takes the room its box kept: neither the dialog nor its buttons move.
    EXPECT_EQ(onScreen(form->card()), card);
    EXPECT_EQ(onScreen(in<QPushButton>(form, "saveButton")), save);

    // April of this year was paid only in another year.
    choose(form, "monthCombo", qint64(4));
    click(in<QPushButton>(form, "saveButton"));
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored()[0].teacherId, permanent.id);
    EXPECT_EQ(stored()[0].month, 4);
    EXPECT_EQ(stored()[0].label, QStringLiteral("Salaire Mars — Moussa Diallo ens_1")) << "label as filled in";
}

// A stored March salary with no teacher id is not matched by the duplicate check, so the permanent
// teacher's March salary still saves and two expenses are stored.
TEST_F(ExpenseFormTest, ASalaryWithoutStaffMemberNeverBlocksALaterOne) {
    ExpenseModel anonymous = school.spend(ExpenseCategory::salaire, 90000, at(2026, 3, 1, 9));
    anonymous.month = 3;
    ExpenseRepository(school.db()).save(anonymous);
    ExpenseFormDialog* form = openForm();
    choose(form, "staffCombo", permanent.id);
    click(in<QPushButton>(form, "saveButton"));
    EXPECT_EQ(stored().size(), 2u);
}

// Dropping expenses_table after filling the fields makes the write fail; the form stays up with an
// 'Erreur : ' message, keeps its inputs and leaves both buttons enabled and not busy.
TEST_F(ExpenseFormTest, AFailedWriteSaysErreurKeepsTheFieldsAndTheButtons) {
    ExpenseFormDialog* form = openForm();
    choose(form, "categoryCombo", int(ExpenseCategory::communication));
    type(form, "amountField", QStringLiteral("15000"));
    type(form, "labelField", QStringLiteral("Crédit téléphone"));
    school.db().customStatement(QStringLiteral("DROP TABLE expenses_table"));
    click(in<QPushButton>(form, "saveButton"));
    EXPECT_TRUE(error(form).startsWith(QStringLiteral("Erreur : "))) << error(form).toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(in<BusyButton>(form, "saveButton")->isBusy());
    EXPECT_TRUE(in<QPushButton>(form, "saveButton")->isEnabled());
    EXPECT_TRUE(in<QPushButton>(form, "cancelButton")->isEnabled());
    EXPECT_EQ(in<InputField>(form, "labelField")->text(), QStringLiteral("Crédit téléphone"));
    EXPECT_EQ(in<InputField>(form, "amountField")->text(), QStringLiteral("15000"));
}

TEST_F(ExpenseFormTest, CancelWritesNothingAndTheFirstFieldHasTheFocus) {
    ExpenseFormDialog* form = openForm();
    // A short wait lets the dialog hand focus to its first field before the check.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), in(form, "categoryCombo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), in(form, "monthCombo")) << "Tab follows the reading order";
    click(in<QPushButton>(form, "cancelButton"));
    EXPECT_TRUE(stored().empty());
    // No dialog with that object name remains after cancel.
    EXPECT_EQ(dialog(QStringLiteral("expenseFormDialog")), nullptr);
}

}  // namespace
}  // namespace tav
