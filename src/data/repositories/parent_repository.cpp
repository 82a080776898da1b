/*
 * Reads and writes guardian rows in parents_table, converting each row to ParentModel and back.
 * Listing, search and lookup use the typed query builder, while contacts builds its own
 * five-column SELECT and decodes each value itself. Each save stamps updatedAt with the current
 * time and keeps the model's createdAt.
 */
#include "data/repositories/parent_repository.h"

#include "data/repositories/row_conversions.h"
#include "platform/sql/field_codec.h"

namespace tav {

namespace {

// Decodes the stored relationship value into the enum and the creation stamp into a date-time; the
// row's update stamp is not read.
ParentModel toModel(const ParentsTableData& row) {
    return ParentModel{
        .id = row.id,
        .firstName = row.firstName,
        .lastName = row.lastName,
        .relationship = ParentRelationshipX::fromValue(row.relationship),
        .phone = row.phone,
        .phone2 = row.phone2,
        .email = row.email,
        .profession = row.profession,
        .address = row.address,
        .idNumber = row.idNumber,
        .notes = row.notes,
        .createdAt = toDateTime(row.createdAt),
    };
}

std::vector<ParentModel> toModels(const std::vector<ParentsTableData>& rows) {
    return mapRows(rows, toModel);
}

// updatedAt comes from nowStamp on every call, so each overwrite refreshes it while createdAt
// stays as the model holds it.
ParentsTableCompanion toCompanion(const ParentModel& p) {
    return ParentsTableCompanion{
        .id = p.id,
        .firstName = p.firstName,
        .lastName = p.lastName,
        .relationship = ParentRelationshipX::value(p.relationship),
        .phone = p.phone,
        .phone2 = p.phone2,
        .email = p.email,
        .profession = p.profession,
        .address = p.address,
        .idNumber = p.idNumber,
        .notes = p.notes,
        .createdAt = sql::DateTime(p.createdAt),
        .updatedAt = nowStamp(),
    };
}

}  // namespace

std::vector<ParentModel> ParentRepository::getAll() {
    const auto& t = m_db.parentsTable();
    return toModels(m_db.select(t).orderBy({t.lastName.asc()}).get());
}

std::vector<ParentContact> ParentRepository::contacts() {
    const auto& t = m_db.parentsTable();
    // The columns shown and getAll's order: no dates converted, no notes or addresses copied.
    const QString statement =
        QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 ORDER BY %3 ASC;")
            .arg(t.id.qualifiedName(), t.firstName.qualifiedName(), t.lastName.qualifiedName(),
                 t.relationship.qualifiedName(), t.phone.qualifiedName(), sql::quoteIdentifier(t.aliasedName()));
    // Passed to readText with each column's definition for every value decoded below.
    const QString table = t.tableName();
    std::vector<ParentContact> contacts;
    // Values arrive by position in the SELECT list: v[0] is id, through v[4], which is phone.
    m_db.customSelectEach(statement, {}, [&](const sql::SqlValue* v) {
        contacts.push_back(ParentContact{
            .id = sql::readText(v[0], {table, t.id.def()}),
            .firstName = sql::readText(v[1], {table, t.firstName.def()}),
            .lastName = sql::readText(v[2], {table, t.lastName.def()}),
            .relationship = ParentRelationshipX::fromValue(sql::readText(v[3], {table, t.relationship.def()})),
            .phone = sql::readText(v[4], {table, t.phone.def()}),
        });
    });
    return contacts;
}

std::vector<ParentModel> ParentRepository::search(const QString& query) {
    // A whitespace-only query returns getAll, sorted by last name, whereas the matches below have
    // no ORDER BY.
    if (query.trimmed().isEmpty()) return getAll();
    const auto& t = m_db.parentsTable();
    // Bound as a value: quotes cannot change the statement; "%" and "_" keep their LIKE meaning.
    const QString pattern = QLatin1Char('%') + query.toLower() + QLatin1Char('%');
    // Names are lowercased on both sides, but the phone column is not, so the phone must hold the
    // pattern's exact text.
    return toModels(
        m_db.select(t)
            .where(t.firstName.lower().like(pattern) || t.lastName.lower().like(pattern) || t.phone.like(pattern))
            .get());
}

std::optional<ParentModel> ParentRepository::getById(const QString& id) {
    const auto& t = m_db.parentsTable();
    // The id is bound as a value; when no row has it, the result is empty and nullopt comes back.
    const auto row = m_db.select(t).where(t.id == id).getSingleOrNull();
    if (!row) return std::nullopt;
    return toModel(*row);
}

void ParentRepository::save(const ParentModel& parent) {
    m_db.insertOrUpdate(m_db.parentsTable(), toCompanion(parent));
}

}  // namespace tav
