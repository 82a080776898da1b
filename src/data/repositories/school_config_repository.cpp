/*
 * Reads and writes the school's settings as one row of school_config_table, mapped to and from
 * SchoolConfigModel. getConfig looks up the row whose id is kConfigId, configExists asks whether
 * the table holds any row at all, and saveConfig writes the whole record through insertOrUpdate.
 * Each method makes a single database call and catches nothing, so a failed read or write reaches
 * the caller as the database's error.
 */
#include "data/repositories/school_config_repository.h"

#include "data/repositories/row_conversions.h"
#include "database/app_database.h"

namespace tav {

namespace {

// The id of the one row getConfig reads; saveConfig writes under the record's own id, so a record
// carrying another id goes to a row getConfig never returns, though configExists counts it.
const QString kConfigId = QStringLiteral("default");

// Every column is carried over; the stored type text goes through SchoolTypeExtension::fromValue
// and both timestamps through toDateTime.
SchoolConfigModel mapToModel(const SchoolConfigTableData& row) {
    return SchoolConfigModel{
        .id = row.id,
        .name = row.name,
        .city = row.city,
        .address = row.address,
        .matricule = row.matricule,
        .logo = row.logo,
        .phone = row.phone,
        .email = row.email,
        .director = row.director,
        .academicYear = row.academicYear,
        .currency = row.currency,
        .language = row.language,
        .type = SchoolTypeExtension::fromValue(row.type),
        .website = row.website,
        .directorSignature = row.directorSignature,
        .seal = row.seal,
        .logoImage = row.logoImage,
        .hideGradesIfUnpaid = row.hideGradesIfUnpaid,
        .createdAt = toDateTime(row.createdAt),
        .updatedAt = toDateTime(row.updatedAt),
    };
}

}  // namespace

std::optional<SchoolConfigModel> SchoolConfigRepository::getConfig() {
    const auto& t = m_db.schoolConfigTable();
    const std::optional<SchoolConfigTableData> row = m_db.select(t).where(t.id == kConfigId).getSingleOrNull();
    // Reached only when the read succeeded and found no matching row; a failed read has already
    // thrown.
    if (!row) return std::nullopt;
    return mapToModel(*row);
}

bool SchoolConfigRepository::configExists() {
    const auto& t = m_db.schoolConfigTable();
    // limit(1) reads at most one row however many the table holds; its id is not looked at.
    return !m_db.select(t).limit(1).get().empty();
}

void SchoolConfigRepository::saveConfig(const SchoolConfigModel& config) {
    // created_at is written from the record as given, while updated_at always takes the current
    // local time from nowStamp.
    m_db.insertOrUpdate(m_db.schoolConfigTable(), SchoolConfigTableCompanion{
                                                      .id = config.id,
                                                      .name = config.name,
                                                      .type = SchoolTypeExtension::value(config.type),
                                                      .city = config.city,
                                                      .address = config.address,
                                                      .matricule = config.matricule,
                                                      .logo = config.logo,
                                                      .logoImage = config.logoImage,
                                                      .phone = config.phone,
                                                      .email = config.email,
                                                      .website = config.website,
                                                      .director = config.director,
                                                      .academicYear = config.academicYear,
                                                      .currency = config.currency,
                                                      .language = config.language,
                                                      .directorSignature = config.directorSignature,
                                                      .seal = config.seal,
                                                      .hideGradesIfUnpaid = config.hideGradesIfUnpaid,
                                                      .createdAt = config.createdAt,
                                                      .updatedAt = nowStamp(),
                                                  });
}

}  // namespace tav
