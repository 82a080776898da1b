/*
 * Lists the columns of promotions_table in stored order and declares the table type from them; the
 * .cpp file defines it from the same list. Each row records a decision for a pupil, academic year
 * and source class.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of promotions_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_PROMOTIONS_TABLE_COLUMNS(X)                             \
    X(id, "id", Text, NotNull, noDefault())                         \
    X(studentId, "student_id", Text, NotNull, noDefault())          \
    X(academicYear, "academic_year", Text, NotNull, noDefault())    \
    X(fromClassId, "from_class_id", Text, NotNull, noDefault())     \
    X(toClassId, "to_class_id", Text, Nullable, noDefault())        \
    X(decision, "decision", Text, NotNull, noDefault())             \
    X(annualAverage, "annual_average", Real, Nullable, noDefault()) \
    X(reason, "reason", Text, Nullable, noDefault())                \
    X(applied, "applied", Boolean, NotNull, defaultBool(false))     \
    X(appliedAt, "applied_at", DateTime, Nullable, noDefault())     \
    X(decidedBy, "decided_by", Text, Nullable, noDefault())         \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())

namespace tav {

// applied defaults to false and applied_at may stay NULL; target class, annual average, reason and
// decider are optional, so a decision may name no target class.
TAV_SQL_DECLARE_TABLE(PromotionsTable, "promotions_table", TAV_PROMOTIONS_TABLE_COLUMNS)

}  // namespace tav
