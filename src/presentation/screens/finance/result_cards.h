#pragma once

#include "data/models/expense_model.h"

#include <QWidget>

namespace tav {

class StatCard;

// The accounting screen's result row: "Recettes" in blue, "Dépenses" in red and, highlighted, "Résultat"
// (blue, a wallet) or, when the expenses exceed the receipts, "Déficit" (red on light red, a warning sign),
// always shown without a sign. Three cards of equal width.
// Children: "incomeCard", "expensesCard", "resultCard" (StatCards).
class ResultCards : public QWidget {
    Q_OBJECT
public:
    explicit ResultCards(QWidget* parent = nullptr);

    void setSummary(const FinancialSummary& summary);

    StatCard* incomeCard() const { return m_income; }
    StatCard* expensesCard() const { return m_expenses; }
    StatCard* resultCard() const { return m_result; }

    // "25 000 FCFA".
    static QString money(qint64 amount);

private:
    StatCard* m_income;
    StatCard* m_expenses;
    StatCard* m_result;
};

}  // namespace tav
