#include "presentation/screens/students/students_icons.h"

#include "presentation/screens/shell/shell_icons.h"
#include "presentation/theme/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tav::students {
namespace {

// Drawn on the kit's 24 × 24 grid with a 1.8 stroke, like the shell's icons.

void person(QPainter& p, qreal x, qreal scale = 1.0) {
    p.drawEllipse(QPointF(x, 8), 3.6 * scale, 3.6 * scale);
    QPainterPath body;
    body.moveTo(x - 6.5 * scale, 20);
    body.cubicTo(x - 6.5 * scale, 13.8, x + 6.5 * scale, 13.8, x + 6.5 * scale, 20);
    p.drawPath(body);
}

// A page with its top right corner folded.
void sheet(QPainter& p) {
    QPainterPath page;
    page.moveTo(14, 3);
    page.lineTo(6, 3);
    page.lineTo(6, 21);
    page.lineTo(18, 21);
    page.lineTo(18, 7);
    page.closeSubpath();
    p.drawPath(page);
    p.drawPolyline(QPolygonF({{14, 3}, {14, 7}, {18, 7}}));
}

void draw(QPainter& p, Icon which, const QColor& colour) {
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (which) {
        case Icon::Group:
        case Icon::People:
        case Icon::Exit:
            break;  // the shell's icons: two people, the door of signing out (see icon())
        case Icon::Upload:
            p.drawLine(QPointF(12, 15), QPointF(12, 4));
            p.drawPolyline(QPolygonF({{7.5, 8.5}, {12, 4}, {16.5, 8.5}}));
            p.drawPolyline(QPolygonF({{4, 14}, {4, 20}, {20, 20}, {20, 14}}));
            break;
        case Icon::AddPerson:
            person(p, 9.5);
            p.drawLine(QPointF(19, 7), QPointF(19, 13));
            p.drawLine(QPointF(16, 10), QPointF(22, 10));
            break;
        case Icon::Document:
            sheet(p);
            p.drawLine(QPointF(9, 12), QPointF(15, 12));
            p.drawLine(QPointF(9, 16), QPointF(15, 16));
            break;
        case Icon::Person:
            person(p, 12, 1.1);
            break;
        case Icon::School: {
            QPainterPath roof;
            roof.moveTo(3, 10);
            roof.lineTo(12, 4);
            roof.lineTo(21, 10);
            p.drawPath(roof);
            p.drawRect(QRectF(5, 10, 14, 10));
            p.drawRect(QRectF(10, 14, 4, 6));
            p.drawLine(QPointF(3, 20), QPointF(21, 20));
            break;
        }
        case Icon::CalendarCross:
            p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
            p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
            p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
            p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
            p.drawLine(QPointF(9.5, 12.5), QPointF(14.5, 17.5));
            p.drawLine(QPointF(14.5, 12.5), QPointF(9.5, 17.5));
            break;
        case Icon::Clock:
            p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
            p.drawPolyline(QPolygonF({{12, 7}, {12, 12}, {15.5, 14}}));
            break;
        case Icon::Receipt: {
            QPainterPath slip;
            slip.moveTo(5, 3);
            slip.lineTo(19, 3);
            slip.lineTo(19, 21);
            slip.lineTo(16.7, 19.5);
            slip.lineTo(14.3, 21);
            slip.lineTo(12, 19.5);
            slip.lineTo(9.7, 21);
            slip.lineTo(7.3, 19.5);
            slip.lineTo(5, 21);
            slip.closeSubpath();
            p.drawPath(slip);
            p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
            p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
            p.drawLine(QPointF(8.5, 16), QPointF(12.5, 16));
            break;
        }
        case Icon::Pdf:
            sheet(p);
            p.drawLine(QPointF(12, 10), QPointF(12, 17));
            p.drawPolyline(QPolygonF({{9, 14}, {12, 17}, {15, 14}}));
            break;
        case Icon::ArrowLeft:
            p.drawLine(QPointF(19, 12), QPointF(5, 12));
            p.drawPolyline(QPolygonF({{11, 6}, {5, 12}, {11, 18}}));
            break;
    }
}

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    if (which == Icon::Group || which == Icon::People) return shell::icon(shell::Icon::Staff, colour, size);
    if (which == Icon::Exit) return shell::icon(shell::Icon::SignOut, colour, size);
    return theme::drawnIcon([&](QPainter& p) { draw(p, which, colour); }, size);
}

}  // namespace tav::students
