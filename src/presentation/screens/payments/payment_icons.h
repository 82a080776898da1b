#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the payments screens (WhatsApp, the reminder, the cashier's lock) (each a name in the theme's
// table, presentation/theme/icons.h).
namespace tav::payments {

enum class Icon { Megaphone, Lock };

QIcon icon(Icon icon, const QColor& colour, int size = 16);

}  // namespace tav::payments
