#pragma once

#include "platform/state/state.h"

#include <QWidget>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tav {

class AbsencesCard;
class DashboardHeader;
class FigureCards;
class RecentEnrolmentsCard;
class RecentPaymentsCard;
class RecentSalariesCard;
class StatePane;
class TrendCard;

// "Tableau de bord", the page every role opens first: the school's header, its figures, and for the
// director and the accountant the month's receipts and payroll, the six-month chart, the latest payments
// and salaries; then the day's absences and the latest enrolments for everyone. It only reads. Without a
// school configuration it says so and offers "Recharger". Opening it again reads only the day's absences
// again (so that a roll call taken meanwhile, or a new day, shows); its other figures are read when what
// they count changed.
// Children: "dashboardBody" (a StatePane whose empty page holds "reloadButton"), "dashboardScroll",
// "dashboardHeader", "figureCards", "trendCard", "absencesCard", "recentEnrolments", "recentPayments",
// "recentSalaries". objectName "dashboardScreen".
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(state::Container& container, QWidget* parent = nullptr);

    bool moneyView() const { return m_money; }
    StatePane* body() const { return m_body; }

private:
    void refresh();
    void setMoneyView(bool money);

    state::Container& m_container;
    state::Watcher m_watch;
    bool m_money = false;
    bool m_missingShown = false;  // the page saying the configuration is missing, made once needed
    StatePane* m_body;
    QScrollArea* m_scroll;
    DashboardHeader* m_header;
    FigureCards* m_figures;
    AbsencesCard* m_absences;
    RecentEnrolmentsCard* m_enrolments;
    // The money cards exist only in the money view; the latest payments take a half kept for them.
    QVBoxLayout* m_column = nullptr;
    QWidget* m_paymentsSlot;
    TrendCard* m_trend = nullptr;
    RecentPaymentsCard* m_payments = nullptr;
    RecentSalariesCard* m_salaries = nullptr;
};

}  // namespace tav
