/*
 * Lists the columns of services_table once, for the declaration below and the definition in
 * services_table.cpp. id, type, name and academicYear have no default and must be given, while
 * description, details and supervisorId may be null. registrationFee, monthlyFee and capacity
 * default to 0, isActive to true, and both timestamps through defaultNow().
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of services_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_SERVICES_TABLE_COLUMNS(X)                                       \
    X(id, "id", Text, NotNull, noDefault())                                 \
    X(type, "type", Text, NotNull, noDefault())                             \
    X(name, "name", Text, NotNull, noDefault())                             \
    X(description, "description", Text, Nullable, noDefault())              \
    X(registrationFee, "registration_fee", Integer, NotNull, defaultInt(0)) \
    X(monthlyFee, "monthly_fee", Integer, NotNull, defaultInt(0))           \
    X(capacity, "capacity", Integer, NotNull, defaultInt(0))                \
    X(details, "details", Text, Nullable, noDefault())                      \
    X(supervisorId, "supervisor_id", Text, Nullable, noDefault())           \
    X(academicYear, "academic_year", Text, NotNull, noDefault())            \
    X(isActive, "is_active", Boolean, NotNull, defaultBool(true))           \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())             \
    X(updatedAt, "updated_at", DateTime, NotNull, defaultNow())

namespace tav {

// The same table name and column list go to TAV_SQL_DEFINE_TABLE in services_table.cpp.
TAV_SQL_DECLARE_TABLE(ServicesTable, "services_table", TAV_SERVICES_TABLE_COLUMNS)

}  // namespace tav
