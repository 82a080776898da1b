/*
 * Lists the columns of payments_table in stored order and declares the table type from them; the
 * .cpp file defines it from the same list. Student, receipt number, type, integer amount, payment
 * time and academic year must be given.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of payments_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_PAYMENTS_TABLE_COLUMNS(X)                              \
    X(id, "id", Text, NotNull, noDefault())                        \
    X(studentId, "student_id", Text, NotNull, noDefault())         \
    X(receiptNumber, "receipt_number", Text, NotNull, noDefault()) \
    X(type, "type", Text, NotNull, noDefault())                    \
    X(amount, "amount", Integer, NotNull, noDefault())             \
    X(month, "month", Integer, Nullable, noDefault())              \
    X(method, "method", Text, NotNull, defaultText("especes"))     \
    X(reference, "reference", Text, Nullable, noDefault())         \
    X(paidAt, "paid_at", DateTime, NotNull, noDefault())           \
    X(academicYear, "academic_year", Text, NotNull, noDefault())   \
    X(receivedBy, "received_by", Text, Nullable, noDefault())      \
    X(notes, "notes", Text, Nullable, noDefault())                 \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())

namespace tav {

// AppDatabase keeps payment_day_totals through triggers on this table, so a change to its columns,
// above all amount and academic_year, bears on those totals; method defaults to "especes".
TAV_SQL_DECLARE_TABLE(PaymentsTable, "payments_table", TAV_PAYMENTS_TABLE_COLUMNS)

}  // namespace tav
