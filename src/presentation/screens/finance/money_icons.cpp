#include "presentation/screens/finance/money_icons.h"

#include "presentation/theme/icons.h"

namespace tav::money {
namespace {

// The name of each Icon in the theme's table of icons (presentation/theme/icons.h), in the
// order of the enumeration.
constexpr QStringView kNames[] = {u"trend-up",     u"trend-down", u"wallet",   u"warning-outline",
                                  u"minus-circle", u"arrow-in",   u"arrow-out"};

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::icon(kNames[static_cast<int>(which)], colour, size);
}

}  // namespace tav::money
