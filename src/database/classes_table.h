/*
 * Lists the columns of classes_table in stored order and declares the table type from them; the
 * .cpp file defines it from the same list. Name, level, cycle and academic year must be given,
 * while the numeric settings fall back to defaults.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of classes_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_CLASSES_TABLE_COLUMNS(X)                                        \
    X(id, "id", Text, NotNull, noDefault())                                 \
    X(name, "name", Text, NotNull, noDefault())                             \
    X(level, "level", Text, NotNull, noDefault())                           \
    X(cycle, "cycle", Text, NotNull, noDefault())                           \
    X(academicYear, "academic_year", Text, NotNull, noDefault())            \
    X(maxStudents, "max_students", Integer, NotNull, defaultInt(40))        \
    X(registrationFee, "registration_fee", Integer, NotNull, defaultInt(0)) \
    X(monthlyFee, "monthly_fee", Integer, NotNull, defaultInt(0))           \
    X(mainTeacher, "main_teacher", Text, Nullable, noDefault())             \
    X(room, "room", Text, Nullable, noDefault())                            \
    X(isActive, "is_active", Boolean, NotNull, defaultBool(true))           \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())             \
    X(updatedAt, "updated_at", DateTime, NotNull, defaultNow())

namespace tav {

// Without explicit values a new class allows 40 pupils, charges 0 registration and 0 monthly fee,
// is active, and stamps created_at and updated_at with the current time; main teacher and room may
// stay NULL.
TAV_SQL_DECLARE_TABLE(ClassesTable, "classes_table", TAV_CLASSES_TABLE_COLUMNS)

}  // namespace tav
