/*
 * Defines SubjectsTable from the column list in subjects_table.h.
 */
#include "database/subjects_table.h"

#include "platform/sql/field_json.h"

namespace tav {

TAV_SQL_DEFINE_TABLE(SubjectsTable, "subjects_table", TAV_SUBJECTS_TABLE_COLUMNS)

}  // namespace tav
