#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the access codes screen (each a name in the theme's table, presentation/theme/icons.h). Table cells
// recolour every pixel of an icon, so these are strokes only, without white fills.
namespace tav::portal {

enum class Icon {
    Print,  // "Imprimer la fiche": a printer with its sheet coming out
    Key,    // "Générer les codes manquants"
};

QIcon icon(Icon icon, const QColor& colour, int size = 18);

}  // namespace tav::portal
