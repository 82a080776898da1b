/*
 * Defines the classes table from the column list its header declares.
 */
#include "database/classes_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(ClassesTable, "classes_table", TAV_CLASSES_TABLE_COLUMNS)

}  // namespace tav
