#include "presentation/screens/finance/money_icons.h"

#include "presentation/theme/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tav::money {
namespace {

// On the 24 × 24 grid of the shell's icons, with the same 1.8 stroke.
void draw(QPainter& p, Icon icon, const QColor& colour) {
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case Icon::TrendUp: {
            QPainterPath line;
            line.moveTo(3, 17);
            line.lineTo(9, 11);
            line.lineTo(13, 15);
            line.lineTo(21, 7);
            p.drawPath(line);
            QPainterPath head;
            head.moveTo(15, 7);
            head.lineTo(21, 7);
            head.lineTo(21, 13);
            p.drawPath(head);
            break;
        }
        case Icon::TrendDown: {
            QPainterPath line;
            line.moveTo(3, 7);
            line.lineTo(9, 13);
            line.lineTo(13, 9);
            line.lineTo(21, 17);
            p.drawPath(line);
            QPainterPath head;
            head.moveTo(15, 17);
            head.lineTo(21, 17);
            head.lineTo(21, 11);
            p.drawPath(head);
            break;
        }
        case Icon::Wallet:
            p.drawRoundedRect(QRectF(3, 6, 18, 14), 2.5, 2.5);
            p.drawLine(QPointF(5, 6), QPointF(16, 3.5));
            p.drawRoundedRect(QRectF(14, 10.5, 7, 5), 1.5, 1.5);
            p.setBrush(colour);
            p.drawEllipse(QPointF(16.8, 13), 0.6, 0.6);
            break;
        case Icon::Warning: {
            QPainterPath triangle;
            triangle.moveTo(12, 3.5);
            triangle.lineTo(21.5, 20);
            triangle.lineTo(2.5, 20);
            triangle.closeSubpath();
            p.drawPath(triangle);
            p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
            p.setBrush(colour);
            p.drawEllipse(QPointF(12, 17), 0.5, 0.5);
            break;
        }
        case Icon::MinusCircle:
            p.drawEllipse(QPointF(12, 12), 9, 9);
            p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
            break;
        case Icon::ArrowIn:
            // Down and to the left: money coming in.
            p.drawLine(QPointF(18, 6), QPointF(6.5, 17.5));
            p.drawLine(QPointF(6.5, 17.5), QPointF(6.5, 9.5));
            p.drawLine(QPointF(6.5, 17.5), QPointF(14.5, 17.5));
            break;
        case Icon::ArrowOut:
            p.drawLine(QPointF(6, 18), QPointF(17.5, 6.5));
            p.drawLine(QPointF(17.5, 6.5), QPointF(9.5, 6.5));
            p.drawLine(QPointF(17.5, 6.5), QPointF(17.5, 14.5));
            break;
    }
}

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::drawnIcon([which, colour](QPainter& p) { draw(p, which, colour); }, size);
}

}  // namespace tav::money
