#include "presentation/screens/portal/portal_icons.h"

#include "presentation/theme/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tav::portal {
namespace {

// On the 24 × 24 grid of the theme's drawings, with a 1.8 stroke like the other screens' icons.
void draw(QPainter& p, Icon icon, const QColor& colour) {
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case Icon::Print: {
            p.drawPolyline(QPolygonF({QPointF(7, 8.5), QPointF(7, 3.5), QPointF(17, 3.5), QPointF(17, 8.5)}));
            // The body, open at the bottom where the sheet comes out.
            QPainterPath body;
            body.moveTo(7, 17);
            body.lineTo(5, 17);
            body.arcTo(QRectF(3, 13, 4, 4), 270, -90);
            body.lineTo(3, 10.5);
            body.arcTo(QRectF(3, 8.5, 4, 4), 180, -90);
            body.lineTo(19, 8.5);
            body.arcTo(QRectF(17, 8.5, 4, 4), 90, -90);
            body.lineTo(21, 15);
            body.arcTo(QRectF(17, 13, 4, 4), 0, -90);
            body.lineTo(17, 17);
            p.drawPath(body);
            p.drawRect(QRectF(7, 13.5, 10, 7));
            p.drawLine(QPointF(9.5, 17), QPointF(14.5, 17));
            break;
        }
        case Icon::Key:
            p.drawEllipse(QPointF(8, 12), 4.5, 4.5);
            p.drawLine(QPointF(12.5, 12), QPointF(21, 12));
            p.drawLine(QPointF(18, 12), QPointF(18, 15.5));
            p.drawLine(QPointF(21, 12), QPointF(21, 15));
            break;
    }
}

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::drawnIcon([&](QPainter& p) { draw(p, which, colour); }, size);
}

}  // namespace tav::portal
