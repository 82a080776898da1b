#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <functional>

class QPainter;

// A few small icons drawn in code (no picture files), in any colour and size.
namespace tav::theme {

enum class Glyph {
    Info,     // filled circle with an "i"
    Warning,  // filled triangle with an "!"
    Error,    // filled circle with an "!"
    Close,    // a cross
    Check,    // a tick
    // A magnifying glass, a calendar page, a plus sign, three dots one above the other (a menu),
    // four chevrons, two overlapping pages.
    Search,
    Calendar,
    Plus,
    More,
    ChevronLeft,
    ChevronRight,
    ChevronDown,
    ChevronUp,
    Copy,
    // A framed landscape: a picture file.
    Picture,
    // The same frame, torn: a picture that cannot be read.
    BrokenPicture,
    // A bin: remove, delete.
    Trash,
};

// A drawing on a 24 × 24 grid, rendered in a square of `size` logical pixels at the device pixel ratio,
// and as an icon with pixmaps for 1× and 2× screens. Every icon drawn in code goes through these.
using GridDrawing = std::function<void(QPainter&)>;
QPixmap drawnPixmap(const GridDrawing& draw, int size, qreal devicePixelRatio = 1.0);
QIcon drawnIcon(const GridDrawing& draw, int size);

// The glyph in a square of `size` logical pixels, sharp at the given device pixel ratio.
QPixmap glyphPixmap(Glyph glyph, const QColor& colour, int size, qreal devicePixelRatio = 1.0);

// The same as an icon, with pixmaps for 1× and 2× screens.
QIcon glyphIcon(Glyph glyph, const QColor& colour, int size = 16);

// Every pixel of the icon's pixmap recoloured to `colour`, keeping its transparency.
QPixmap tinted(const QIcon& icon, const QColor& colour, int size, qreal devicePixelRatio = 1.0);

}  // namespace tav::theme
