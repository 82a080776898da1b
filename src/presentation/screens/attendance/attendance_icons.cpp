#include "presentation/screens/attendance/attendance_icons.h"

#include "presentation/theme/icons.h"

namespace tav::attendance {
namespace {

// The name of each Icon in the theme's table of icons (presentation/theme/icons.h), in the
// order of the enumeration.
constexpr QStringView kNames[] = {u"all-done"};

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::icon(kNames[static_cast<int>(which)], colour, size);
}

}  // namespace tav::attendance
