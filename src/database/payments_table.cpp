/*
 * Defines the payments table from the column list its header declares.
 */
#include "database/payments_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(PaymentsTable, "payments_table", TAV_PAYMENTS_TABLE_COLUMNS)

}  // namespace tav
