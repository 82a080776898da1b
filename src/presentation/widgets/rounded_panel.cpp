/*
 * A widget that paints its whole rectangle as one borderless, antialiased rounded shape in a fill
 * colour with the given corner radius; setFill changes the colour and repaints.
 */
#include "presentation/widgets/rounded_panel.h"

#include <QPainter>

namespace tav {

RoundedPanel::RoundedPanel(const QColor& fill, QWidget* parent, int radius)
    : QWidget(parent), m_fill(fill), m_radius(radius) {
    setObjectName(QStringLiteral("roundedPanel"));
}

void RoundedPanel::setFill(const QColor& fill) {
    m_fill = fill;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(rect(), m_radius, m_radius);
}

}  // namespace tav

#include "moc_rounded_panel.cpp"
