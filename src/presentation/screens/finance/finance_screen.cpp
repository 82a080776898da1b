/*
 * Builds the accounting section: a page scaffold carrying the period toggle, and a scrolling
 * column holding the result cards, the breakdown and the expense table. refresh is the one path
 * that fills them; it reads the current user, the chosen period's summary and the expense list
 * through m_watch, so a change to any of them runs refresh again. Recording goes through
 * ExpenseFormDialog, deleting through a confirm dialog and the expense repository; each calls
 * refresh::expenses only after a successful write.
 */
#include "presentation/screens/finance/finance_screen.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/shown_value.h"
#include "presentation/providers/summary_providers.h"
#include "presentation/screens/finance/breakdown_card.h"
#include "presentation/screens/finance/expense_form_dialog.h"
#include "presentation/screens/finance/expense_table.h"
#include "presentation/screens/finance/result_cards.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/segmented_toggle.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kColumnWidth = 1180;

}  // namespace

FinanceScreen::FinanceScreen(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_page(new PageScaffold(QStringLiteral("Comptabilité"), this)),
      m_period(new SegmentedToggle({QStringLiteral("Ce mois"), QStringLiteral("Année entière")})) {
    setObjectName(QStringLiteral("financeScreen"));
    m_period->setObjectName(QStringLiteral("periodToggle"));
    m_page->addTool(m_period);

    // The column is put in the page before it is filled and its cards made in it: a card moved to another
    // parent is styled again, with all it holds.
    auto* content = new QWidget;
    m_page->setBody(content, PageScaffold::Body::Scroll, kColumnWidth);
    m_result = new ResultCards(content);
    m_breakdown = new BreakdownCard(content);
    m_table = new ExpenseTable(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(m_result);
    column->addWidget(m_breakdown);
    column->addWidget(m_table);
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    connect(m_period, &SegmentedToggle::currentChanged, this, [this](int index) {
        // Index 1 is "Année entière" and index 0 "Ce mois", in the order given to the toggle.
        m_wholeYear = index == 1;
        refresh();
    });
    connect(m_table, &ExpenseTable::deleteRequested, this, &FinanceScreen::confirmDelete);
    // The first refresh runs only once all three children exist, because refresh uses m_result,
    // m_breakdown and m_table without checking them.
    refresh();
}

bool FinanceScreen::canRecord() {
    // Watched, not just read, so a change of user runs refresh and the new-expense button appears
    // or goes; with no user the answer is false.
    const auto& user = m_watch.watch(currentUserProvider);
    return user && (user->role == UserRole::directeur || user->role == UserRole::comptable ||
                    user->role == UserRole::secretaire);
}

void FinanceScreen::refresh() {
    const bool record = canRecord();
    // The button is made once and deleted when the role stops allowing it, so there is at most
    // one; when nothing changed neither branch runs.
    if (record && !m_newExpense) {
        m_newExpense =
            new QPushButton(theme::icon(u"minus-circle", theme::surface, 16), QStringLiteral("Nouvelle dépense"));
        m_newExpense->setObjectName(QStringLiteral("newExpenseButton"));
        theme::setVariant(m_newExpense, theme::ButtonVariant::Primary);
        connect(m_newExpense, &QPushButton::clicked, this, &FinanceScreen::openForm);
        m_page->addAction(m_newExpense);
    } else if (!record && m_newExpense) {
        delete m_newExpense;
        m_newExpense = nullptr;
    }

    // Only the period shown is watched; the other keeps its figures until it is invalidated.
    const auto& summaryEntry = m_wholeYear ? yearlySummaryProvider : monthlySummaryProvider;
    // While the period's summary has nothing to show, the cards get FinancialSummary::empty().
    const FinancialSummary summary = shownOr(m_watch.watch(summaryEntry), FinancialSummary::empty());
    m_result->setSummary(summary);
    m_breakdown->setSummary(summary);
    m_breakdown->setVisible(!summary.expensesByCategory.isEmpty());
    // The table gets the year's expense list whichever period is chosen.
    m_table->setExpenses(shownOr(m_watch.watch(expenseListProvider), std::vector<ExpenseModel>{}));
}

void FinanceScreen::openForm() {
    // Read, not watched, so opening the form does not subscribe the screen to the year; with no
    // current academic year the click does nothing.
    const auto year = m_container.read(currentAcademicYearProvider);
    if (!year) return;
    auto* form = new ExpenseFormDialog(m_container, *year, this);
    form->openFor(this, [this](const DialogResult& result) {
        // Only a result holding true, from a save, leads to refresh::expenses; "Annuler" or a
        // non-bool result falls back to false.
        if (result.valueAs<bool>().value_or(false)) refresh::expenses(m_container);
    });
}

void FinanceScreen::confirmDelete(const ExpenseModel& expense) {
    ConfirmDialog::ask(
        this,
        {.title = QStringLiteral("Supprimer cette dépense"),
         .text = expense.label + QStringLiteral(" — ") + Formatters::montant(expense.amount) + QStringLiteral(" FCFA"),
         .confirmLabel = QStringLiteral("Supprimer"),
         .destructive = true},
        [this, expense](bool yes) {
            if (yes) remove(expense);
        });
}

void FinanceScreen::remove(const ExpenseModel& expense) {
    try {
        // Any exception from the repository, of whatever type, becomes a message through
        // state::AsyncError.
        m_container.read(expenseRepositoryProvider).remove(expense.id);
    } catch (...) {
        // The row stays; say why rather than leave the click unanswered.
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
        return;
    }
    refresh::expenses(m_container);
}

}  // namespace tav

#include "moc_finance_screen.cpp"
