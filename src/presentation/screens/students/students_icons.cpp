#include "presentation/screens/students/students_icons.h"

#include "presentation/theme/icons.h"

namespace tav::students {
namespace {

// The name of each Icon in the theme's table of icons (presentation/theme/icons.h), in the
// order of the enumeration.
constexpr QStringView kNames[] = {u"people",         u"upload", u"person-add", u"document", u"person", u"school",
                                  u"calendar-cross", u"clock",  u"receipt",    u"sign-out", u"people", u"pdf",
                                  u"arrow-left"};

}  // namespace

QIcon icon(Icon which, const QColor& colour, int size) {
    return theme::icon(kNames[static_cast<int>(which)], colour, size);
}

}  // namespace tav::students
