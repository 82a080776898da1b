#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The line icons of the settings tabs (each a name in the theme's table, presentation/theme/icons.h); they carry no
// meaning beyond decoration. An archive is the shell's backup icon.
namespace tav::settings {

enum class Icon {
    Padlock,
    PersonAdd,
    PersonOff,
    TickCircle,   // filled: a capability the role has
    MinusCircle,  // hollow: one it lacks
    Verified,     // a badge with a tick: the latest backup is recent
    Usb,
};

QPixmap iconPixmap(Icon icon, const QColor& colour, int size, qreal devicePixelRatio = 1.0);
QIcon icon(Icon icon, const QColor& colour, int size = 18);

}  // namespace tav::settings
