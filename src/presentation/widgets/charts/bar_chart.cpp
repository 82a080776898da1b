/*
 * Draws grouped vertical bars, one per series in each group, with each group's label below, and
 * shows a tooltip for the bar under the pointer. Heights scale against the largest value across
 * all groups. barRect is the single place bar geometry is worked out; painting, hit testing and
 * the tooltip area all use it. setBarHeights also updates geometry, because the widget's fixed
 * height depends on the tallest bar.
 */
#include "presentation/widgets/charts/bar_chart.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tav {
namespace {

constexpr int kBarWidth = 18;
constexpr int kBarGap = 4;
constexpr int kLabelGap = 8;
constexpr int kTop = 4;

}  // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent), m_zero(theme::border) {
    setObjectName(QStringLiteral("barChart"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarChart::setSeries(const QList<Series>& series) {
    m_series = series;
    update();
}

void BarChart::setGroups(const QList<Group>& groups) {
    m_groups = groups;
    update();
}

void BarChart::setBarHeights(int minBar, int maxBar) {
    // Kept in order with 0 ≤ minBar ≤ maxBar: (-5, 3) becomes (0, 3), and (10, 4) becomes (10,
    // 10).
    m_minBar = qMax(0, minBar);
    m_maxBar = qMax(m_minBar, maxBar);
    updateGeometry();
    update();
}

void BarChart::setZeroColour(const QColor& colour) {
    m_zero = colour;
    update();
}

void BarChart::setToolTipText(std::function<QString(int, int, qint64)> text) {
    m_toolTip = std::move(text);
}

qint64 BarChart::largest() const {
    // Starting at 0 means negative values never raise the maximum, and an empty chart gives 0.
    qint64 most = 0;
    for (const Group& group : m_groups)
        for (const qint64 value : group.values) most = qMax(most, value);
    return most;
}

qreal BarChart::barHeight(qint64 value) const {
    const qint64 most = largest();
    // With no positive value, every bar gets the minimum height and nothing is divided by zero.
    if (most <= 0) return m_minBar;
    // Proportional height, then clamped: with minBar 3, maxBar 100 and a largest value of 200, a
    // value of 50 gives 25, while a value of 2 gives 1, raised to 3.
    return qBound<qreal>(m_minBar, qreal(value) / qreal(most) * m_maxBar, m_maxBar);
}

QRectF BarChart::columnRect(int group) const {
    const qreal column = m_groups.isEmpty() ? 0 : qreal(width()) / m_groups.size();
    return {column * group, 0, column, qreal(height())};
}

QRectF BarChart::barRect(int group, int series) const {
    if (group < 0 || group >= m_groups.size() || series < 0 || series >= m_series.size()) return {};
    const QRectF column = columnRect(group);
    const int bars = int(m_series.size());
    // The group's bars are centred as one block: with 2 series it is 18 + 4 + 18 = 40 wide, so in
    // a column centred at 100, series 0 starts at 80 and series 1 at 102.
    const qreal total = bars * kBarWidth + (bars - 1) * kBarGap;
    const qreal left = column.center().x() - total / 2 + series * (kBarWidth + kBarGap);
    // A group with fewer values than there are series draws the missing bars as zero.
    const qint64 value = series < m_groups[group].values.size() ? m_groups[group].values[series] : 0;
    const qreal h = barHeight(value);
    const qreal bottom = kTop + m_maxBar;
    return {left, bottom - h, qreal(kBarWidth), h};
}

QColor BarChart::barColour(int group, int series) const {
    const qint64 value = group >= 0 && group < m_groups.size() && series < m_groups[group].values.size()
                             ? m_groups[group].values[series]
                             : 0;
    // Zero values, and series beyond the series list, take the zero colour.
    if (value == 0) return m_zero;
    return series >= 0 && series < m_series.size() ? m_series[series].colour : m_zero;
}

std::pair<int, int> BarChart::barAt(const QPoint& point) const {
    for (int g = 0; g < m_groups.size(); ++g) {
        for (int s = 0; s < m_series.size(); ++s) {
            // The whole height of the bar's lane counts, so that a 3-pixel bar can be pointed at.
            QRectF lane = barRect(g, s);
            lane.setTop(kTop);
            // Widening each lane by half a gap on both sides also lets the gaps between bars point
            // at a bar.
            if (lane.adjusted(-kBarGap / 2.0, 0, kBarGap / 2.0, 0).contains(point)) return {g, s};
        }
    }
    return {-1, -1};
}

QSize BarChart::sizeHint() const {
    // Allows 80 pixels per group, with at least one group. The height holds the bar area, the
    // label gap, one text line and 4 spare pixels.
    return {qMax(1, int(m_groups.size())) * 80, kTop + m_maxBar + kLabelGap + fontMetrics().height() + 4};
}

QSize BarChart::minimumSizeHint() const {
    return {qMax(1, int(m_groups.size())) * (int(m_series.size()) * (kBarWidth + kBarGap) + 8), sizeHint().height()};
}

bool BarChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto [group, series] = barAt(help->pos());
        if (group >= 0) {
            const qint64 value = series < m_groups[group].values.size() ? m_groups[group].values[series] : 0;
            const QString text = m_toolTip ? m_toolTip(group, series, value) : QString::number(value);
            QToolTip::showText(help->globalPos(), text, this, barRect(group, series).toAlignedRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void BarChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int g = 0; g < m_groups.size(); ++g) {
        for (int s = 0; s < m_series.size(); ++s) {
            const QRectF bar = barRect(g, s);
            p.setBrush(barColour(g, s));
            // The radius is capped at half the bar's height, so a very short bar is still drawn as
            // a valid rounded shape.
            const qreal radius = qMin<qreal>(4, bar.height() / 2);
            p.drawRoundedRect(bar, radius, radius);
        }
    }
    p.setFont(theme::font(theme::TextStyle::Caption));
    p.setPen(theme::muted);
    for (int g = 0; g < m_groups.size(); ++g) {
        const QRectF column = columnRect(g);
        const QRectF label(column.left(), kTop + m_maxBar + kLabelGap, column.width(), fontMetrics().height() + 2);
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, m_groups[g].label);
    }
}

}  // namespace tav

#include "moc_bar_chart.cpp"
