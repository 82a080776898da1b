#pragma once

#include "data/models/teacher_model.h"

#include <QString>

#include <optional>

namespace tav {

// Whether a staff member passes the staff screen's filters: the post first (none: every post), then the
// search. A search of spaces only filters nothing; otherwise the text as typed (lower-cased, not trimmed)
// must be found in the full name or the speciality (both lower-cased) or in the phone as stored.
bool staffMatches(const TeacherModel& member, const QString& search, const std::optional<StaffRole>& post);

}  // namespace tav
