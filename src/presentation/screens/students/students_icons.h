#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the pupils screen, the enrolment wizard and the document dialog (each a name in the theme's table,
// presentation/theme/icons.h).
namespace tav::students {

enum class Icon {
    Group,          // the empty list
    Upload,         // "Importer"
    AddPerson,      // "Inscrire un élève", "Créer un nouveau tuteur"
    Document,       // a row's document button
    Person,         // a guardian card
    School,         // certificate of schooling
    CalendarCross,  // absence note
    Clock,          // lateness note
    Receipt,        // payment certificate
    Exit,           // removal from the roll
    People,         // summons of the parents
    Pdf,            // "Générer"
    ArrowLeft,      // "Changer de document"
};

// The icon in a square of `size` logical pixels, with pixmaps for 1× and 2× screens.
QIcon icon(Icon which, const QColor& colour, int size = 18);

}  // namespace tav::students
