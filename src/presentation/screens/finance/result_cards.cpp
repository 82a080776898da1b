/*
 * Shows three StatCards side by side and fills them from a FinancialSummary, switching the third
 * between a result and a deficit. The constructor ends with setSummary of an empty summary, so the
 * cards start in the state setSummary gives rather than keeping their initial texts.
 */
#include "presentation/screens/finance/result_cards.h"

#include "core/pdf/formatters.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/charts/stat_card.h"

#include <QHBoxLayout>

namespace tav {

ResultCards::ResultCards(QWidget* parent)
    : QWidget(parent),
      m_income(new StatCard(QStringLiteral("Recettes"), money(0), theme::icon(u"trend-up", theme::primary), this)),
      m_expenses(new StatCard(QStringLiteral("Dépenses"), money(0), theme::icon(u"trend-down", theme::error), this)),
      m_result(new StatCard(QStringLiteral("Résultat"), money(0), theme::icon(u"wallet", theme::primary), this)) {
    setObjectName(QStringLiteral("resultCards"));
    m_income->setObjectName(QStringLiteral("incomeCard"));
    m_expenses->setObjectName(QStringLiteral("expensesCard"));
    m_result->setObjectName(QStringLiteral("resultCard"));
    m_income->setColours(std::nullopt, theme::primary);
    m_expenses->setColours(std::nullopt, theme::error);
    m_result->setHighlighted(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Equal stretch of 1 for each card gives them equal widths.
    for (StatCard* card : {m_income, m_expenses, m_result}) layout->addWidget(card, 1);
    setSummary(FinancialSummary::empty());
}

// Static, so the constructor's initialiser list can call it before any member exists.
QString ResultCards::money(qint64 amount) {
    return Formatters::montant(amount) + QStringLiteral(" FCFA");
}

void ResultCards::setSummary(const FinancialSummary& summary) {
    m_income->setValue(money(summary.income));
    m_expenses->setValue(money(summary.expenses));
    // Income 100 000 and expenses 150 000 give -50 000, a deficit shown as 50 000 FCFA; equal
    // amounts give 0, shown as "Résultat" 0 FCFA. Each branch sets label, value, icon and colours,
    // so switching back leaves nothing of the other state.
    const bool deficit = summary.income - summary.expenses < 0;
    if (deficit) {
        m_result->setLabel(QStringLiteral("Déficit"));
        m_result->setValue(money(summary.expenses - summary.income));
        m_result->setIcon(theme::icon(u"warning-outline", theme::error));
        m_result->setColours(theme::errorBackground, theme::error);
    } else {
        m_result->setLabel(QStringLiteral("Résultat"));
        m_result->setValue(money(summary.income - summary.expenses));
        m_result->setIcon(theme::icon(u"wallet", theme::primary));
        m_result->setColours(theme::primarySoft, theme::primary);
    }
}

}  // namespace tav

#include "moc_result_cards.cpp"
