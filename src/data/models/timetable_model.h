#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tav {

// One lesson of the weekly timetable (timetable_table).
struct TimetableSlot {
    QString id{};
    QString classId{};
    std::optional<QString> subjectId{};  // none: a slot without subject
    std::optional<QString> teacherId{};
    qint64 weekday = 1;       // 1 Monday to 6 Saturday
    qint64 startMinutes = 0;  // after midnight
    qint64 endMinutes = 0;
    std::optional<QString> room{};
    std::optional<QString> label{};
    QString academicYear{};
    QDateTime createdAt{};

    // Minutes after midnight as "08h", "08h30".
    static QString formatMinutes(qint64 minutes);

    QString startLabel() const;
    QString endLabel() const;
    // "08h — 09h30"
    QString timeRange() const;
    // "Lundi" to "Samedi"; empty for any other weekday.
    QString dayName() const;

    bool operator==(const TimetableSlot&) const = default;
};

// A clash found for a slot: kind "classe", "enseignant" or "salle", and the sentence shown.
struct TimetableConflict {
    QString kind{};
    QString message{};
};

// The slots of one staff member ("slots" is a Qt keyword, hence the longer name).
struct TeacherSchedule {
    QList<TimetableSlot> timetableSlots{};

    bool operator==(const TeacherSchedule&) const = default;
};

}  // namespace tav
