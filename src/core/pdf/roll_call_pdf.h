#pragma once

#include "data/models/teacher_model.h"
#include "platform/pdf/document.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tav {

struct AttendanceModel;
struct ClassModel;
struct SchoolConfigModel;
struct StudentModel;

// The roll call of one class for one day: the pupils with a box per status, blank for ticking
// by hand or ticked from the day's records, then the counters (or a legend when nothing was
// recorded). The only document that runs over several pages: every page has the heading and
// the foot with "Page n / N".
class RollCallPdf {
public:
    // `records` maps a pupil's id to that pupil's record of the day; pupils are printed in the
    // order given. The pictures are read from their files now (a missing one is left out).
    // Only a failure of the PDF writer throws (tav::Error).
    static pdf::BuiltDocument build(const SchoolConfigModel& config, const QDateTime& day,
                                    const ClassModel& schoolClass, const QHash<QString, AttendanceModel>& records,
                                    const std::vector<StudentModel>& pupils,
                                    const std::optional<std::vector<TeacherModel>>& staff = std::nullopt);

    // "Lundi 5 février 2024".
    static QString dayText(const QDate& date);
};

}  // namespace tav
