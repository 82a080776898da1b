/*
 * Paints a one-line legend where each series is a filled circle followed by its name, left to
 * right. The constructor measures each name and renders each dot once, storing both in the
 * entries. sizeHint and paintEvent then only add up those stored widths using the same spacing
 * constants, so the two must stay in step or names get clipped.
 */
#include "presentation/widgets/charts/chart_legend.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QFontMetrics>
#include <QPainter>

namespace tav {
namespace {

constexpr int kDot = 10;
constexpr int kSpacing = 6;              // between a dot and its name
constexpr int kBetween = kSpacing + 10;  // between a name and the next dot
constexpr Qt::Alignment kTextAlign = Qt::AlignLeft | Qt::AlignVCenter;

// Renders the circle in device pixels, then tags the pixmap with the ratio so drawPixmap shows it
// at logical size. At ratio 2 it is 20×20 device pixels, drawn as 10×10.
QPixmap dot(const QColor& colour, qreal ratio) {
    QPixmap pixmap(qRound(10 * ratio), qRound(10 * ratio));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0, 0, pixmap.width(), pixmap.height()));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace

ChartLegend::ChartLegend(const QList<BarChart::Series>& series, QWidget* parent)
    : QWidget(parent), m_font(theme::font(theme::TextStyle::Caption)) {
    setObjectName(QStringLiteral("chartLegend"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QFontMetrics metrics(m_font);
    // Each name is measured with the same alignment it is later drawn with, inside a box large
    // enough not to wrap it.
    for (const BarChart::Series& one : series)
        m_entries.append({.name = one.name,
                          .dot = dot(one.colour, devicePixelRatioF()),
                          .width = metrics.boundingRect(QRect(0, 0, 2000, 2000), kTextAlign, one.name).width()});
}

QSize ChartLegend::sizeHint() const {
    int width = 0;
    // An entry takes dot, spacing and name width, plus kBetween before all but the first. Names of
    // 40 and 50 px give 10+6+40 + 16+10+6+50 = 138.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        width += (i > 0 ? kBetween : 0) + kDot + kSpacing + m_entries[i].width;
    return {width, qMax(kDot, QFontMetrics(m_font).height())};
}

void ChartLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(theme::muted);
    int x = 0;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (i > 0) x += kBetween;
        // The dot is centred vertically in whatever height the widget is given.
        painter.drawPixmap(x, (height() - kDot) / 2, m_entries[i].dot);
        x += kDot + kSpacing;
        painter.drawText(QRect(x, 0, m_entries[i].width, height()), kTextAlign, m_entries[i].name);
        x += m_entries[i].width;
    }
}

}  // namespace tav
