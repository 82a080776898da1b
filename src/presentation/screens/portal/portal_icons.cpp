#include "presentation/screens/portal/portal_icons.h"

#include "presentation/theme/icons.h"

namespace tav::portal {
namespace {

// The name of each Icon in the theme's table of icons (presentation/theme/icons.h), in the
// order of the enumeration.
constexpr QStringView kNames[] = {u"printer-outline", u"key"};

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::icon(kNames[static_cast<int>(which)], colour, size);
}

}  // namespace tav::portal
