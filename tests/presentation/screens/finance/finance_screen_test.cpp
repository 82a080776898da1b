/*
 * Checks what the finance screen shows for given figures, through its parts and as a whole screen.
 * Parameterised cases feed one FinancialSummary to ResultCards and BreakdownCard and compare
 * labels, amounts and colours. A standalone test checks the order, rounding and bar lengths of the
 * breakdown rows. The fixture seeds payments and expenses across months and years, then each test
 * calls open, optionally with a role and a date, before screen() builds the FinanceScreen over the
 * shared container. The tests then drive it by the period toggle, the delete signal, the Delete
 * key and the user's role.
 */
#include "presentation/screens/finance/finance_screen.h"
#include "presentation/screens/finance/breakdown_card.h"
#include "presentation/screens/finance/expense_table.h"
#include "presentation/screens/finance/result_cards.h"
#include "presentation/support/screen_fixture.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/charts/stat_card.h"
#include "presentation/widgets/charts/thin_progress_bar.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/segmented_toggle.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/table_roles.h"

#include <QPushButton>

namespace tav {
namespace {

using testing::at;
using testing::kYear;
using testing::settle;

// The result card and the share of the receipts, from the figures alone.
struct ResultCase {
    // Becomes the suffix of the generated test name through the lambda passed to
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    qint64 income;
    // All of this amount is also put under the loyer category, so the breakdown always has exactly
    // one category.
    qint64 expenses;
    // The expected label of the third card: "Résultat" when income covers expenses, "Déficit"
    // otherwise.
    const char* title;
    const char* amount;
    // Selects the error accent and background rather than the primary ones for the result card.
    bool deficit;
    const char* share;  // "" when there is none
    // Only checked when a share is expected, since the label is hidden otherwise.
    bool shareRed;
};

// Holds no state of its own; each case is built entirely from its ResultCase.
class FinanceResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(FinanceResult, ThirdCardAndShareOfReceipts) {
    const ResultCase& c = GetParam();
    const FinancialSummary summary{
        .income = c.income, .expenses = c.expenses, .expensesByCategory = {{ExpenseCategory::loyer, c.expenses}}};
    ResultCards cards;
    cards.setSummary(summary);
    EXPECT_EQ(cards.resultCard()->label(), QString::fromUtf8(c.title));
    EXPECT_EQ(cards.resultCard()->value(), QString::fromUtf8(c.amount));
    EXPECT_TRUE(cards.resultCard()->isHighlighted());
    // Only the result card changes colour with the figures; the income card always uses primary
    // and the expenses card always uses error.
    EXPECT_EQ(cards.resultCard()->accent(), c.deficit ? theme::error : theme::primary);
    EXPECT_EQ(cards.resultCard()->background(), c.deficit ? theme::errorBackground : theme::primarySoft);
    EXPECT_FALSE(cards.incomeCard()->isHighlighted());
    EXPECT_EQ(cards.incomeCard()->accent(), theme::primary);
    EXPECT_EQ(cards.expensesCard()->accent(), theme::error);

