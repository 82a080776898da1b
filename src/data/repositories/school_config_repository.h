#pragma once

#include "data/models/school_config_model.h"

#include <optional>

namespace tav {

class AppDatabase;

// The school settings: the single row "default" of school_config_table.
//
// "No settings yet" and "settings unreadable" are kept apart on purpose: the start-up router sends a
// school without settings to the setup wizard, whose last step writes the row. Were a failed read taken
// for "no settings", finishing the wizard would overwrite the school's real settings. So both reads
// throw the database's error (a tav::Error) when the read fails, and answer "nothing" / false only when
// the table really holds no such row.
class SchoolConfigRepository {
public:
    explicit SchoolConfigRepository(AppDatabase& db) : m_db(db) {}

    // The row whose id is "default", or nothing when there is none. Throws when the read fails.
    std::optional<SchoolConfigModel> getConfig();

    // Whether the table holds any row, whatever its id. Throws when the read fails.
    bool configExists();

    // Writes every column from the record, updated_at set to now (the record's own value is ignored);
    // inserts the row or overwrites the one with the same id. Throws when the write fails.
    void saveConfig(const SchoolConfigModel& config);

private:
    AppDatabase& m_db;
};

}  // namespace tav
