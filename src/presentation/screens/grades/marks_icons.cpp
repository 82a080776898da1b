/*
 * Paints the marks screen's two line icons with QPainter strokes and wraps each as a QIcon through
 * theme::drawnIcon, which is handed a callback that draws on the painter.
 */
#include "presentation/screens/grades/marks_icons.h"

#include "presentation/theme/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tav::marks {
namespace {

// Drawn on the 24 × 24 grid of the other line icons, with a 1.8 stroke.
void draw(QPainter& p, Icon icon, const QColor& colour) {
    // Round caps make drawPoint leave a round dot the width of the stroke, which the list bullets
    // rely on.
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case Icon::List:
            // There are three rows at y 6, 12 and 18, each with a bullet at x 4.5 and a line from
            // 9 to 20.5.
            for (const qreal y : {6.0, 12.0, 18.0}) {
                p.drawLine(QPointF(9, y), QPointF(20.5, y));
                p.drawPoint(QPointF(4.5, y));
            }
            break;
        case Icon::Download: {
            // The shaft ends at 15 and the chevron's tip at 15.5, where the tray's sides also
            // stop.
            p.drawLine(QPointF(12, 3.5), QPointF(12, 15));
            QPainterPath head;
            head.moveTo(7, 10.5);
            head.lineTo(12, 15.5);
            head.lineTo(17, 10.5);
            p.drawPath(head);
            QPainterPath tray;
            tray.moveTo(4, 15.5);
            tray.lineTo(4, 20);
            tray.lineTo(20, 20);
            tray.lineTo(20, 15.5);
            p.drawPath(tray);
            break;
        }
    }
}

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::drawnIcon([which, colour](QPainter& p) { draw(p, which, colour); }, size);
}

}  // namespace tav::marks
