#include "presentation/screens/settings/settings_icons.h"

#include "presentation/theme/glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace tav::settings {
namespace {

// Icons are drawn on a 24 × 24 grid with a 1.8 stroke, like the shell's.

void person(QPainter& p) {
    p.drawEllipse(QPointF(10, 8), 3.6, 3.6);
    QPainterPath body;
    body.moveTo(3, 20);
    body.cubicTo(3, 14, 17, 14, 17, 20);
    p.drawPath(body);
}

QPainterPath tick(QPointF centre, qreal scale) {
    QPainterPath path;
    path.moveTo(centre + QPointF(-4, 0.2) * scale);
    path.lineTo(centre + QPointF(-1, 3.2) * scale);
    path.lineTo(centre + QPointF(4.2, -2.8) * scale);
    return path;
}

void draw(QPainter& p, Icon icon, const QColor& colour) {
    const QPen pen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case Icon::Padlock: {
            p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
            QPainterPath shackle;
            shackle.moveTo(8, 10.5);
            shackle.lineTo(8, 7.5);
            shackle.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
            shackle.lineTo(16, 10.5);
            p.drawPath(shackle);
            p.drawLine(QPointF(12, 14.5), QPointF(12, 16.5));
            break;
        }
        case Icon::PersonAdd:
            person(p);
            p.drawLine(QPointF(19, 7), QPointF(19, 13));
            p.drawLine(QPointF(16, 10), QPointF(22, 10));
            break;
        case Icon::PersonOff:
            person(p);
            p.drawLine(QPointF(3, 3), QPointF(21, 21));
            break;
        case Icon::TickCircle:
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
            p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick(QPointF(12, 11.5), 1.0));
            break;
        case Icon::MinusCircle:
            p.drawEllipse(QPointF(12, 12), 9, 9);
            p.drawLine(QPointF(8, 12), QPointF(16, 12));
            break;
        case Icon::Verified: {
            // A rosette: a circle with eight bumps, a tick inside.
            QPainterPath rosette;
            constexpr int kPoints = 16;
            for (int i = 0; i <= kPoints; ++i) {
                const qreal radius = i % 2 == 0 ? 9.6 : 7.8;
                const qreal angle = i * 2 * std::numbers::pi / kPoints;
                const QPointF point(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
                if (i == 0)
                    rosette.moveTo(point);
                else
                    rosette.lineTo(point);
            }
            p.drawPath(rosette);
            p.drawPath(tick(QPointF(12, 11.6), 0.85));
            break;
        }
        case Icon::Usb:
            p.drawRoundedRect(QRectF(7, 9, 10, 12.5), 2, 2);
            p.drawRect(QRectF(9, 3, 6, 6));
            p.drawLine(QPointF(11, 5.5), QPointF(11, 6.5));
            p.drawLine(QPointF(13, 5.5), QPointF(13, 6.5));
            break;
    }
}

}  // namespace

QPixmap iconPixmap(Icon icon, const QColor& colour, int size, qreal devicePixelRatio) {
    return theme::drawnPixmap([&](QPainter& p) { draw(p, icon, colour); }, size, devicePixelRatio);
}

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::drawnIcon([&](QPainter& p) { draw(p, which, colour); }, size);
}

}  // namespace tav::settings
