/*
 * Defines StudentsTable from the column list in students_table.h.
 */
#include "database/students_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(StudentsTable, "students_table", TAV_STUDENTS_TABLE_COLUMNS)

}  // namespace tav
