#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the marks and report-card screens and of the subjects manager, drawn in code (the
// documents take the shell's report-card page).
namespace tav::marks {

enum class Icon {
    List,        // "Matières"
    Edit,        // a pencil
    Download,    // "Importer le programme"
    Calculator,  // "Calculer les moyennes"
};

QIcon icon(Icon icon, const QColor& colour, int size = 16);

}  // namespace tav::marks
