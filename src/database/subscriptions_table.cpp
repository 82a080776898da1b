/*
 * Defines SubscriptionsTable from the column list in subscriptions_table.h.
 */
#include "database/subscriptions_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(SubscriptionsTable, "subscriptions_table", TAV_SUBSCRIPTIONS_TABLE_COLUMNS)

}  // namespace tav
