/*
 * Places lessons on the screen's week grid (kDays days by kRows hourly rows from kFirstRowStart)
 * and builds the texts around it: the bar under the title, the printed file's name and the teacher
 * label.
 */
#include "presentation/screens/timetable/timetable_week.h"

#include "core/pdf/timetable_pdf.h"
#include "data/models/teacher_model.h"

namespace tav::timetable {

qint64 rowStart(int row) {
    return kFirstRowStart + kRowMinutes * row;
}

std::optional<int> rowOf(const TimetableSlot& slot) {
    if (slot.weekday < 1 || slot.weekday > kDays) return std::nullopt;
    // Integer division floors a start to its hour: 630 (10h30) gives (630 − 480) / 60 = 2, the 10h
    // row; 1080 (18h) equals rowStart(kRows) and gets no row.
    if (slot.startMinutes < kFirstRowStart || slot.startMinutes >= rowStart(kRows)) return std::nullopt;
    return int((slot.startMinutes - kFirstRowStart) / kRowMinutes);
}

QString dayName(int weekday) {
    return TimetableSlot{.weekday = weekday}.dayName();
}

QString barText(const std::vector<TimetableSlot>& lessons) {
    // The printed timetable rounds the same way, so the screen and the paper agree.
    return QString::number(lessons.size()) + QStringLiteral(" créneaux  ·  ") + TimetablePdf::weeklyHours(lessons) +
           QStringLiteral(" h par semaine");
}

QString printFileName(const QString& name) {
    // The copy is needed because replace changes the string in place and name is a const
    // reference.
    return QStringLiteral("EDT_") + QString(name).replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString teacherChoiceLabel(const TeacherModel& teacher) {
    QString label = teacher.fullName();
    // A speciality of only spaces adds nothing; any other is appended as stored, untrimmed.
    if (teacher.speciality && !teacher.speciality->trimmed().isEmpty())
        label += QStringLiteral(" — ") + *teacher.speciality;
    return label;
}

}  // namespace tav::timetable
