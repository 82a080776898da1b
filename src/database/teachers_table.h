/*
 * Lists the columns of teachers_table for the declaration below and the definition in
 * teachers_table.cpp. Only id, firstName, lastName and phone must be supplied. gender, role and
 * contract fall back to "M", "enseignant" and "permanent", salary to 0 and isActive to true.
 * userId is nullable, so a teacher row need not carry one.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of teachers_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_TEACHERS_TABLE_COLUMNS(X)                                \
    X(id, "id", Text, NotNull, noDefault())                          \
    X(firstName, "first_name", Text, NotNull, noDefault())           \
    X(lastName, "last_name", Text, NotNull, noDefault())             \
    X(gender, "gender", Text, NotNull, defaultText("M"))             \
    X(phone, "phone", Text, NotNull, noDefault())                    \
    X(phone2, "phone2", Text, Nullable, noDefault())                 \
    X(email, "email", Text, Nullable, noDefault())                   \
    X(address, "address", Text, Nullable, noDefault())               \
    X(idNumber, "id_number", Text, Nullable, noDefault())            \
    X(role, "role", Text, NotNull, defaultText("enseignant"))        \
    X(contract, "contract", Text, NotNull, defaultText("permanent")) \
    X(diploma, "diploma", Text, Nullable, noDefault())               \
    X(speciality, "speciality", Text, Nullable, noDefault())         \
    X(hiredAt, "hired_at", DateTime, Nullable, noDefault())          \
    X(salary, "salary", Integer, NotNull, defaultInt(0))             \
    X(userId, "user_id", Text, Nullable, noDefault())                \
    X(isActive, "is_active", Boolean, NotNull, defaultBool(true))    \
    X(notes, "notes", Text, Nullable, noDefault())                   \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())      \
    X(updatedAt, "updated_at", DateTime, NotNull, defaultNow())

namespace tav {

// Same table name and column list as the TAV_SQL_DEFINE_TABLE call in teachers_table.cpp.
TAV_SQL_DECLARE_TABLE(TeachersTable, "teachers_table", TAV_TEACHERS_TABLE_COLUMNS)

}  // namespace tav
