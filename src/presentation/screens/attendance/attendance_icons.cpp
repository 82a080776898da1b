#include "presentation/screens/attendance/attendance_icons.h"

#include "presentation/theme/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tav::attendance {
namespace {

// On the 24 × 24 grid of the theme's drawings, with a 1.8 stroke like the shell's icons.
void draw(QPainter& p, Icon icon, const QColor& colour) {
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case Icon::AllDone: {
            QPainterPath first;
            first.moveTo(2.5, 12.5);
            first.lineTo(7, 17);
            first.lineTo(16, 7);
            p.drawPath(first);
            QPainterPath second;
            second.moveTo(11.5, 16);
            second.lineTo(12.5, 17);
            second.lineTo(21.5, 7);
            p.drawPath(second);
            break;
        }
        case Icon::Chat: {
            QPainterPath bubble;
            bubble.moveTo(5.5, 4);
            bubble.lineTo(18.5, 4);
            bubble.quadTo(21, 4, 21, 6.5);
            bubble.lineTo(21, 14.5);
            bubble.quadTo(21, 17, 18.5, 17);
            bubble.lineTo(10, 17);
            bubble.lineTo(5.5, 21);
            bubble.lineTo(5.5, 17);
            bubble.quadTo(3, 17, 3, 14.5);
            bubble.lineTo(3, 6.5);
            bubble.quadTo(3, 4, 5.5, 4);
            p.drawPath(bubble);
            p.drawLine(QPointF(7.5, 9), QPointF(16.5, 9));
            p.drawLine(QPointF(7.5, 12.5), QPointF(13.5, 12.5));
            break;
        }
    }
}

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::drawnIcon([&](QPainter& p) { draw(p, which, colour); }, size);
}

}  // namespace tav::attendance
