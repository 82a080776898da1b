/*
 * Holds the fixed table of how each attendance status is drawn and looks up one entry by status.
 * The table is built once, on the first call, and returned by reference, so callers may keep
 * references to its entries.
 */
#include "presentation/screens/attendance/attendance_look.h"

#include "presentation/theme/colors.h"

namespace tav {

const std::array<AttendanceLook, 4>& attendanceLooks() {
    static const std::array<AttendanceLook, 4> looks{{
        {AttendanceStatus::present, QStringLiteral("P"), theme::primary, QStringLiteral("Présents"),
         theme::primarySoft},
        {AttendanceStatus::absent, QStringLiteral("A"), theme::error, QStringLiteral("Absents"),
         theme::errorBackground},
        {AttendanceStatus::retard, QStringLiteral("R"), theme::warning, QStringLiteral("Retards"),
         theme::warningBackground},
        {AttendanceStatus::excuse, QStringLiteral("E"), theme::sky, QStringLiteral("Excusés"), theme::skyBackground},
    }};
    return looks;
}

const AttendanceLook& attendanceLook(AttendanceStatus status) {
    for (const AttendanceLook& look : attendanceLooks())
        if (look.status == status) return look;
    // A status not in the table falls back to the first entry, the present look.
    return attendanceLooks().front();
}

}  // namespace tav
