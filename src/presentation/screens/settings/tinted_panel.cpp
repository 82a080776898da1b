#include "presentation/screens/settings/tinted_panel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tav {

TintedPanel::TintedPanel(const QColor& background, QWidget* parent)
    : QWidget(parent), m_background(background), m_content(new QVBoxLayout(this)) {
    m_content->setContentsMargins(14, 12, 14, 12);
    m_content->setSpacing(8);
}

void TintedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(rect(), 8, 8);
}

}  // namespace tav

#include "moc_tinted_panel.cpp"
