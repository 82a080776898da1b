/*
 * Defines ServicesTable from the column list in services_table.h.
 */
#include "database/services_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(ServicesTable, "services_table", TAV_SERVICES_TABLE_COLUMNS)

}  // namespace tav
