/*
 * Defines TeachersTable from the column list in teachers_table.h.
 */
#include "database/teachers_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(TeachersTable, "teachers_table", TAV_TEACHERS_TABLE_COLUMNS)

}  // namespace tav
