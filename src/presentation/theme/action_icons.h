#pragma once

#include <QColor>
#include <QIcon>

// The icons of a screen's action buttons that the glyphs do not have (each a name in the theme's table,
// presentation/theme/icons.h): print a document, save, recompute, go on to the next step, write.
namespace tav::theme {

enum class ActionIcon {
    Print,       // a printer with its sheet
    Save,        // a diskette
    Calculator,  // a calculator: recompute figures
    Forward,     // an arrow pointing right: carry out, move on
    Edit,        // a pencil: something still to write
    Chat,        // a round speech bubble: a WhatsApp message to a family
};

QIcon actionIcon(ActionIcon icon, const QColor& colour, int size = 16);

}  // namespace tav::theme
