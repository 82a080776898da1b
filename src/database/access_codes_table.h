/*
 * Declares the table of access codes: each row ties a code to a role, a target id and an academic
 * year, with a creation time defaulting to now, a required expiry, a revoked flag starting false,
 * and an optional last use, creator and notes.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of access_codes_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_ACCESS_CODES_TABLE_COLUMNS(X)                          \
    X(id, "id", Text, NotNull, noDefault())                        \
    X(code, "code", Text, NotNullSecret, noDefault())              \
    X(role, "role", Text, NotNull, noDefault())                    \
    X(targetId, "target_id", Text, NotNull, noDefault())           \
    X(academicYear, "academic_year", Text, NotNull, noDefault())   \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())    \
    X(expiresAt, "expires_at", DateTime, NotNull, noDefault())     \
    X(revoked, "revoked", Boolean, NotNull, defaultBool(false))    \
    X(lastUsedAt, "last_used_at", DateTime, Nullable, noDefault()) \
    X(createdBy, "created_by", Text, Nullable, noDefault())        \
    X(notes, "notes", Text, Nullable, noDefault())

namespace tav {

// The declaration and the definition expand the same column macro, so both always share one column
// list.
TAV_SQL_DECLARE_TABLE(AccessCodesTable, "access_codes_table", TAV_ACCESS_CODES_TABLE_COLUMNS)

}  // namespace tav
