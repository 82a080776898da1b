#include "presentation/screens/shell/shell_icons.h"

#include "presentation/theme/glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace tav::shell {
namespace {

// Icons are drawn on a 24 × 24 grid with a 1.8 stroke.

QPainterPath gearOutline() {
    QPainterPath path;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth * 4; ++i) {
        // Each tooth: two points on the outer radius, two on the inner one.
        const qreal radius = (i % 4 == 1 || i % 4 == 2) ? 9.6 : 7.2;
        const qreal angle = (i - 0.5) * 2 * std::numbers::pi / (kTeeth * 4);
        const QPointF point(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

void draw(QPainter& p, Icon icon, const QColor& colour) {
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case Icon::Dashboard:
            p.drawRoundedRect(QRectF(3.5, 3.5, 7, 7), 1.5, 1.5);
            p.drawRoundedRect(QRectF(13.5, 3.5, 7, 7), 1.5, 1.5);
            p.drawRoundedRect(QRectF(3.5, 13.5, 7, 7), 1.5, 1.5);
            p.drawRoundedRect(QRectF(13.5, 13.5, 7, 7), 1.5, 1.5);
            break;
        case Icon::Pupils: {
            QPainterPath cap;
            cap.moveTo(12, 4);
            cap.lineTo(22, 9);
            cap.lineTo(12, 14);
            cap.lineTo(2, 9);
            cap.closeSubpath();
            p.drawPath(cap);
            QPainterPath band;
            band.moveTo(6, 11.2);
            band.lineTo(6, 16);
            band.cubicTo(8, 18.8, 16, 18.8, 18, 16);
            band.lineTo(18, 11.2);
            p.drawPath(band);
            p.drawLine(QPointF(22, 9), QPointF(22, 15));
            break;
        }
        case Icon::Classes:
            p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
            p.drawLine(QPointF(8, 16), QPointF(6, 21));
            p.drawLine(QPointF(16, 16), QPointF(18, 21));
            p.drawLine(QPointF(7, 8.5), QPointF(13, 8.5));
            p.drawLine(QPointF(7, 11.5), QPointF(11, 11.5));
            break;
        case Icon::Staff: {
            p.drawEllipse(QPointF(9, 8), 3.4, 3.4);
            QPainterPath body;
            body.moveTo(2.5, 20);
            body.cubicTo(2.5, 14, 15.5, 14, 15.5, 20);
            p.drawPath(body);
            p.drawEllipse(QPointF(16.8, 8.6), 2.6, 2.6);
            QPainterPath second;
            second.moveTo(17.5, 13.8);
            second.cubicTo(20, 14, 21.5, 16.2, 21.5, 19);
            p.drawPath(second);
            break;
        }
        case Icon::Marks:
            p.drawRoundedRect(QRectF(5, 4.5, 14, 16.5), 2, 2);
            p.drawRoundedRect(QRectF(9, 2.8, 6, 3.4), 1, 1);
            p.drawLine(QPointF(8.5, 11), QPointF(15.5, 11));
            p.drawLine(QPointF(8.5, 15), QPointF(13, 15));
            break;
        case Icon::Timetable:
            p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
            p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
            p.drawLine(QPointF(8, 3), QPointF(8, 7));
            p.drawLine(QPointF(16, 3), QPointF(16, 7));
            p.drawLine(QPointF(8, 14.5), QPointF(9, 14.5));
            p.drawLine(QPointF(12, 14.5), QPointF(13, 14.5));
            p.drawLine(QPointF(16, 14.5), QPointF(16, 14.5));
            break;
        case Icon::Payments:
            p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
            p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
            p.drawLine(QPointF(6, 9.5), QPointF(6, 9.5));
            p.drawLine(QPointF(18, 14.5), QPointF(18, 14.5));
            break;
        case Icon::Finance:
            p.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
            p.drawRoundedRect(QRectF(4.5, 13, 3.5, 7.5), 1, 1);
            p.drawRoundedRect(QRectF(10.25, 8, 3.5, 12.5), 1, 1);
            p.drawRoundedRect(QRectF(16, 4, 3.5, 16.5), 1, 1);
            break;
        case Icon::Services:
            p.drawRoundedRect(QRectF(4, 3.5, 16, 14.5), 3, 3);
            p.drawLine(QPointF(4, 10.5), QPointF(20, 10.5));
            p.drawLine(QPointF(7.5, 14.5), QPointF(8, 14.5));
            p.drawLine(QPointF(16, 14.5), QPointF(16.5, 14.5));
            p.drawLine(QPointF(7, 18), QPointF(7, 20.5));
            p.drawLine(QPointF(17, 18), QPointF(17, 20.5));
            break;
        case Icon::Attendance: {
            p.drawEllipse(QPointF(12, 12), 9, 9);
            QPainterPath tick;
            tick.moveTo(8, 12.3);
            tick.lineTo(11, 15.2);
            tick.lineTo(16.2, 9.2);
            p.drawPath(tick);
            break;
        }
        case Icon::ReportCards: {
            QPainterPath sheet;
            sheet.moveTo(6, 3);
            sheet.lineTo(14, 3);
            sheet.lineTo(19, 8);
            sheet.lineTo(19, 21);
            sheet.lineTo(6, 21);
            sheet.closeSubpath();
            p.drawPath(sheet);
            QPainterPath fold;
            fold.moveTo(14, 3);
            fold.lineTo(14, 8);
            fold.lineTo(19, 8);
            p.drawPath(fold);
            p.drawLine(QPointF(9, 13), QPointF(16, 13));
            p.drawLine(QPointF(9, 17), QPointF(14, 17));
            break;
        }
        case Icon::Promotion: {
            QPainterPath stairs;
            stairs.moveTo(3, 20.5);
            stairs.lineTo(8.5, 20.5);
            stairs.lineTo(8.5, 15.5);
            stairs.lineTo(14, 15.5);
            stairs.lineTo(14, 10.5);
            stairs.lineTo(20, 10.5);
            p.drawPath(stairs);
            p.drawLine(QPointF(17, 10.5), QPointF(17, 3));
            QPainterPath flag;
            flag.moveTo(17, 3.5);
            flag.lineTo(21.5, 5.2);
            flag.lineTo(17, 7);
            p.drawPath(flag);
            break;
        }
        case Icon::Portal:
            p.drawEllipse(QPointF(12, 12), 9, 9);
            p.drawEllipse(QPointF(12, 12), 4, 9);
            p.drawLine(QPointF(3, 12), QPointF(21, 12));
            break;
        case Icon::Settings:
            p.drawPath(gearOutline());
            p.drawEllipse(QPointF(12, 12), 3, 3);
            break;
        case Icon::SignOut: {
            QPainterPath door;
            door.moveTo(10, 4);
            door.lineTo(5, 4);
            door.lineTo(5, 20);
            door.lineTo(10, 20);
            p.drawPath(door);
            p.drawLine(QPointF(10, 12), QPointF(20.5, 12));
            QPainterPath head;
            head.moveTo(16.5, 8);
            head.lineTo(20.5, 12);
            head.lineTo(16.5, 16);
            p.drawPath(head);
            break;
        }
        case Icon::Backup:
            p.drawRoundedRect(QRectF(3, 4, 18, 5), 1.2, 1.2);
            p.drawRoundedRect(QRectF(4.5, 9, 15, 11), 1.2, 1.2);
            p.drawLine(QPointF(10, 13), QPointF(14, 13));
            break;
        case Icon::Construction: {
            QPainterPath cone;
            cone.moveTo(10.4, 3.5);
            cone.lineTo(13.6, 3.5);
            cone.lineTo(18, 19);
            cone.lineTo(6, 19);
            cone.closeSubpath();
            p.drawPath(cone);
            p.drawLine(QPointF(3.5, 20.5), QPointF(20.5, 20.5));
            p.drawLine(QPointF(9, 9.5), QPointF(15, 9.5));
            p.drawLine(QPointF(7.6, 14.2), QPointF(16.4, 14.2));
            break;
        }
        case Icon::Storage: {
            p.drawEllipse(QPointF(12, 6), 8, 3);
            QPainterPath sides;
            sides.moveTo(4, 6);
            sides.lineTo(4, 18);
            sides.arcTo(QRectF(4, 15, 16, 6), 180, 180);
            sides.lineTo(20, 6);
            p.drawPath(sides);
            QPainterPath middle;
            middle.moveTo(4, 12);
            middle.arcTo(QRectF(4, 9, 16, 6), 180, 180);
            p.drawPath(middle);
            break;
        }
        case Icon::CloudUpload: {
            // Three bumps over an open base, the arrow leaving through the gap.
            QPainterPath cloud;
            cloud.moveTo(9.5, 18.5);
            cloud.lineTo(7, 18.5);
            cloud.arcTo(QRectF(3, 10.5, 8, 8), 270, -180);
            cloud.arcTo(QRectF(7, 4.5, 11, 11), 180, -180);
            cloud.arcTo(QRectF(13.5, 10.5, 8, 8), 90, -180);
            cloud.lineTo(15.5, 18.5);
            p.drawPath(cloud);
            p.drawLine(QPointF(12.5, 21.5), QPointF(12.5, 12.5));
            QPainterPath head;
            head.moveTo(9.5, 15.5);
            head.lineTo(12.5, 12.5);
            head.lineTo(15.5, 15.5);
            p.drawPath(head);
            break;
        }
        case Icon::Refresh: {
            QPainterPath arc;
            arc.arcMoveTo(QRectF(4, 4, 16, 16), 60);
            arc.arcTo(QRectF(4, 4, 16, 16), 60, 280);
            p.drawPath(arc);
            const QPointF end(12 + 8 * std::cos(std::numbers::pi / 3), 12 - 8 * std::sin(std::numbers::pi / 3));
            QPainterPath head;
            head.moveTo(end + QPointF(-4.2, -0.8));
            head.lineTo(end);
            head.lineTo(end + QPointF(0.6, -4.4));
            p.drawPath(head);
            break;
        }
    }
}

}  // namespace

QPixmap iconPixmap(Icon icon, const QColor& colour, int size, qreal devicePixelRatio) {
    return theme::drawnPixmap([&](QPainter& p) { draw(p, icon, colour); }, size, devicePixelRatio);
}

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::drawnIcon([&](QPainter& p) { draw(p, which, colour); }, size);
}

}  // namespace tav::shell
