/*
 * Checks the repository behind the school's single settings row: reading it, testing whether one
 * exists, saving and stamping it, and how bad stored values or a damaged file come out. Each
 * fixture test gets a fresh database file in its own temporary directory, so tests share no rows.
 * getConfig reads only the row under sampleConfig's id, while configExists counts a row under any
 * id. A stored type it cannot map falls back to a default, but a row or file that cannot be read
 * throws Error instead of looking like an empty table.
 */
#include "data/repositories/school_config_repository.h"

#include "database/app_database.h"
#include "platform/error/error.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace tav {
namespace {

// Fills every field, the optional paths included, with non-empty values so a round trip shows that
// each column survives; its id is the one getConfig reads back, as the test under another id
// shows.
SchoolConfigModel sampleConfig() {
    return SchoolConfigModel{
        .id = QStringLiteral("default"),
        .name = QString::fromUtf8("Groupe scolaire Les Étoiles"),
        .city = QStringLiteral("Thiès"),
        .address = QStringLiteral("Quartier Randoulène"),
        .matricule = QStringLiteral("ETB-0421"),
        .logo = QStringLiteral("#0F6E56"),
        .phone = QStringLiteral("771234567"),
        .email = QStringLiteral("contact@etoiles.sn"),
        .director = QStringLiteral("Awa Ndiaye"),
        .academicYear = QStringLiteral("2026-2027"),
        .currency = QStringLiteral("FCFA"),
        .language = QStringLiteral("fr"),
        .type = SchoolType::francoArabe,
        .website = QStringLiteral("https://etoiles.sn"),
        .directorSignature = QStringLiteral("C:/img/signature.png"),
        .seal = QStringLiteral("C:/img/cachet.png"),
        .logoImage = QStringLiteral("C:/img/logo.png"),
        .hideGradesIfUnpaid = true,
        .createdAt = QDateTime(QDate(2025, 9, 1), QTime(8, 0, 0)),
        .updatedAt = QDateTime(QDate(2025, 9, 1), QTime(8, 0, 0)),
    };
}

// Members are built in declaration order: the temporary directory, then the database file inside
// it, then the repository over that database. Destruction runs the other way, so the repository
// and the database go before the directory is removed.
class SchoolConfigRepositoryTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    AppDatabase m_db{m_dir.filePath(QStringLiteral("letavelune.db"))};
    SchoolConfigRepository m_repo{m_db};
};

TEST_F(SchoolConfigRepositoryTest, EmptyTableMeansNoSchool) {
    EXPECT_FALSE(m_repo.getConfig().has_value());
    EXPECT_FALSE(m_repo.configExists());
}

TEST_F(SchoolConfigRepositoryTest, RowUnderAnotherIdCountsAsConfiguredButIsNotRead) {
    SchoolConfigModel other = sampleConfig();
    // Any id but sampleConfig's: configExists sees this row, getConfig does not read it.
    other.id = QStringLiteral("ancien");
    m_repo.saveConfig(other);
    EXPECT_TRUE(m_repo.configExists());
    EXPECT_FALSE(m_repo.getConfig().has_value());
}

TEST_F(SchoolConfigRepositoryTest, SaveReadsBackEveryFieldAndStampsUpdateTime) {
    SchoolConfigModel config = sampleConfig();
    // Set a year back, so the check below passes only if save stamps its own time instead of
    // keeping the model's.
    config.updatedAt = QDateTime::currentDateTime().addYears(-1);
    // Taken a second early, so a save in the same second still counts as later.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    m_repo.saveConfig(config);

    const std::optional<SchoolConfigModel> read = m_repo.getConfig();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->name, config.name);
    EXPECT_EQ(read->city, config.city);
    EXPECT_EQ(read->address, config.address);
    EXPECT_EQ(read->matricule, config.matricule);
    EXPECT_EQ(read->logo, config.logo);
    EXPECT_EQ(read->phone, config.phone);
    EXPECT_EQ(read->email, config.email);
    EXPECT_EQ(read->director, config.director);
    EXPECT_EQ(read->academicYear, config.academicYear);
    EXPECT_EQ(read->currency, config.currency);
    EXPECT_EQ(read->language, config.language);
    EXPECT_EQ(read->type, SchoolType::francoArabe);
    EXPECT_EQ(read->website, config.website);
    EXPECT_EQ(read->directorSignature, config.directorSignature);
    EXPECT_EQ(read->seal, config.seal);
    EXPECT_EQ(read->logoImage, config.logoImage);
    EXPECT_TRUE(read->hideGradesIfUnpaid);
    // createdAt is kept as given, unlike updatedAt.
    EXPECT_EQ(read->createdAt, config.createdAt);
    EXPECT_GE(read->updatedAt, before);
    EXPECT_LE(read->updatedAt, QDateTime::currentDateTime());
}

