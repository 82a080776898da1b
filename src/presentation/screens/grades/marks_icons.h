#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the marks screen and of the subject form that the theme does not have (each a name in the theme's
// table, presentation/theme/icons.h).
namespace tav::marks {

enum class Icon {
    List,      // "Matières"
    Download,  // "Importer le programme"
};

QIcon icon(Icon icon, const QColor& colour, int size = 16);

}  // namespace tav::marks
