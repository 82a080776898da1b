#include "presentation/screens/shell/brand_mark.h"

#include "presentation/theme/colors.h"

#include <QPainter>
#include <QPainterPath>

namespace tav {

BrandMark::BrandMark(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSide, kSide);
    setAccessibleName(QStringLiteral("Le Tavelune"));
}

void BrandMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.5));
    p.setBrush(theme::primary);
    p.drawEllipse(circle);

    // The crescent: a disc minus an offset disc, with the small gold star of the logo.
    const QRectF disc(8, 8.5, 16, 16);
    QPainterPath moon;
    moon.addEllipse(disc);
    QPainterPath bite;
    bite.addEllipse(disc.translated(5, -2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(moon.subtracted(bite));
    p.setBrush(QColor(0xF2, 0xB1, 0x34));
    p.drawEllipse(QPointF(21.5, 10.5), 1.6, 1.6);
}

}  // namespace tav
