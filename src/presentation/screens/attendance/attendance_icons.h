#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the roll call, drawn in code.
namespace tav::attendance {

enum class Icon {
    AllDone,  // two ticks: "Tous présents"
    Print,    // a printer: "Liste d'appel"
    Save,     // a floppy disk: "Enregistrer l'appel"
    Chat,     // a speech bubble: the notice to the guardian
    Edit,     // a pencil: the strip of an unsaved roll call
};

QIcon icon(Icon icon, const QColor& colour, int size = 18);

}  // namespace tav::attendance
