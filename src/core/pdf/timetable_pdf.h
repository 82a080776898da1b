#pragma once

#include "platform/pdf/document.h"

#include <QString>

#include <vector>

namespace tav {

struct ClassModel;
struct SchoolConfigModel;
struct SubjectModel;
struct TeacherModel;
struct TimetableSlot;

// The weekly timetable of a class (each lesson names its teacher) or of a staff member (each
// lesson names its class) on one landscape A4 page: Monday to Saturday against the hours
// 08h to 17h, each cell listing the lessons that start in its hour.
class TimetablePdf {
public:
    // `title` is the class's or the staff member's name. The pictures are read from their
    // files now (a missing one is left out). Only a failure of the PDF writer throws (tav::Error).
    static pdf::BuiltDocument build(const std::vector<ClassModel>& classes, const SchoolConfigModel& config,
                                    bool teacherMode, const std::vector<TimetableSlot>& lessons,
                                    const std::vector<SubjectModel>& subjects, const std::vector<TeacherModel>& staff,
                                    const QString& title);

    // The hours of every lesson given, to the tenth, with a point: "1.5", "0.0".
    static QString weeklyHours(const std::vector<TimetableSlot>& lessons);
};

}  // namespace tav
