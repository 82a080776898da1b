#pragma once

#include "data/models/expense_model.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tav {

class TitledCard;

// "Répartition des dépenses": the period's expenses by category, largest first (equal sums keep the order
// in which their categories were first met), each with its amount, its share of the expenses and an amber
// bar against the largest; at the right of the title, what the expenses take of the receipts, red above
// 90 %. Children: "breakdownShare" (the title's figure), one "breakdownRow" per category holding
// "breakdownLabel", "breakdownAmount", "breakdownPercent" and a ThinProgressBar.
class BreakdownCard : public QWidget {
    Q_OBJECT
public:
    explicit BreakdownCard(QWidget* parent = nullptr);

    void setSummary(const FinancialSummary& summary);

    // part ÷ whole × 100 to the nearest whole number, halves up (both never negative); whole must not be 0.
    static qint64 percentOf(qint64 part, qint64 whole);
    // "72 % des recettes", or nothing without receipts.
    static std::optional<QString> shareOfReceipts(const FinancialSummary& summary);
    // Whether the expenses take strictly more than 90 % of the receipts.
    static bool overNinetyPercent(const FinancialSummary& summary);
    // The categories by amount, largest first, equal amounts in their first order.
    static ExpenseBreakdown byAmount(const ExpenseBreakdown& breakdown);

    QLabel* shareLabel() const { return m_share; }

private:
    TitledCard* m_card;
    QLabel* m_share;
    QVBoxLayout* m_rows;
};

}  // namespace tav
