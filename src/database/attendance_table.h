/*
 * Lists the columns of attendance_table in stored order and declares the table type from them; the
 * .cpp file defines it from the same list. A row needs pupil, class, date, status and academic
 * year.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of attendance_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_ATTENDANCE_TABLE_COLUMNS(X)                            \
    X(id, "id", Text, NotNull, noDefault())                        \
    X(studentId, "student_id", Text, NotNull, noDefault())         \
    X(classId, "class_id", Text, NotNull, noDefault())             \
    X(date, "date", DateTime, NotNull, noDefault())                \
    X(status, "status", Text, NotNull, noDefault())                \
    X(lateMinutes, "late_minutes", Integer, Nullable, noDefault()) \
    X(reason, "reason", Text, Nullable, noDefault())               \
    X(academicYear, "academic_year", Text, NotNull, noDefault())   \
    X(recordedBy, "recorded_by", Text, Nullable, noDefault())      \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())

namespace tav {

// Late minutes, reason and recorder may stay NULL, and created_at takes the current time when not
// given.
TAV_SQL_DECLARE_TABLE(AttendanceTable, "attendance_table", TAV_ATTENDANCE_TABLE_COLUMNS)

}  // namespace tav
