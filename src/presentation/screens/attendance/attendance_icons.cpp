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
    }
}

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::drawnIcon([&](QPainter& p) { draw(p, which, colour); }, size);
}

}  // namespace tav::attendance
