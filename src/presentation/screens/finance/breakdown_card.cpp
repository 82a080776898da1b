/*
 * Fills the "Répartition des dépenses" card from a FinancialSummary. setSummary sets the figure
 * beside the title and its colour, then throws away every category row and builds new ones in
 * byAmount's order. categoryRow makes each row, and its bar is measured against the largest
 * amount. percentOf, shareOfReceipts and overNinetyPercent do their arithmetic in whole numbers.
 */
#include "presentation/screens/finance/breakdown_card.h"

#include "core/pdf/formatters.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/charts/thin_progress_bar.h"
#include "presentation/widgets/layout/titled_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {
namespace {

// Made in `parent`, each part in the row: a widget moved to another parent is styled again.
QWidget* categoryRow(ExpenseCategory category, qint64 amount, qint64 expenses, qint64 largest, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("breakdownRow"));
    auto* label = new QLabel(ExpenseCategoryX::displayName(category), row);
    label->setObjectName(QStringLiteral("breakdownLabel"));
    theme::setTextStyle(label, theme::TextStyle::Body);
    auto* money = new QLabel(Formatters::montant(amount) + QStringLiteral(" FCFA"), row);
    money->setObjectName(QStringLiteral("breakdownAmount"));
    money->setFont(theme::font(theme::TextStyle::Emphasis));
    theme::setTextColour(money, theme::ink);
    // With no expenses at all the percent stays empty, which keeps percentOf away from a whole of
    // zero.
    auto* percent = new QLabel(
        expenses > 0 ? QString::number(BreakdownCard::percentOf(amount, expenses)) + QStringLiteral(" %") : QString(),
        row);
    percent->setObjectName(QStringLiteral("breakdownPercent"));
    theme::setTextStyle(percent, theme::TextStyle::Muted);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    percent->setMinimumWidth(48);
    auto* bar = new ThinProgressBar(5, row);
    bar->setColour(theme::warning);
    // Example: with 300000 the largest amount and 150000 in this row, the bar is half full; when
    // the largest amount is above zero, its own row fills its bar.
    bar->setRatio(largest > 0 ? double(amount) / double(largest) : 0.0);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(label);
    line->addWidget(money);
    line->addStretch(1);
    line->addWidget(percent);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(line);
    layout->addWidget(bar);
    return row;
}

}  // namespace

BreakdownCard::BreakdownCard(QWidget* parent)
    : QWidget(parent),
      m_card(new TitledCard(QStringLiteral("Répartition des dépenses"), this)),
      m_share(new QLabel(m_card)),
      m_rows(new QVBoxLayout) {
    setObjectName(QStringLiteral("breakdownCard"));
    m_share->setObjectName(QStringLiteral("breakdownShare"));
    m_share->setFont(theme::font(theme::TextStyle::Action));
    // The share label sits at the right of the card's title.
    m_card->setTrailing(m_share);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(14);
    // The rows have their own layout inside the card's content, so setSummary can empty it without
    // touching anything else.
    m_card->content()->addLayout(m_rows);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

// Adding whole before dividing by 2 × whole rounds halves up: 1 of 8 gives (200 + 8) / 16 = 13,
// and 720000 of 1000000 gives 145000000 / 2000000 = 72.
qint64 BreakdownCard::percentOf(qint64 part, qint64 whole) {
    // In whole numbers, so that 90 % or 12.5 % never lands on the wrong side through a rounding error.
    return (200 * part + whole) / (2 * whole);
}

std::optional<QString> BreakdownCard::shareOfReceipts(const FinancialSummary& summary) {
    // Receipts of zero or less give no figure, and setSummary then hides the label.
    if (summary.income <= 0) return std::nullopt;
    return QString::number(percentOf(summary.expenses, summary.income)) + QStringLiteral(" % des recettes");
}

bool BreakdownCard::overNinetyPercent(const FinancialSummary& summary) {
    // Compared as expenses × 10 against receipts × 9, without any division: 900 of 1000 gives
    // 9000, which is not above 9000, so it stays muted; 901 of 1000 turns red.
    return summary.income > 0 && summary.expenses * 10 > summary.income * 9;
}

ExpenseBreakdown BreakdownCard::byAmount(const ExpenseBreakdown& breakdown) {
    ExpenseBreakdown sorted = breakdown;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

void BreakdownCard::setSummary(const FinancialSummary& summary) {
    const auto share = shareOfReceipts(summary);
    m_share->setText(share.value_or(QString()));
    m_share->setVisible(share.has_value());
    theme::setTextColour(m_share, overNinetyPercent(summary) ? theme::error : theme::muted);

    // A handful of rows without editors: drawn again whole.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // Deleting the row widget also takes its labels and bar, which are its children.
        delete item->widget();
        delete item;
    }
    const ExpenseBreakdown sorted = byAmount(summary.expensesByCategory);
    // An empty breakdown gives largest 0 and adds no rows.
    const qint64 largest = sorted.isEmpty() ? 0 : sorted.first().second;
    for (const auto& [category, amount] : sorted)
        m_rows->addWidget(categoryRow(category, amount, summary.expenses, largest, m_rows->parentWidget()));
}

}  // namespace tav

#include "moc_breakdown_card.cpp"
