/*
 * Defines UsersTable from the column list in users_table.h.
 */
#include "database/users_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(UsersTable, "users_table", TAV_USERS_TABLE_COLUMNS)

}  // namespace tav
