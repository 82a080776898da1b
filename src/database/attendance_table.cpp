/*
 * Defines the attendance table from the column list its header declares.
 */
#include "database/attendance_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(AttendanceTable, "attendance_table", TAV_ATTENDANCE_TABLE_COLUMNS)

}  // namespace tav
