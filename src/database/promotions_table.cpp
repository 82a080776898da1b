/*
 * Defines the promotions table from the column list its header declares.
 */
#include "database/promotions_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(PromotionsTable, "promotions_table", TAV_PROMOTIONS_TABLE_COLUMNS)

}  // namespace tav
