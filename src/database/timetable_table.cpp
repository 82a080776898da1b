/*
 * Defines TimetableTable from the column list in timetable_table.h.
 */
#include "database/timetable_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(TimetableTable, "timetable_table", TAV_TIMETABLE_TABLE_COLUMNS)

}  // namespace tav
