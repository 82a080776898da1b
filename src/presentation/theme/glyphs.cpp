#include "presentation/theme/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tav::theme {
namespace {

// Glyphs are drawn on a 24 × 24 grid.
constexpr qreal kGrid = 24.0;

void punchExclamation(QPainter& p, qreal top, qreal bottom) {
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.setPen(QPen(Qt::black, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, top), QPointF(12, bottom));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(12, bottom + 3.6), 1.5, 1.5);
}

void chevron(QPainter& p, const QColor& colour, QPointF a, QPointF b, QPointF c) {
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    p.drawPath(path);
}

void draw(QPainter& p, Glyph glyph, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    switch (glyph) {
        case Glyph::Info: {
            p.drawEllipse(QPointF(12, 12), 10, 10);
            p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(12, 7.4), 1.5, 1.5);
            p.setPen(QPen(Qt::black, 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(12, 11), QPointF(12, 17));
            break;
        }
        case Glyph::Warning: {
            QPainterPath triangle;
            triangle.moveTo(12, 2.5);
            triangle.lineTo(22.5, 20.8);
            triangle.lineTo(1.5, 20.8);
            triangle.closeSubpath();
            p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(triangle);
            punchExclamation(p, 8.8, 13.6);
            break;
        }
        case Glyph::Error: {
            p.drawEllipse(QPointF(12, 12), 10, 10);
            punchExclamation(p, 6.8, 12.6);
            break;
        }
        case Glyph::Close: {
            p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(6, 6), QPointF(18, 18));
            p.drawLine(QPointF(18, 6), QPointF(6, 18));
            break;
        }
        case Glyph::Picture:
        case Glyph::BrokenPicture: {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawRoundedRect(QRectF(3, 4.5, 18, 15), 2.5, 2.5);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QPointF(8.5, 9.5), 1.8, 1.8);
            QPainterPath hills;
            hills.moveTo(4, 18.5);
            hills.lineTo(10, 12.5);
            hills.lineTo(13.5, 15.5);
            hills.lineTo(16, 13.5);
            hills.lineTo(20, 17.5);
            hills.lineTo(20, 18.5);
            hills.closeSubpath();
            p.drawPath(hills);
            if (glyph == Glyph::BrokenPicture) {
                // A tear across the frame, cut out of the drawing.
                p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
                p.setPen(QPen(Qt::black, 2.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(QPolygonF({{14, 2}, {11, 9}, {15, 13}, {11.5, 22}}));
            }
            break;
        }
        case Glyph::Trash: {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
            p.drawPolyline(QPolygonF({{9.5, 6.5}, {9.5, 4}, {14.5, 4}, {14.5, 6.5}}));
            QPainterPath bin;
            bin.moveTo(6, 6.5);
            bin.lineTo(7.2, 19);
            bin.quadTo(7.4, 20.5, 9, 20.5);
            bin.lineTo(15, 20.5);
            bin.quadTo(16.6, 20.5, 16.8, 19);
            bin.lineTo(18, 6.5);
            p.drawPath(bin);
            p.drawLine(QPointF(10.2, 10), QPointF(10.5, 17));
            p.drawLine(QPointF(13.8, 10), QPointF(13.5, 17));
            break;
        }
        case Glyph::Check: {
            p.setPen(QPen(colour, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            QPainterPath tick;
            tick.moveTo(4.5, 12.5);
            tick.lineTo(9.5, 17.5);
            tick.lineTo(19.5, 6.5);
            p.drawPath(tick);
            break;
        }
        case Glyph::Search: {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
            p.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
            break;
        }
        case Glyph::Calendar: {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
            p.drawLine(QPointF(8, 3), QPointF(8, 7));
            p.drawLine(QPointF(16, 3), QPointF(16, 7));
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRect(QRectF(3.5, 9, 17, 2));
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col) p.drawRect(QRectF(7 + col * 4, 13 + row * 3.5, 2, 2));
            break;
        }
        case Glyph::Plus: {
            p.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(12, 5), QPointF(12, 19));
            p.drawLine(QPointF(5, 12), QPointF(19, 12));
            break;
        }
        case Glyph::More: {
            for (const qreal y : {5.5, 12.0, 18.5}) p.drawEllipse(QPointF(12, y), 2, 2);
            break;
        }
        case Glyph::ChevronLeft:
            chevron(p, colour, {14.5, 6}, {8.5, 12}, {14.5, 18});
            break;
        case Glyph::ChevronRight:
            chevron(p, colour, {9.5, 6}, {15.5, 12}, {9.5, 18});
            break;
        case Glyph::ChevronDown:
            chevron(p, colour, {6, 9.5}, {12, 15.5}, {18, 9.5});
            break;
        case Glyph::ChevronUp:
            chevron(p, colour, {6, 14.5}, {12, 8.5}, {18, 14.5});
            break;
        case Glyph::Copy: {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawRoundedRect(QRectF(8.5, 8.5, 12, 12), 2, 2);
            QPainterPath back;
            back.moveTo(5.5, 15.5);
            back.lineTo(4.5, 15.5);
            back.lineTo(4.5, 4.5);
            back.lineTo(15.5, 4.5);
            back.lineTo(15.5, 5.5);
            p.drawPath(back);
            break;
        }
    }
}

}  // namespace

QPixmap drawnPixmap(const GridDrawing& draw, int size, qreal devicePixelRatio) {
    const int side = qMax(1, qRound(size * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(side / kGrid, side / kGrid);
        draw(p);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon drawnIcon(const GridDrawing& draw, int size) {
    QIcon icon;
    icon.addPixmap(drawnPixmap(draw, size, 1.0));
    icon.addPixmap(drawnPixmap(draw, size, 2.0));
    return icon;
}

QPixmap glyphPixmap(Glyph glyph, const QColor& colour, int size, qreal devicePixelRatio) {
    return drawnPixmap([&](QPainter& p) { draw(p, glyph, colour); }, size, devicePixelRatio);
}

QIcon glyphIcon(Glyph glyph, const QColor& colour, int size) {
    return drawnIcon([&](QPainter& p) { draw(p, glyph, colour); }, size);
}

QPixmap tinted(const QIcon& icon, const QColor& colour, int size, qreal devicePixelRatio) {
    QPixmap pixmap = icon.pixmap(QSize(size, size), devicePixelRatio);
    if (pixmap.isNull()) return pixmap;
    QPainter p(&pixmap);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pixmap.rect(), colour);
    return pixmap;
}

}  // namespace tav::theme
