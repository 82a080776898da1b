#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStringView>

#include <functional>

class QPainter;

// The application's line icons, drawn in code (no picture files) in any colour and size. Each icon is
// drawn once, as a named entry of one table (icons.cpp), and a screen asks for it by name:
// theme::icon(u"person-add", colour). An unknown name draws nothing.
namespace tav::theme {

// Draws the named icon on the 24 × 24 grid.
void drawIcon(QPainter& p, QStringView name, const QColor& colour);

// The icon in a square of `size` logical pixels, sharp at the given device pixel ratio.
QPixmap iconPixmap(QStringView name, const QColor& colour, int size, qreal devicePixelRatio = 1.0);

// The same with pixmaps for 1× and 2× screens.
QIcon icon(QStringView name, const QColor& colour, int size = 18);

// Whether the table has an icon of that name.
bool hasIcon(QStringView name);

// A drawing on the same 24 × 24 grid, rendered in a square of `size` logical pixels at the device pixel ratio,
// and as an icon with pixmaps for 1× and 2× screens. Every icon drawn in code goes through these.
using GridDrawing = std::function<void(QPainter&)>;
QPixmap drawnPixmap(const GridDrawing& draw, int size, qreal devicePixelRatio = 1.0);
QIcon drawnIcon(const GridDrawing& draw, int size);

// Every pixel of the icon's pixmap recoloured to `colour`, keeping its transparency.
QPixmap tinted(const QIcon& icon, const QColor& colour, int size, qreal devicePixelRatio = 1.0);

}  // namespace tav::theme
