/*
 * Lists the columns of subscriptions_table for the declaration below and the definition in
 * subscriptions_table.cpp. Each row must name a studentId, a serviceId and a startDate, while
 * endDate may be null. status defaults to "actif" and discountPercent to 0, and detail, notes and
 * recordedBy may be left null.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of subscriptions_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_SUBSCRIPTIONS_TABLE_COLUMNS(X)                                  \
    X(id, "id", Text, NotNull, noDefault())                                 \
    X(studentId, "student_id", Text, NotNull, noDefault())                  \
    X(serviceId, "service_id", Text, NotNull, noDefault())                  \
    X(startDate, "start_date", DateTime, NotNull, noDefault())              \
    X(endDate, "end_date", DateTime, Nullable, noDefault())                 \
    X(status, "status", Text, NotNull, defaultText("actif"))                \
    X(detail, "detail", Text, Nullable, noDefault())                        \
    X(discountPercent, "discount_percent", Integer, NotNull, defaultInt(0)) \
    X(notes, "notes", Text, Nullable, noDefault())                          \
    X(recordedBy, "recorded_by", Text, Nullable, noDefault())               \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())

namespace tav {

TAV_SQL_DECLARE_TABLE(SubscriptionsTable, "subscriptions_table", TAV_SUBSCRIPTIONS_TABLE_COLUMNS)

}  // namespace tav
