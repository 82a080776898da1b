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
