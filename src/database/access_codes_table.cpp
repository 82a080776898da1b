/*
 * Defines the access-codes table type from the column list declared in its header.
 */
#include "database/access_codes_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(AccessCodesTable, "access_codes_table", TAV_ACCESS_CODES_TABLE_COLUMNS)

}  // namespace tav
