#pragma once

#include "presentation/widgets/charts/bar_chart.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

namespace tav {

// The legend of a chart: a coloured dot and the series' name for each series ("Recettes", "Dépenses"),
// on one line, for the right end of a TitledCard's title line. Painted: it only shows.
// objectName "chartLegend" unless named.
class ChartLegend : public QWidget {
    Q_OBJECT
public:
    explicit ChartLegend(const QList<BarChart::Series>& series, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry {
        QString name;
        QPixmap dot;
        int width = 0;  // the name's
    };

    QFont m_font;
    QList<Entry> m_entries;
};

}  // namespace tav
