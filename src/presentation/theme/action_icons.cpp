#include "presentation/theme/action_icons.h"

#include "presentation/theme/icons.h"

namespace tav::theme {
namespace {

// The name of each ActionIcon in the theme's table of icons (presentation/theme/icons.h), in the
// order of the enumeration.
constexpr QStringView kNames[] = {u"printer", u"save", u"calculator", u"forward", u"edit", u"chat"};

}  // namespace

QIcon actionIcon(ActionIcon which, const QColor& colour, int size) {
    return icon(kNames[static_cast<int>(which)], colour, size);
}

}  // namespace tav::theme
