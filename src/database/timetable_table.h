/*
 * Lists the columns of timetable_table for the declaration below and the definition in
 * timetable_table.cpp. classId, weekday, startMinutes, endMinutes and academicYear have no default
 * and must be given. subjectId, teacherId, room and label may all be null, so a row can stand with
 * neither a subject nor a teacher.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of timetable_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_TIMETABLE_TABLE_COLUMNS(X)                              \
    X(id, "id", Text, NotNull, noDefault())                         \
    X(classId, "class_id", Text, NotNull, noDefault())              \
    X(subjectId, "subject_id", Text, Nullable, noDefault())         \
    X(teacherId, "teacher_id", Text, Nullable, noDefault())         \
    X(weekday, "weekday", Integer, NotNull, noDefault())            \
    X(startMinutes, "start_minutes", Integer, NotNull, noDefault()) \
    X(endMinutes, "end_minutes", Integer, NotNull, noDefault())     \
    X(room, "room", Text, Nullable, noDefault())                    \
    X(label, "label", Text, Nullable, noDefault())                  \
    X(academicYear, "academic_year", Text, NotNull, noDefault())    \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())

namespace tav {

TAV_SQL_DECLARE_TABLE(TimetableTable, "timetable_table", TAV_TIMETABLE_TABLE_COLUMNS)

}  // namespace tav
