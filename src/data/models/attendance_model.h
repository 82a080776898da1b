#pragma once

#include "data/models/enum_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

enum class AttendanceStatus { present, absent, retard, excuse };

template <>
struct EnumTable<AttendanceStatus> {
    static constexpr const char* typeName = "AttendanceStatus";
    static constexpr AttendanceStatus fallback = AttendanceStatus::present;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<AttendanceStatus>, 4> entries{{
        {AttendanceStatus::present, "present", "present", "Présent"},
        {AttendanceStatus::absent, "absent", "absent", "Absent"},
        {AttendanceStatus::retard, "retard", "retard", "Retard"},
        {AttendanceStatus::excuse, "excuse", "excuse", "Absence excusée"},
    }};
};

struct AttendanceStatusX : EnumX<AttendanceStatus> {
    // The one letter the attendance screen shows: "P", "A", "R" or "E".
    static QString letter(AttendanceStatus status);
};

// One pupil on one day (attendance_table); `date` is the day at 00:00 local time.
struct AttendanceModel {
    QString id{};
    QString studentId{};
    QString classId{};
    QDateTime date{};
    AttendanceStatus status = AttendanceStatus::present;
    std::optional<qint64> lateMinutes{};
    std::optional<QString> reason{};
    QString academicYear{};
    std::optional<QString> recordedBy{};
    QDateTime createdAt{};

    bool operator==(const AttendanceModel&) const = default;
};

// An absence of a day as the dashboard lists it: the roll-call line, its pupil, absent or excused.
struct DayAbsence {
    QString id{};
    QString studentId{};
    AttendanceStatus status = AttendanceStatus::absent;

    bool operator==(const DayAbsence&) const = default;
};

// A pupil's absences in one academic year (late and excused days do not count).
struct AttendanceSummary {
    qint64 absences = 0;

    bool operator==(const AttendanceSummary&) const = default;
};

}  // namespace tav