TEST_F(SchoolConfigRepositoryTest, SecondSaveOverwritesTheOneRowAndClearsOptionalPaths) {
    m_repo.saveConfig(sampleConfig());
    SchoolConfigModel changed = sampleConfig();
    changed.name = QStringLiteral("Les Étoiles 2");
    // Each optional path set to nothing must clear the value the first save stored, not leave it.
    changed.website = std::nullopt;
    changed.directorSignature = std::nullopt;
    changed.seal = std::nullopt;
    changed.logoImage = std::nullopt;
    m_repo.saveConfig(changed);

    const auto& t = m_db.schoolConfigTable();
    // Same id twice: the second save replaces the row instead of adding one.
    EXPECT_EQ(m_db.select(t).get().size(), 1u);
    const std::optional<SchoolConfigModel> read = m_repo.getConfig();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->name, QStringLiteral("Les Étoiles 2"));
    EXPECT_FALSE(read->website.has_value());
    EXPECT_FALSE(read->directorSignature.has_value());
    EXPECT_FALSE(read->seal.has_value());
    EXPECT_FALSE(read->logoImage.has_value());
}

TEST_F(SchoolConfigRepositoryTest, UnknownStoredTypeReadsAsFrancaisAndIsSavedSo) {
    m_repo.saveConfig(sampleConfig());
    // Plants a type text that names no SchoolType value.
    m_db.customStatement(QStringLiteral("UPDATE school_config_table SET type = 'lycee_technique';"));
    std::optional<SchoolConfigModel> read = m_repo.getConfig();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->type, SchoolType::francais);

    // Saving the fallback writes its stored form, so the unknown text is gone from the table.
    m_repo.saveConfig(*read);
    const auto rows = m_db.customSelect(QStringLiteral("SELECT type FROM school_config_table;"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<QString>(rows.front().values().front()), QStringLiteral("francais"));
}

TEST_F(SchoolConfigRepositoryTest, StoredTypesReadByTheirStoredForm) {
    for (const SchoolType type : SchoolTypeExtension::values()) {
        SchoolConfigModel config = sampleConfig();
        config.type = type;
        // Every pass saves under the same id and so overwrites the one row; the message names the
        // type that failed.
        m_repo.saveConfig(config);
        EXPECT_EQ(m_repo.getConfig()->type, type) << SchoolTypeExtension::value(type).toStdString();
    }
}

// A read that fails must not look like "no school yet": the setup wizard would overwrite the settings.
TEST_F(SchoolConfigRepositoryTest, UnreadableRowThrowsInsteadOfGivingNothing) {
    m_repo.saveConfig(sampleConfig());
    // A creation time that is not a date makes the row unreadable.
    m_db.customStatement(QStringLiteral("UPDATE school_config_table SET created_at = 'hier';"));
    EXPECT_THROW(m_repo.getConfig(), Error);
}

TEST(SchoolConfigRepositoryFile, DatabaseThatCannotBeReadThrows) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letavelune.db"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes that are not an SQLite database. Constructing AppDatabase on them must not throw
    // here; each query must.
    file.write(QByteArray(4096, 'x'));
    file.close();

    AppDatabase db(path);
    SchoolConfigRepository repo(db);
    EXPECT_THROW(repo.configExists(), Error);
    EXPECT_THROW(repo.getConfig(), Error);
}

}  // namespace
}  // namespace tav
