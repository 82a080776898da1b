#pragma once

#include "data/models/timetable_model.h"

#include <QString>

#include <optional>
#include <vector>

namespace tav {

struct TeacherModel;

// The week as the timetable screen lays it out: six days, Lundi to Samedi, by ten hourly rows from 08h
// to 17h. A lesson is drawn once, in the row its start falls in, however long it lasts.
namespace timetable {

inline constexpr int kDays = 6;
inline constexpr int kRows = 10;
inline constexpr qint64 kFirstRowStart = 480;  // 08h
inline constexpr qint64 kRowMinutes = 60;

// The start of row `row` (0 = 08h … 9 = 17h), in minutes after midnight.
qint64 rowStart(int row);
// The row a lesson is drawn in; none for a lesson on another day than Lundi … Samedi, or starting before
// 08h or at 18h or later (it still counts in the week's hours).
std::optional<int> rowOf(const TimetableSlot& slot);
// "Lundi" … "Samedi".
QString dayName(int weekday);

// "12 créneaux  ·  7.5 h par semaine": every lesson given counts, drawn or not.
QString barText(const std::vector<TimetableSlot>& lessons);

// The printed file's name: "EDT_" and the class's or teacher's name, each space an underscore.
QString printFileName(const QString& name);

// How the form and the teacher menu name a staff member: the full name, then " — " and the speciality
// when there is one.
QString teacherChoiceLabel(const TeacherModel& teacher);

}  // namespace timetable
}  // namespace tav
