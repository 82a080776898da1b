#pragma once

#include "presentation/widgets/bar_chart.h"

#include <QWidget>

namespace tav {

// The legend of a chart: a coloured dot and the series' name for each series ("Recettes", "Dépenses"),
// on one line, for the right end of a TitledCard's title line. objectName "chartLegend" unless named.
class ChartLegend : public QWidget {
    Q_OBJECT
public:
    explicit ChartLegend(const QList<BarChart::Series>& series, QWidget* parent = nullptr);
};

}  // namespace tav
