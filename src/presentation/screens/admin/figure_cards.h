#pragma once

#include "platform/state/state.h"

#include <QWidget>

namespace tav {

class CardGrid;
class StatCard;

// The dashboard's figures in tiles: "Élèves inscrits", "Classes", "Garçons" and "Filles", then, for the
// roles that handle money, "Recettes du mois" (pale blue) and "Masse salariale" (pale orange). A figure
// still loading reads 0. Children: "figureGrid" and the StatCards "enrolledCard", "classesCard",
// "boysCard", "girlsCard", "revenueCard", "payrollCard".
class FigureCards : public QWidget {
    Q_OBJECT
public:
    // `money`: the view to build first (the grid then places its tiles once).
    FigureCards(state::Container& container, bool money = false, QWidget* parent = nullptr);

    void setMoneyView(bool money);
    CardGrid* grid() const { return m_grid; }

private:
    void refresh();

    state::Watcher m_watch;
    bool m_money = false;
    CardGrid* m_grid;
    StatCard* m_enrolled;
    StatCard* m_classes;
    StatCard* m_boys;
    StatCard* m_girls;
    StatCard* m_revenue = nullptr;  // money view only
    StatCard* m_payroll = nullptr;
};

}  // namespace tav
