/*
 * Names each Glyph by an entry of the theme's icon table and draws it through iconPixmap() and
 * icon(), so a glyph is drawn, sized and kept in the same way as that named icon. Beside this, it
 * renders any grid drawing to pixmaps and icons, and it recolours an icon's pixmap.
 */
#include "presentation/theme/glyphs.h"

#include "presentation/theme/icons.h"

#include <QPainter>

namespace tav::theme {
namespace {

// Glyphs are drawn on a 24 × 24 grid.
constexpr qreal kGrid = 24.0;

// The name of each Glyph in the theme's table of icons (presentation/theme/icons.h), in the
// order of the enumeration.
constexpr QStringView kNames[] = {u"info",           u"warning",      u"error",      u"close", u"check",
                                  u"search",         u"calendar",     u"plus",       u"more",  u"chevron-left",
                                  u"chevron-right",  u"chevron-down", u"chevron-up", u"copy",  u"picture",
                                  u"broken-picture", u"trash"};

}  // namespace

QPixmap drawnPixmap(const GridDrawing& draw, int size, qreal devicePixelRatio) {
    // The side is a whole number of device pixels, at least one: size 16 at ratio 1.5 gives 24,
    // which copies the grid 1:1.
    const int side = qMax(1, qRound(size * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing's 24 grid units are spread over the whole side, so every shape keeps its
        // place at any size.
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
    // The enumerator's value indexes kNames, so the array must keep the enumeration's order:
    // Glyph::Close, the fourth, reads u"close".
    return iconPixmap(kNames[static_cast<int>(glyph)], colour, size, devicePixelRatio);
}

QIcon glyphIcon(Glyph glyph, const QColor& colour, int size) {
    return icon(kNames[static_cast<int>(glyph)], colour, size);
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
