#include "presentation/screens/staff/staff_icons.h"

#include "presentation/theme/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tav::staff {
namespace {

// On the 24 × 24 grid of the theme's drawings, with a 1.8 stroke like the shell's icons.
void draw(QPainter& p, Icon icon, const QColor& colour) {
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case Icon::PersonAdd: {
            p.drawEllipse(QPointF(9.5, 8), 3.6, 3.6);
            QPainterPath body;
            body.moveTo(3, 20);
            body.cubicTo(3, 14, 16, 14, 16, 20);
            p.drawPath(body);
            p.drawLine(QPointF(19, 7.5), QPointF(19, 13.5));
            p.drawLine(QPointF(16, 10.5), QPointF(22, 10.5));
            break;
        }
        case Icon::Phone: {
            QPainterPath handset;
            handset.moveTo(6.5, 3.5);
            handset.lineTo(9.5, 3.5);
            handset.lineTo(11, 8);
            handset.lineTo(8.8, 9.6);
            handset.cubicTo(10, 12.2, 11.8, 14, 14.4, 15.2);
            handset.lineTo(16, 13);
            handset.lineTo(20.5, 14.5);
            handset.lineTo(20.5, 17.5);
            handset.cubicTo(20.5, 19.2, 19.2, 20.5, 17.5, 20.5);
            handset.cubicTo(10, 20, 4, 14, 3.5, 6.5);
            handset.cubicTo(3.5, 4.8, 4.8, 3.5, 6.5, 3.5);
            p.drawPath(handset);
            break;
        }
        case Icon::School: {
            QPainterPath roof;
            roof.moveTo(2.5, 10);
            roof.lineTo(12, 4);
            roof.lineTo(21.5, 10);
            p.drawPath(roof);
            p.drawLine(QPointF(4.5, 10), QPointF(4.5, 20));
            p.drawLine(QPointF(19.5, 10), QPointF(19.5, 20));
            p.drawLine(QPointF(2.5, 20), QPointF(21.5, 20));
            p.drawRect(QRectF(10, 14, 4, 6));
            p.drawEllipse(QPointF(12, 9.8), 1.6, 1.6);
            break;
        }
        case Icon::Badge:
            p.drawRoundedRect(QRectF(4, 6, 16, 15), 2.5, 2.5);
            p.drawRoundedRect(QRectF(9.5, 3, 5, 5), 1.2, 1.2);
            p.drawEllipse(QPointF(12, 12.5), 2.3, 2.3);
            p.drawLine(QPointF(8, 18), QPointF(16, 18));
            break;
    }
}

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::drawnIcon([&](QPainter& p) { draw(p, which, colour); }, size);
}

}  // namespace tav::staff
