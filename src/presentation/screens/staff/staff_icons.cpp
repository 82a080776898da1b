#include "presentation/screens/staff/staff_icons.h"

#include "presentation/theme/icons.h"

namespace tav::staff {
namespace {

// The name of each Icon in the theme's table of icons (presentation/theme/icons.h), in the
// order of the enumeration.
constexpr QStringView kNames[] = {u"person-add", u"phone", u"school-front", u"badge"};

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::icon(kNames[static_cast<int>(which)], colour, size);
}

}  // namespace tav::staff