    BreakdownCard breakdown;
    breakdown.setSummary(summary);
    EXPECT_EQ(breakdown.shareLabel()->text(), QString::fromUtf8(c.share));
    // The breakdown is never shown, so visibility is asked relative to it, which tells whether the
    // label would appear once its parent does.
    EXPECT_EQ(breakdown.shareLabel()->isVisibleTo(&breakdown), *c.share != '\0');
    if (*c.share) {
        EXPECT_EQ(breakdown.shareLabel()->palette().color(QPalette::WindowText),
                  c.shareRed ? theme::error : theme::muted);
    }
}

// Worked cases: 900000 of 1000000 is exactly 90 % and stays muted, while 900001 still reads "90 %"
// but turns red, so the colour follows the raw figures and not the rounded text. 250000 of 250000
// gives 100 % in red. 125 of 1000 is 12.5 %, shown as 13. A deficit shows its size without a sign,
// and no share is shown when income is 0.
INSTANTIATE_TEST_SUITE_P(
    Figures, FinanceResult,
    ::testing::Values(
        ResultCase{"nothing", 0, 0, "Résultat", "0 FCFA", false, "", false},
        ResultCase{"breakEven", 250000, 250000, "Résultat", "0 FCFA", false, "100 % des recettes", true},
        ResultCase{"noIncome", 0, 75000, "Déficit", "75 000 FCFA", true, "", false},
        ResultCase{"deficit", 100000, 1250000, "Déficit", "1 150 000 FCFA", true, "1250 % des recettes", true},
        ResultCase{"exactlyNinety", 1000000, 900000, "Résultat", "100 000 FCFA", false, "90 % des recettes", false},
        ResultCase{"justOverNinety", 1000000, 900001, "Résultat", "99 999 FCFA", false, "90 % des recettes", true},
        ResultCase{"halfRoundsUp", 1000, 125, "Résultat", "875 FCFA", false, "13 % des recettes", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FinanceBreakdown, LargestFirstEqualSumsKeepTheirOrderSharesRoundedOneByOne) {
    BreakdownCard card;
    // Three equal amounts of 1 out of 3 are each 33.33 %, so each row reads 33 % and the rows add
    // up to 99.
    card.setSummary({.income = 0,
                     .expenses = 3,
                     .expensesByCategory = {
                         {ExpenseCategory::eau, 1}, {ExpenseCategory::salaire, 1}, {ExpenseCategory::loyer, 1}}});
    // Rows are looked up by object name, and the list is taken as display order.
    const auto rows = card.findChildren<QWidget*>(QStringLiteral("breakdownRow"));
    ASSERT_EQ(rows.size(), 3);
    QStringList labels, percents;
    for (QWidget* row : rows) {
        labels << row->findChild<QLabel*>(QStringLiteral("breakdownLabel"))->text();
        percents << row->findChild<QLabel*>(QStringLiteral("breakdownPercent"))->text();
    }
    // Equal sums keep the order in which they were given: eau, salaire, loyer.
    EXPECT_EQ(labels, (QStringList{"Eau", "Salaires", "Loyer"}));
    EXPECT_EQ(percents, (QStringList{"33 %", "33 %", "33 %"})) << "rounded one by one, not made to add up to 100";

    // A second summary replaces the rows. Only two are found right away, with no event processing
    // in between, so the old rows are gone at once.
    card.setSummary({.income = 10,
                     .expenses = 40,
                     .expensesByCategory = {{ExpenseCategory::eau, 10}, {ExpenseCategory::loyer, 30}}});
    const auto again = card.findChildren<QWidget*>(QStringLiteral("breakdownRow"));
    ASSERT_EQ(again.size(), 2);
    // Loyer, at 30, now comes before eau, at 10.
    EXPECT_EQ(again[0]->findChild<QLabel*>(QStringLiteral("breakdownLabel"))->text(), QStringLiteral("Loyer"));
    EXPECT_EQ(again[0]->findChild<QLabel*>(QStringLiteral("breakdownAmount"))->text(), QStringLiteral("30 FCFA"));
    // The bar is measured against the largest category, 10 / 30, not against the total, which
    // would give 10 / 40.
    EXPECT_EQ(again[1]->findChild<ThinProgressBar*>()->ratio(), 10.0 / 30.0);
}

class FinanceScreenTest : public testing::ScreenTest {
protected:
    // The month totals are 60000 received against 50000 + 20000 spent. The year adds the October
    // inscription and the November salaries: 100000 received against 220000 spent. The 999999
    // expense belongs to the previous year and is never counted.
    void SetUp() override {
        ScreenTest::SetUp();
        // March 2026 (the month shown by "Ce mois") and earlier months of the year, one of another year.
        school.pay(QStringLiteral("elv_1"), PaymentType::mensualite, 60000, at(2026, 3, 2, 9), 3);
        school.pay(QStringLiteral("elv_1"), PaymentType::inscription, 40000, at(2025, 10, 3, 9));
        // Kept so tests can compare against its label and clone it.
        rent = school.spend(ExpenseCategory::loyer, 50000, at(2026, 3, 5, 11));
        // Stamped at midnight on the first of the month, so it tests that the very start of March
        // counts as March.
        school.spend(ExpenseCategory::eau, 20000, at(2026, 3, 1, 0));
        school.spend(ExpenseCategory::salaire, 150000, at(2025, 11, 28, 10));
        school.spend(ExpenseCategory::autre, 999999, at(2026, 3, 4, 10), testing::kLastYear);
    }

    // Every test calls open first, so the screen is built on the session and date that open set.
    FinanceScreen* screen() { return show(new FinanceScreen(*container)); }
    // Reads the labels from the table's expense list rather than from the view.
    QStringList tableLabels(FinanceScreen* s) const {
        QStringList labels;
        for (const ExpenseModel& e : s->expenseTable()->expenses()) labels << e.label;
        return labels;
    }

    ExpenseModel rent;
};

// Month: 70000 − 60000 gives a deficit of 10000. The share is 70000 / 60000 = 116.67 %, shown as
// 117 % in red. Year: 220000 − 100000 gives 120000.
TEST_F(FinanceScreenTest, MonthThenYearWhileTheTableAlwaysListsTheWholeYear) {
    open();
    FinanceScreen* s = screen();
    EXPECT_FALSE(s->wholeYear());
    EXPECT_EQ(s->resultCards()->incomeCard()->value(), QStringLiteral("60 000 FCFA"));
    EXPECT_EQ(s->resultCards()->expensesCard()->value(), QStringLiteral("70 000 FCFA"));
    EXPECT_EQ(s->resultCards()->resultCard()->label(), QStringLiteral("Déficit"));
    EXPECT_EQ(s->resultCards()->resultCard()->value(), QStringLiteral("10 000 FCFA"));
    EXPECT_TRUE(s->breakdownCard()->isVisibleTo(s));
    // The colours given before the screen was put in its window hold once it is shown.
    EXPECT_EQ(textColour(s->breakdownCard()->shareLabel()), theme::error);
    EXPECT_EQ(s->breakdownCard()->shareLabel()->text(), QStringLiteral("117 % des recettes"));
    EXPECT_EQ(s->resultCards()->resultCard()->valueColour(), theme::error);
    // Newest payment first, the other year's expense left out, whatever the period.
    const QStringList year{rent.label, QStringLiteral("Dépense 4"), QStringLiteral("Dépense 5")};
    EXPECT_EQ(tableLabels(s), year);

    // The second segment switches to the whole year, as wholeYear() then reports.
    click(find<SegmentedToggle>(QStringLiteral("periodToggle"))->segment(1));
    EXPECT_TRUE(s->wholeYear());
    EXPECT_EQ(s->resultCards()->incomeCard()->value(), QStringLiteral("100 000 FCFA"));
    EXPECT_EQ(s->resultCards()->expensesCard()->value(), QStringLiteral("220 000 FCFA"));
    EXPECT_EQ(s->resultCards()->resultCard()->value(), QStringLiteral("120 000 FCFA"));
    EXPECT_EQ(tableLabels(s), year);
}

TEST_F(FinanceScreenTest, AMonthWithoutExpensesHasNoBreakdown) {
    // February holds no payment and no expense, so the result is 0 and the breakdown is hidden,
    // while the table still lists the three expenses of the year.
    open(UserRole::comptable, at(2026, 2, 10, 9));
    FinanceScreen* s = screen();
    EXPECT_EQ(s->resultCards()->resultCard()->label(), QStringLiteral("Résultat"));
    EXPECT_EQ(s->resultCards()->resultCard()->value(), QStringLiteral("0 FCFA"));
    EXPECT_FALSE(s->breakdownCard()->isVisibleTo(s));
    EXPECT_EQ(s->expenseTable()->expenses().size(), 3u);
}

TEST_F(FinanceScreenTest, TableRowsShowDatePayeeMethodAndARedAmount) {
    // A copy of the rent expense with a new id and a later payment date, so it sorts to row 0. The
    // original rent falls to row 1.
    ExpenseModel paid = rent;
    paid.id = QStringLiteral("dep_paid");
    paid.paidAt = at(2026, 3, 9, 8);
    paid.payee = QStringLiteral("SCI Les Almadies");
    paid.method = PaymentMethod::orangeMoney;
    // Saved through the repository before open, so the screen loads it with the rest.
    ExpenseRepository(school.db()).save(paid);
    open();
    FinanceScreen* s = screen();
    const QAbstractItemModel* model = s->expenseTable()->view()->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("09/03/2026"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Loyer"));
    EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("SCI Les Almadies"));
    // Row 1 is the original rent, which has no payee, so a dash takes its place.
    EXPECT_EQ(model->index(1, 3).data().toString(), QStringLiteral("—"));
    EXPECT_EQ(model->index(0, 4).data().toString(), QStringLiteral("Orange Money"));
    EXPECT_EQ(model->index(0, 5).data().toString(), QStringLiteral("50 000 FCFA"));
    EXPECT_EQ(model->index(0, 5).data(Qt::ForegroundRole).value<QColor>(), theme::error);
    // Column 6 carries a button cell rather than text; its tooltip names the action.
    EXPECT_EQ(model->index(0, 6).data(table::ButtonRole).value<table::ButtonCell>().toolTip,
              QStringLiteral("Supprimer"));
}

TEST_F(FinanceScreenTest, NewExpenseOnlyForDirectorAccountantAndSecretaryDeleteForEveryone) {
    for (const auto role :
         {std::optional(UserRole::directeur), std::optional(UserRole::comptable), std::optional(UserRole::secretaire),
          std::optional(UserRole::enseignant), std::optional<UserRole>()}) {
        open(role);
        FinanceScreen* s = screen();
        // Every role except teacher, and the absence of a role, may create expenses.
        const bool writer = role && *role != UserRole::enseignant;
        EXPECT_EQ(find<QPushButton>(QStringLiteral("newExpenseButton")) != nullptr, writer);
        // The delete cell is present for every role, including no role.
        EXPECT_TRUE(s->expenseTable()
                        ->view()
                        ->model()
                        ->index(0, ExpenseTable::kDeleteColumn)
                        .data(table::ButtonRole)
                        .canConvert<table::ButtonCell>());
        // Removes this role's screen from the window and lets pending events run before the next
        // role is opened.
        window().setCentralWidget(nullptr);
        settle();
    }
}

TEST_F(FinanceScreenTest, DeletingAsksThenRefreshesTableAndFigures) {
    open(UserRole::secretaire);
    FinanceScreen* s = screen();
    // Emitting the signal directly acts as the delete button. The front of the list is the rent,
    // the newest expense.
    emit s->expenseTable()->deleteRequested(s->expenseTable()->expenses().front());
    // Lets the confirmation dialog appear before it is looked up.
    settle();
    auto* confirm = dialog<ConfirmDialog>(QStringLiteral("confirmDialog"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), QStringLiteral("Supprimer cette dépense"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("confirmDialogText"))->text(), rent.label + QStringLiteral(" — 50 000 FCFA"));
    click(confirm->cancelButton());
    // Cancelling leaves all three expenses.
    EXPECT_EQ(s->expenseTable()->expenses().size(), 3u) << "cancelled: nothing deleted";

    emit s->expenseTable()->deleteRequested(s->expenseTable()->expenses().front());
    settle();
    click(dialog<ConfirmDialog>(QStringLiteral("confirmDialog"))->confirmButton());
    EXPECT_EQ(s->expenseTable()->expenses().size(), 2u);
    // With the rent gone, March expenses fall to 20000 against 60000 received, so the label turns
    // back to "Résultat".
    EXPECT_EQ(s->resultCards()->expensesCard()->value(), QStringLiteral("20 000 FCFA"));
    EXPECT_EQ(s->resultCards()->resultCard()->label(), QStringLiteral("Résultat"));
    // The row is gone from the stored year too, not only from the view.
    EXPECT_EQ(ExpenseRepository(school.db()).getAll(kYear).size(), 2u);
}

TEST_F(FinanceScreenTest, TheDeleteKeyAsksForTheCurrentRow) {
    open();
    FinanceScreen* s = screen();
    DataTableView* table = s->expenseTable()->view();
    table->setFocus();
    // Row 1 is the March 1 expense; the dialog must name it and not the first row.
    table->setCurrentIndex(table->model()->index(1, 0));
    QTest::keyClick(table, Qt::Key_Delete);
    settle();
    auto* confirm = dialog<ConfirmDialog>(QStringLiteral("confirmDialog"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(find<QLabel>(QStringLiteral("confirmDialogText"))->text().startsWith(QStringLiteral("Dépense 4")));
}

TEST_F(FinanceScreenTest, WithoutAcademicYearNothingShowsAndTheFormDoesNotOpen) {
    // Removing the school configuration leaves no academic year, so there are no figures and no
    // expenses.
    school.db().customStatement(QStringLiteral("DELETE FROM school_config_table"));
    open();
    FinanceScreen* s = screen();
    EXPECT_EQ(s->resultCards()->incomeCard()->value(), QStringLiteral("0 FCFA"));
    EXPECT_TRUE(s->expenseTable()->expenses().empty());
    EXPECT_EQ(s->expenseTable()->view()->emptyText(), QStringLiteral("Aucune dépense enregistrée"));
    click(find<QPushButton>(QStringLiteral("newExpenseButton")));
    // The button exists, but clicking it opens no form.
    EXPECT_EQ(dialog(QStringLiteral("expenseFormDialog")), nullptr);
}

}  // namespace
}  // namespace tav
