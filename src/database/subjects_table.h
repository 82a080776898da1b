/*
 * Lists the columns of subjects_table for the declaration below and the definition in
 * subjects_table.cpp. Every subject must carry a classId. coefficient defaults to 1 and position
 * to 0, and teacher is a nullable text column.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of subjects_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_SUBJECTS_TABLE_COLUMNS(X)                              \
    X(id, "id", Text, NotNull, noDefault())                        \
    X(name, "name", Text, NotNull, noDefault())                    \
    X(code, "code", Text, NotNull, noDefault())                    \
    X(classId, "class_id", Text, NotNull, noDefault())             \
    X(coefficient, "coefficient", Integer, NotNull, defaultInt(1)) \
    X(teacher, "teacher", Text, Nullable, noDefault())             \
    X(position, "position", Integer, NotNull, defaultInt(0))       \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())

namespace tav {

TAV_SQL_DECLARE_TABLE(SubjectsTable, "subjects_table", TAV_SUBJECTS_TABLE_COLUMNS)

}  // namespace tav
