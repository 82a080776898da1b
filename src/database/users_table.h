/*
 * Lists the columns of users_table for the declaration below and the definition in
 * users_table.cpp. pinHash and recoveryHash carry the Secret variants of nullability: pinHash is
 * required and recoveryHash may be null. role has no default, isActive defaults to true, and
 * lastLoginAt may be null.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of users_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_USERS_TABLE_COLUMNS(X)                                      \
    X(id, "id", Text, NotNull, noDefault())                             \
    X(firstName, "first_name", Text, NotNull, noDefault())              \
    X(lastName, "last_name", Text, NotNull, noDefault())                \
    X(username, "username", Text, NotNull, noDefault())                 \
    X(pinHash, "pin_hash", Text, NotNullSecret, noDefault())            \
    X(role, "role", Text, NotNull, noDefault())                         \
    X(phone, "phone", Text, Nullable, noDefault())                      \
    X(recoveryHash, "recovery_hash", Text, NullableSecret, noDefault()) \
    X(isActive, "is_active", Boolean, NotNull, defaultBool(true))       \
    X(lastLoginAt, "last_login_at", DateTime, Nullable, noDefault())    \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())

namespace tav {

TAV_SQL_DECLARE_TABLE(UsersTable, "users_table", TAV_USERS_TABLE_COLUMNS)

}  // namespace tav
