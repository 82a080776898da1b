#pragma once

#include "data/models/parent_contact.h"
#include "data/models/parent_model.h"
#include "database/app_database.h"

#include <QString>

#include <optional>
#include <vector>

namespace tav {

// Parents and guardians (parents_table); they belong to no academic year and are never deleted.
class ParentRepository {
public:
    explicit ParentRepository(AppDatabase& db) : m_db(db) {}

    // Every guardian, by last name.
    std::vector<ParentModel> getAll();
    // The same guardians in the same order, with only their names, relationship and phone.
    std::vector<ParentContact> contacts();
    // The guardians whose first or last name holds the query (ignoring the case of ASCII letters) or
    // whose phone holds it as typed; in the database's order. A blank query gives getAll.
    std::vector<ParentModel> search(const QString& query);
    std::optional<ParentModel> getById(const QString& id);
    // Inserts the guardian or overwrites every column of the row with the same id.
    void save(const ParentModel& parent);

private:
    AppDatabase& m_db;
};

}  // namespace tav
