#pragma once

#include "data/models/expense_model.h"
#include "platform/state/state.h"

#include <QWidget>

class QPushButton;

namespace tav {

class BreakdownCard;
class ExpenseTable;
class PageScaffold;
class ResultCards;
class SegmentedToggle;

// The "Comptabilité" section: the receipts, expenses and result of the current calendar month ("Ce mois")
// or of the whole academic year ("Année entière"), the period's expenses by category, and the table of
// every expense of the year. The director, the accountant and the secretary record expenses; anyone who
// reaches the section may delete one. The period starts on "Ce mois" each time the section opens.
// Children: "pageScaffold", "periodToggle", "newExpenseButton" (those three roles only), "resultCards",
// "breakdownCard" (only when the period has expenses), "expenseTable". objectName "financeScreen".
class FinanceScreen : public QWidget {
    Q_OBJECT
public:
    explicit FinanceScreen(state::Container& container, QWidget* parent = nullptr);

    bool wholeYear() const { return m_wholeYear; }
    ResultCards* resultCards() const { return m_result; }
    BreakdownCard* breakdownCard() const { return m_breakdown; }
    ExpenseTable* expenseTable() const { return m_table; }

private:
    void refresh();
    bool canRecord();
    void openForm();
    void confirmDelete(const ExpenseModel& expense);
    void remove(const ExpenseModel& expense);

    state::Container& m_container;
    state::Watcher m_watch;
    bool m_wholeYear = false;
    PageScaffold* m_page;
    SegmentedToggle* m_period;
    QPushButton* m_newExpense = nullptr;
    ResultCards* m_result = nullptr;
    BreakdownCard* m_breakdown = nullptr;
    ExpenseTable* m_table = nullptr;
};

}  // namespace tav
