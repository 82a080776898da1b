/*
 * Builds a one-line legend with a coloured dot and a caption-styled name for each series, in the
 * order given.
 */
#include "presentation/widgets/chart_legend.h"

#include "presentation/theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tav {
namespace {

QPixmap dot(const QColor& colour, qreal ratio) {
    // The pixmap is made in device pixels (20×20 at ratio 2) and then marked with the ratio, so
    // the dot shows 10 logical pixels wide and sharp.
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

ChartLegend::ChartLegend(const QList<BarChart::Series>& series, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chartLegend"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int i = 0; i < series.size(); ++i) {
        // Entries sit 10 pixels plus the layout's spacing of 6 apart, while a dot and its name are
        // only 6 apart.
        if (i > 0) layout->addSpacing(10);
        auto* marker = new QLabel(this);
        marker->setPixmap(dot(series[i].colour, devicePixelRatioF()));
        auto* name = new QLabel(series[i].name, this);
        name->setTextFormat(Qt::PlainText);
        theme::setTextStyle(name, theme::TextStyle::Caption);
        layout->addWidget(marker);
        layout->addWidget(name);
    }
}

}  // namespace tav

#include "moc_chart_legend.cpp"
