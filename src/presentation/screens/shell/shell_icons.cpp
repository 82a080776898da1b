#include "presentation/screens/shell/shell_icons.h"

#include "presentation/theme/icons.h"

namespace tav::shell {
namespace {

// The name of each Icon in the theme's table of icons (presentation/theme/icons.h), in the
// order of the enumeration.
constexpr QStringView kNames[] = {u"dashboard",   u"pupils",       u"classes", u"people",       u"marks",
                                  u"timetable",   u"payments",     u"finance", u"services",     u"attendance",
                                  u"report-card", u"promotion",    u"globe",   u"settings",     u"sign-out",
                                  u"backup",      u"construction", u"storage", u"cloud-upload", u"refresh"};

}  // namespace

QPixmap iconPixmap(Icon which, const QColor& colour, int size, qreal devicePixelRatio) {
    return theme::iconPixmap(kNames[static_cast<int>(which)], colour, size, devicePixelRatio);
}

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::icon(kNames[static_cast<int>(which)], colour, size);
}

}  // namespace tav::shell
