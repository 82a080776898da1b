/*
 * Builds the six-month trend card: a two-series bar chart with a legend, a rule, and three totals
 * beneath. The constructor configures the chart and the layout once, then calls refresh, and the
 * watcher reruns refresh on each change. refresh turns the revenue trend into a list of points,
 * empty on error, and passes it to setPoints. setPoints makes one pair of bars per month, sums
 * both series, and shows their difference as a result or a deficit, hiding the whole card when
 * there are no points.
 */
#include "presentation/screens/admin/trend_card.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/summary_providers.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/charts/bar_chart.h"
#include "presentation/widgets/charts/chart_legend.h"
#include "presentation/widgets/labels/caption_value.h"
#include "presentation/widgets/layout/titled_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tav {
namespace {

// The shortest and tallest bar heights handed to the chart.
constexpr int kMinBar = 3;
constexpr int kMaxBar = 120;

// Every amount on this card, in the tooltips and the totals alike, ends with " FCFA".
QString fcfa(qint64 amount) {
    return Formatters::montant(amount) + QStringLiteral(" FCFA");
}

}  // namespace

TrendCard::TrendCard(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_watch(container, this, [this] { refresh(); }),
      m_chart(new BarChart),
      m_receipts(new CaptionValue(QStringLiteral("Total recettes"))),
      m_expenses(new CaptionValue(QStringLiteral("Total dépenses"))),
      m_result(new CaptionValue(QStringLiteral("Résultat"))) {
    setObjectName(QStringLiteral("trendCard"));
    m_chart->setObjectName(QStringLiteral("trendChart"));
    m_receipts->setObjectName(QStringLiteral("totalReceipts"));
    m_expenses->setObjectName(QStringLiteral("totalExpenses"));
    m_result->setObjectName(QStringLiteral("trendResult"));
    // The series order matches the order of each group's values in setPoints, receipts first and
    // expenses second; the legend is built from the same list.
    const QList<BarChart::Series> series{{QStringLiteral("Recettes"), theme::primary},
                                         {QStringLiteral("Dépenses"), theme::warning}};
    m_chart->setSeries(series);
    m_chart->setBarHeights(kMinBar, kMaxBar);
    m_chart->setZeroColour(theme::border);
    // A bar's tooltip shows only its amount; the two index arguments are not used.
    m_chart->setToolTipText([](int, int, qint64 value) { return fcfa(value); });
    m_receipts->setValueColour(theme::primary);
    m_expenses->setValueColour(theme::warning);

    auto* card = new TitledCard(QStringLiteral("Six derniers mois"));
    card->setTrailing(new ChartLegend(series));
    card->content()->addWidget(m_chart);
    // A one-pixel rule, drawn by filling its background with the border colour through the
    // palette.
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette line = rule->palette();
    line.setColor(QPalette::Window, theme::border);
    rule->setPalette(line);
    card->content()->addSpacing(4);
    card->content()->addWidget(rule);
    auto* totals = new QHBoxLayout;
    totals->setContentsMargins(0, 4, 0, 0);
    totals->setSpacing(40);
    totals->addWidget(m_receipts);
    totals->addWidget(m_expenses);
    totals->addWidget(m_result);
    totals->addStretch(1);
    card->content()->addLayout(totals);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    refresh();
}

void TrendCard::refresh() {
    const auto& trend = m_watch.watch(revenueTrendProvider);
    // An error gives an empty list, as does valueOr when there is no value, and an empty list
    // hides the card.
    setPoints(trend.isError() ? std::vector<MonthPoint>{} : trend.valueOr({}));
}

void TrendCard::setPoints(const std::vector<MonthPoint>& points) {
    // Hidden when there are no points, yet the rest still runs, so the chart is cleared and the
    // totals read zero.
    setVisible(!points.empty());
    QList<BarChart::Group> groups;
    qint64 receipts = 0;
    qint64 expenses = 0;
    for (const MonthPoint& point : points) {
        // One group per month, its two values in series order.
        groups.append({point.label(), {point.revenue, point.expenses}});
        receipts += point.revenue;
        expenses += point.expenses;
    }
    m_chart->setGroups(groups);
    m_receipts->setValue(fcfa(receipts));
    m_expenses->setValue(fcfa(expenses));
    // Equal totals count as a result of 0, not a deficit.
    const bool deficit = receipts < expenses;
    m_result->setCaption(deficit ? QStringLiteral("Déficit") : QStringLiteral("Résultat"));
    // The amount shown is never negative; the caption and the red colour carry the sign. For
    // example, receipts of 500 000 and expenses of 650 000 give Déficit 150 000.
    m_result->setValue(fcfa(deficit ? expenses - receipts : receipts - expenses));
    m_result->setValueColour(deficit ? theme::error : theme::primary);
}

}  // namespace tav

#include "moc_trend_card.cpp"
