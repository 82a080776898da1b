/*
 * Lists the columns of expenses_table in stored order and declares the table type from them; the
 * .cpp file defines it from the same list. Category, label, integer amount, payment time and
 * academic year must be given.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of expenses_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_EXPENSES_TABLE_COLUMNS(X)                            \
    X(id, "id", Text, NotNull, noDefault())                      \
    X(category, "category", Text, NotNull, noDefault())          \
    X(label, "label", Text, NotNull, noDefault())                \
    X(amount, "amount", Integer, NotNull, noDefault())           \
    X(paidAt, "paid_at", DateTime, NotNull, noDefault())         \
    X(academicYear, "academic_year", Text, NotNull, noDefault()) \
    X(method, "method", Text, NotNull, defaultText("especes"))   \
    X(reference, "reference", Text, Nullable, noDefault())       \
    X(payee, "payee", Text, Nullable, noDefault())               \
    X(teacherId, "teacher_id", Text, Nullable, noDefault())      \
    X(month, "month", Integer, Nullable, noDefault())            \
    X(recordedBy, "recorded_by", Text, Nullable, noDefault())    \
    X(notes, "notes", Text, Nullable, noDefault())               \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())

namespace tav {

// Method defaults to "especes" and created_at to the current time; reference, payee, teacher,
// month, recorder and notes are optional, so an expense need not be tied to a teacher or a month.
TAV_SQL_DECLARE_TABLE(ExpensesTable, "expenses_table", TAV_EXPENSES_TABLE_COLUMNS)

}  // namespace tav
