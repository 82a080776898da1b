#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the roll call, drawn in code.
namespace tav::attendance {

enum class Icon {
    AllDone,  // two ticks: "Tous présents"
};

QIcon icon(Icon icon, const QColor& colour, int size = 18);

}  // namespace tav::attendance
