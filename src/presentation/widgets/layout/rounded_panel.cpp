/*
 * Paints a rounded rectangle in the fill colour over the whole widget, with a 1-px outline once an
 * outline colour is set.
 */
#include "presentation/widgets/layout/rounded_panel.h"

#include <QPainter>

namespace tav {

RoundedPanel::RoundedPanel(const QColor& fill, QWidget* parent, int radius)
    : QWidget(parent), m_fill(fill), m_radius(radius) {
    setObjectName(QStringLiteral("roundedPanel"));
}

void RoundedPanel::setFill(const QColor& fill) {
    m_fill = fill;
    // update() only schedules a repaint, so several setter calls in a row cost one paint.
    update();
}

void RoundedPanel::setOutline(const QColor& outline) {
    m_outline = outline;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(m_fill);
    // Without an outline the fill covers the full rect with no inset.
    if (!m_outline.isValid()) {
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(rect(), m_radius, m_radius);
        return;
    }
    // Half a pixel in, so that the line falls on whole pixels.
    p.setPen(QPen(m_outline, 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

}  // namespace tav

#include "moc_rounded_panel.cpp"
