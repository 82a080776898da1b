#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the staff screen (each a name in the theme's table, presentation/theme/icons.h).
namespace tav::staff {

enum class Icon {
    PersonAdd,  // "Ajouter"
    Phone,      // a card's phone line
    School,     // a card's speciality line
    Badge,      // the empty state: a name badge on its clip
};

QIcon icon(Icon icon, const QColor& colour, int size = 18);

}  // namespace tav::staff
