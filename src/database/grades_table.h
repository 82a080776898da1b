/*
 * Lists the columns of grades_table in stored order and declares the table type from them; the
 * .cpp file defines it from the same list.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of grades_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_GRADES_TABLE_COLUMNS(X)                              \
    X(id, "id", Text, NotNull, noDefault())                      \
    X(studentId, "student_id", Text, NotNull, noDefault())       \
    X(subjectId, "subject_id", Text, NotNull, noDefault())       \
    X(term, "term", Integer, NotNull, noDefault())               \
    X(type, "type", Text, NotNull, defaultText("devoir"))        \
    X(score, "score", Real, NotNull, noDefault())                \
    X(outOf, "out_of", Real, NotNull, defaultReal(20.0))         \
    X(academicYear, "academic_year", Text, NotNull, noDefault()) \
    X(comment, "comment", Text, Nullable, noDefault())           \
    X(recordedAt, "recorded_at", DateTime, NotNull, defaultNow())

namespace tav {

// Score and out_of are real numbers, out_of defaulting to 20.0, so a score of 14 stored without a
// scale reads as 14 out of 20; type defaults to "devoir", and only comment is optional.
TAV_SQL_DECLARE_TABLE(GradesTable, "grades_table", TAV_GRADES_TABLE_COLUMNS)

}  // namespace tav
