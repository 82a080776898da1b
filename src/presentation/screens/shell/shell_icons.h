#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The line icons of the shell (sections, sign-out, reminder, network dialog) (each a name in the theme's table,
// presentation/theme/icons.h).
namespace tav::shell {

enum class Icon {
    Dashboard,
    Pupils,
    Classes,
    Staff,
    Marks,
    Timetable,
    Payments,
    Finance,
    Services,
    Attendance,
    ReportCards,
    Promotion,
    Portal,
    Settings,
    SignOut,
    Backup,
    Construction,
    Storage,
    CloudUpload,
    Refresh,
};

// The icon in a square of `size` logical pixels, sharp at the given device pixel ratio.
QPixmap iconPixmap(Icon icon, const QColor& colour, int size, qreal devicePixelRatio = 1.0);

// The same with pixmaps for 1× and 2× screens.
QIcon icon(Icon icon, const QColor& colour, int size = 18);

}  // namespace tav::shell
