/*
 * Defines the expenses table from the column list its header declares.
 */
#include "database/expenses_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(ExpensesTable, "expenses_table", TAV_EXPENSES_TABLE_COLUMNS)

}  // namespace tav
