/*
 * Defines the school configuration table from the column list its header declares.
 */
#include "database/school_config_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(SchoolConfigTable, "school_config_table", TAV_SCHOOL_CONFIG_TABLE_COLUMNS)

}  // namespace tav
