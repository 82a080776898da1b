#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// A few small icons drawn in code (no picture files), in any colour and size.
namespace tav::theme {

enum class Glyph {
    Info,     // filled circle with an "i"
    Warning,  // filled triangle with an "!"
    Error,    // filled circle with an "!"
    Close,    // a cross
    Check,    // a tick
};

// The glyph in a square of `size` logical pixels, sharp at the given device pixel ratio.
QPixmap glyphPixmap(Glyph glyph, const QColor& colour, int size, qreal devicePixelRatio = 1.0);

// The same as an icon, with pixmaps for 1× and 2× screens.
QIcon glyphIcon(Glyph glyph, const QColor& colour, int size = 16);

// Every pixel of the icon's pixmap recoloured to `colour`, keeping its transparency.
QPixmap tinted(const QIcon& icon, const QColor& colour, int size, qreal devicePixelRatio = 1.0);

}  // namespace tav::theme
