#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

namespace tav {

// Columns of side-by-side bars drawn from rectangles, one column per group with its label under it (the
// dashboard's six months of receipts and expenses). Heights follow the largest value of the chart: a value
// v is v / max × maxBar pixels high, never below minBar nor above maxBar (every bar minBar high when all
// values are 0); a bar whose value is 0 is drawn in the light grey. Hovering a bar shows its tooltip.
//
//   auto* chart = new BarChart(this);
//   chart->setSeries({{QStringLiteral("Recettes"), theme::primary}, {QStringLiteral("Dépenses"), theme::warning}});
//   chart->setGroups({{QStringLiteral("jan"), {120000, 45000}}, ...});
//   chart->setToolTipText([](int, int, qint64 v) { return formatAmount(v) + QStringLiteral(" FCFA"); });
//
// objectName "barChart" unless named.
class BarChart : public QWidget {
    Q_OBJECT
public:
    struct Series {
        QString name;
        QColor colour;
    };
    struct Group {
        QString label;
        QList<qint64> values;  // one per series
    };

    explicit BarChart(QWidget* parent = nullptr);

    void setSeries(const QList<Series>& series);
    const QList<Series>& series() const { return m_series; }
    void setGroups(const QList<Group>& groups);
    const QList<Group>& groups() const { return m_groups; }
    void setBarHeights(int minBar, int maxBar);
    void setZeroColour(const QColor& colour);
    void setToolTipText(std::function<QString(int group, int series, qint64 value)> text);

    // The height of a bar of `value` in this chart, and where a bar is drawn (for tests).
    qreal barHeight(qint64 value) const;
    QRectF barRect(int group, int series) const;
    QColor barColour(int group, int series) const;
    // The bar under a point: {group, series}, or {-1, -1}.
    std::pair<int, int> barAt(const QPoint& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 largest() const;
    QRectF columnRect(int group) const;

    QList<Series> m_series;
    QList<Group> m_groups;
    int m_minBar = 3;
    int m_maxBar = 120;
    QColor m_zero;
    std::function<QString(int, int, qint64)> m_toolTip;
};

}  // namespace tav
