/*
 * Draws a rounded track with a rounded fill whose width follows a ratio clamped to 0..1. The
 * widget keeps the ratio and colour and passes them to the static paint, which table cells can
 * also call with any rectangle.
 */
#include "presentation/widgets/charts/thin_progress_bar.h"

#include "presentation/theme/colors.h"

#include <QPainter>

#include <cmath>

namespace tav {

ThinProgressBar::ThinProgressBar(int height, QWidget* parent) : QWidget(parent), m_colour(theme::primary) {
    setObjectName(QStringLiteral("thinProgressBar"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double ThinProgressBar::clamped(double ratio) {
    // NaN is handled before qBound, because every comparison with NaN is false.
    if (std::isnan(ratio)) return 0;
    return qBound(0.0, ratio, 1.0);
}

void ThinProgressBar::setRatio(double ratio) {
    const double value = clamped(ratio);
    // Setting the same ratio again skips the repaint.
    if (value == m_ratio) return;
    m_ratio = value;
    update();
}

void ThinProgressBar::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ThinProgressBar::paint(QPainter& painter, const QRectF& area, double ratio, const QColor& colour,
                            const QColor& track) {
    const qreal radius = area.height() / 2.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(area, radius, radius);
    const double filled = clamped(ratio);
    if (filled > 0) {
        QRectF bar = area;
        // The fill is never narrower than it is tall, so a small nonzero ratio still shows a round
        // cap. At 6 px high and 100 px wide, a ratio of 0.01 gives 1 px, widened to 6.
        bar.setWidth(qMax(area.height(), area.width() * filled));
        painter.setBrush(colour);
        painter.drawRoundedRect(bar, radius, radius);
    }
    painter.restore();
}

void ThinProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_ratio, m_colour, theme::border);
}

}  // namespace tav

#include "moc_thin_progress_bar.cpp"
