#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the marks screen and of the subject form that the theme does not have, drawn in code.
namespace tav::marks {

enum class Icon {
    List,      // "Matières"
    Download,  // "Importer le programme"
};

QIcon icon(Icon icon, const QColor& colour, int size = 16);

}  // namespace tav::marks
