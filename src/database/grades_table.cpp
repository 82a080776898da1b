/*
 * Defines the grades table from the column list its header declares.
 */
#include "database/grades_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(GradesTable, "grades_table", TAV_GRADES_TABLE_COLUMNS)

}  // namespace tav
