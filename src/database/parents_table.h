/*
 * Lists the columns of parents_table in stored order and declares the table type from them; the
 * .cpp file defines it from the same list. First name, last name and phone must be given.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of parents_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_PARENTS_TABLE_COLUMNS(X)                                      \
    X(id, "id", Text, NotNull, noDefault())                               \
    X(firstName, "first_name", Text, NotNull, noDefault())                \
    X(lastName, "last_name", Text, NotNull, noDefault())                  \
    X(relationship, "relationship", Text, NotNull, defaultText("tuteur")) \
    X(phone, "phone", Text, NotNull, noDefault())                         \
    X(phone2, "phone2", Text, Nullable, noDefault())                      \
    X(email, "email", Text, Nullable, noDefault())                        \
    X(profession, "profession", Text, Nullable, noDefault())              \
    X(address, "address", Text, Nullable, noDefault())                    \
    X(idNumber, "id_number", Text, Nullable, noDefault())                 \
    X(notes, "notes", Text, Nullable, noDefault())                        \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())           \
    X(updatedAt, "updated_at", DateTime, NotNull, defaultNow())

namespace tav {

// Relationship defaults to "tuteur" and both timestamps to the current time; the second phone,
// email, profession, address, identity number and notes may stay NULL.
TAV_SQL_DECLARE_TABLE(ParentsTable, "parents_table", TAV_PARENTS_TABLE_COLUMNS)

}  // namespace tav
