#include "presentation/theme/action_icons.h"

#include "presentation/theme/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tav::theme {
namespace {

QPen line(const QColor& colour) {
    return QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void draw(QPainter& p, ActionIcon icon, const QColor& colour) {
    p.setBrush(Qt::NoBrush);
    p.setPen(line(colour));
    switch (icon) {
        case ActionIcon::Print: {
            p.drawRect(QRectF(7, 3.5, 10, 5));                   // the paper going in
            p.drawRoundedRect(QRectF(3.5, 8.5, 17, 8.5), 2, 2);  // the body
            p.setBrush(colour.lighter(200));
            p.drawRect(QRectF(7, 13.5, 10, 7));  // the printed sheet
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QPointF(17, 11.5), 1, 1);
            break;
        }
        case ActionIcon::Save: {
            QPainterPath disk;
            disk.moveTo(4.5, 4.5);
            disk.lineTo(16.5, 4.5);
            disk.lineTo(19.5, 7.5);
            disk.lineTo(19.5, 19.5);
            disk.lineTo(4.5, 19.5);
            disk.closeSubpath();
            p.drawPath(disk);
            p.drawRect(QRectF(8, 4.5, 7, 4.5));   // the shutter
            p.drawRect(QRectF(7.5, 13, 9, 6.5));  // the label
            break;
        }
        case ActionIcon::Calculator: {
            p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
            p.drawRect(QRectF(8, 6, 8, 3.5));  // the display
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            for (const qreal y : {13.0, 17.0})
                for (const qreal x : {8.75, 12.0, 15.25}) p.drawEllipse(QPointF(x, y), 1.1, 1.1);
            break;
        }
        case ActionIcon::Forward: {
            p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(4.5, 12), QPointF(19, 12));
            QPainterPath head;
            head.moveTo(13, 6);
            head.lineTo(19, 12);
            head.lineTo(13, 18);
            p.drawPath(head);
            break;
        }
        case ActionIcon::Chat: {
            p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath bubble;
            bubble.moveTo(12, 3.5);
            bubble.cubicTo(17.2, 3.5, 20.5, 7, 20.5, 11.2);
            bubble.cubicTo(20.5, 15.4, 17.2, 18.8, 12, 18.8);
            bubble.cubicTo(10.6, 18.8, 9.4, 18.6, 8.3, 18.1);
            bubble.lineTo(3.8, 20.3);
            bubble.lineTo(5, 15.8);
            bubble.cubicTo(4, 14.5, 3.5, 12.9, 3.5, 11.2);
            bubble.cubicTo(3.5, 7, 6.8, 3.5, 12, 3.5);
            p.drawPath(bubble);
            p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
            for (const qreal x : {8.5, 12.0, 15.5}) p.drawPoint(QPointF(x, 11.2));
            break;
        }
        case ActionIcon::Edit: {
            QPainterPath pencil;
            pencil.moveTo(15.5, 4.5);
            pencil.lineTo(19.5, 8.5);
            pencil.lineTo(8.5, 19.5);
            pencil.lineTo(4.5, 19.5);
            pencil.lineTo(4.5, 15.5);
            pencil.closeSubpath();
            p.drawPath(pencil);
            p.drawLine(QPointF(13, 7), QPointF(17, 11));
            break;
        }
    }
}

}  // namespace

QIcon actionIcon(ActionIcon icon, const QColor& colour, int size) {
    return drawnIcon([icon, colour](QPainter& p) { draw(p, icon, colour); }, size);
}

}  // namespace tav::theme
