#pragma once

#include "data/models/month_point.h"
#include "platform/state/state.h"

#include <QWidget>

#include <vector>

namespace tav {

class BarChart;
class CaptionValue;

// "Six derniers mois": the receipts (blue) and expenses (orange) of the current month and the five before
// it as bars, 120 px for the largest value, never under 3 px, grey for nothing, each with its amount on
// hover; under them the totals over the six months and their result ("Résultat" in blue, or "Déficit" in
// red). Hidden while the trend is empty (loading, or no academic year).
// Children: "trendChart" (a BarChart), "totalReceipts", "totalExpenses", "trendResult" (CaptionValues).
class TrendCard : public QWidget {
    Q_OBJECT
public:
    explicit TrendCard(state::Container& container, QWidget* parent = nullptr);

    void setPoints(const std::vector<MonthPoint>& points);
    BarChart* chart() const { return m_chart; }

private:
    void refresh();

    state::Watcher m_watch;
    BarChart* m_chart;
    CaptionValue* m_receipts;
    CaptionValue* m_expenses;
    CaptionValue* m_result;
};

}  // namespace tav
