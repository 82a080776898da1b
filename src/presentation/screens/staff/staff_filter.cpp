/*
 * Returns false on a post mismatch before reading the search. A blank search then passes everyone;
 * otherwise a match in any one of the three fields is enough.
 */
#include "presentation/screens/staff/staff_filter.h"

namespace tav {

bool staffMatches(const TeacherModel& member, const QString& search, const std::optional<StaffRole>& post) {
    if (post && member.role != *post) return false;
    if (search.trimmed().isEmpty()) return true;
    const QString query = search.toLower();
    return member.fullName().toLower().contains(query) || member.phone.contains(query) ||
           member.speciality.value_or(QString()).toLower().contains(query);
}

}  // namespace tav
