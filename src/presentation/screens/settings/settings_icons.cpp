#include "presentation/screens/settings/settings_icons.h"

#include "presentation/theme/icons.h"

namespace tav::settings {
namespace {

// The name of each Icon in the theme's table of icons (presentation/theme/icons.h), in the
// order of the enumeration.
constexpr QStringView kNames[] = {u"padlock",      u"person-add", u"person-off", u"tick-circle",
                                  u"minus-circle", u"verified",   u"usb"};

}  // namespace

QPixmap iconPixmap(Icon which, const QColor& colour, int size, qreal devicePixelRatio) {
    return theme::iconPixmap(kNames[static_cast<int>(which)], colour, size, devicePixelRatio);
}

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::icon(kNames[static_cast<int>(which)], colour, size);
}

}  // namespace tav::settings
