/*
 * Defines the parents table from the column list its header declares.
 */
#include "database/parents_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(ParentsTable, "parents_table", TAV_PARENTS_TABLE_COLUMNS)

}  // namespace tav
