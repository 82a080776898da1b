#include "presentation/screens/admin/figure_cards.h"

#include "core/extensions/number_formatting.h"
#include "core/pdf/formatters.h"
#include "presentation/providers/dashboard_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/shown_value.h"
#include "presentation/providers/summary_providers.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/charts/stat_card.h"
#include "presentation/widgets/layout/card_grid.h"

#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kTileWidth = 240;
constexpr int kTileHeight = 104;

// The signs of Mars and Venus, on the shell icons' 24 × 24 grid.
QIcon genderIcon(bool female) {
    return theme::icon(female ? u"female" : u"male", theme::ink, 16);
}

// A tile as high as a figure card needs, never more than kTileHeight: a wrapped second row then sits as
// close to the first as the columns sit to each other.
int tileHeight() {
    const StatCard probe(QStringLiteral("Élèves inscrits"), QStringLiteral("0"), QIcon());
    return qMin(kTileHeight, probe.sizeHint().height());
}

StatCard* card(const QString& name, const QString& label, const QIcon& icon) {
    auto* figure = new StatCard(label, QStringLiteral("0"), icon);
    figure->setObjectName(name);
    return figure;
}

}  // namespace

FigureCards::FigureCards(state::Container& container, bool money, QWidget* parent)
    : QWidget(parent),
      m_watch(container, this, [this] { refresh(); }),
      m_grid(new CardGrid(kTileWidth, tileHeight())),
      m_enrolled(card(QStringLiteral("enrolledCard"), QStringLiteral("Élèves inscrits"),
                      theme::icon(u"pupils", theme::ink, 16))),
      m_classes(
          card(QStringLiteral("classesCard"), QStringLiteral("Classes"), theme::icon(u"classes", theme::ink, 16))),
      m_boys(card(QStringLiteral("boysCard"), QStringLiteral("Garçons"), genderIcon(false))),
      m_girls(card(QStringLiteral("girlsCard"), QStringLiteral("Filles"), genderIcon(true))) {
    setObjectName(QStringLiteral("figureCards"));
    m_grid->setObjectName(QStringLiteral("figureGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    m_money = !money;  // so that the view is built, and read, once
    setMoneyView(money);
}

void FigureCards::setMoneyView(bool money) {
    if (money == m_money && m_grid->count() > 0) return;
    m_money = money;
    QList<QWidget*> cards{m_enrolled, m_classes, m_boys, m_girls};
    if (money) {
        m_revenue = card(QStringLiteral("revenueCard"), QStringLiteral("Recettes du mois"),
                         theme::icon(u"trend-up", theme::primary, 16));
        m_revenue->setColours(theme::primarySoft, theme::primary);
        m_payroll = card(QStringLiteral("payrollCard"), QStringLiteral("Masse salariale"),
                         theme::icon(u"people", theme::warning, 16));
        m_payroll->setColours(theme::warningBackground, theme::warning);
        cards << m_revenue << m_payroll;
    } else {
        // The grid deletes the cards it no longer shows.
        m_revenue = nullptr;
        m_payroll = nullptr;
    }
    m_grid->setCards(cards);
    refresh();
}

void FigureCards::refresh() {
    const DashboardStats stats = shownOr(m_watch.watch(dashboardStatsProvider), DashboardStats{});
    m_enrolled->setValue(NumberFormatting::groupDigits(stats.enrolledStudents, QLatin1Char(' ')));
    m_classes->setValue(QString::number(stats.classCount));
    m_boys->setValue(NumberFormatting::groupDigits(stats.boys, QLatin1Char(' ')));
    m_girls->setValue(NumberFormatting::groupDigits(stats.girls, QLatin1Char(' ')));
    if (!m_revenue || !m_payroll) return;
    // This month's receipts are the last month of the six-month chart's: read once for both.
    const std::vector<MonthPoint>& trend = shownRef(m_watch.watch(revenueTrendProvider));
    m_revenue->setValue(Formatters::montant(trend.empty() ? 0 : trend.back().revenue) + QStringLiteral(" F"));
    m_payroll->setValue(Formatters::montant(shownOr(m_watch.watch(monthlyPayrollProvider), qint64(0))) +
                        QStringLiteral(" F"));
}

}  // namespace tav

#include "moc_figure_cards.cpp"
