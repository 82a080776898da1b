#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the roll call (each a name in the theme's table, presentation/theme/icons.h).
namespace tav::attendance {

enum class Icon {
    AllDone,  // two ticks: "Tous présents"
};

QIcon icon(Icon icon, const QColor& colour, int size = 18);

}  // namespace tav::attendance
