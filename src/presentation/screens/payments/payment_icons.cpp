/*
 * Draws the payments screens' line icons as painter strokes and wraps them as QIcons: icon() hands
 * theme::drawnIcon a callback holding the chosen shape and colour, and draw() strokes that shape
 * with a round-capped, unfilled pen.
 */
#include "presentation/screens/payments/payment_icons.h"

#include "presentation/theme/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tav::payments {
namespace {

void draw(QPainter& p, Icon icon, const QColor& colour) {
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case Icon::Megaphone: {
            QPainterPath horn;
            horn.moveTo(3.5, 9.5);
            horn.lineTo(8, 9.5);
            horn.lineTo(18.5, 4.5);
            horn.lineTo(18.5, 19.5);
            horn.lineTo(8, 14.5);
            horn.lineTo(3.5, 14.5);
            horn.closeSubpath();
            p.drawPath(horn);
            p.drawLine(QPointF(7, 14.5), QPointF(8.5, 20));
            p.drawLine(QPointF(21, 10), QPointF(21, 14));
            break;
        }
        case Icon::Lock:
            p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
            // Angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the 8 x
            // 12 ellipse: the shackle, whose ends fall at (8, 10) and (16, 10), which the next two
            // lines join to the body's top at y 10.5.
            p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
            p.drawLine(QPointF(8, 10), QPointF(8, 10.5));
            p.drawLine(QPointF(16, 10), QPointF(16, 10.5));
            p.drawLine(QPointF(12, 14.5), QPointF(12, 16.5));
            break;
    }
}

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    // The lambda captures the icon and colour by value, so it keeps its own copies for whenever
    // drawnIcon calls it.
    return theme::drawnIcon([which, colour](QPainter& p) { draw(p, which, colour); }, size);
}

}  // namespace tav::payments
