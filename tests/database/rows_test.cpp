// Column definitions, partial rows and their validation, reading result rows, and the text, JSON,
// equality and hash of rows.
#include "database/app_database.h"
#include "platform/sql/field_json.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace tav {
namespace {

using sql::DateTime;
using sql::ResultRow;
using sql::SqlValue;

// Each test gets its own database file inside a fresh temporary folder, so rows written by one
// test are never seen by another.
class RowsTest : public ::testing::Test {
protected:
    // The initializer can use dir because members are built in declaration order, dir before db.
    // They are destroyed in reverse, so db closes before the folder is removed.
    RowsTest() : db(dir.filePath("letavelune.db")) {}
    QTemporaryDir dir;
    AppDatabase db;
};

// Compares the exact SQL text generated for columns and tables, so any change in quoting, spacing,
// defaults or constraints shows up here.
TEST_F(RowsTest, ColumnDefinitionsAsWrittenInTheFile) {
    const auto& users = db.usersTable();
    // A boolean is stored as INTEGER with a CHECK limiting it to 0 and 1. This is what makes
    // SQLite refuse the value 2 at the end of the next test.
    EXPECT_EQ(users.isActive.definition(), R"("is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)))");
    EXPECT_EQ(users.phone.definition(), R"("phone" TEXT NULL)");
    // SQLite evaluates this default at insert time, giving the current moment as whole Unix
    // seconds.
    EXPECT_EQ(users.createdAt.definition(),
              R"("created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)))");
    EXPECT_EQ(db.schoolConfigTable().currency.definition(), R"("currency" TEXT NOT NULL DEFAULT 'FCFA')");
    EXPECT_EQ(db.gradesTable().outOf.definition(), R"("out_of" REAL NOT NULL DEFAULT 20.0)");
    EXPECT_EQ(db.studentsTable().nationality.definition(), R"("nationality" TEXT NOT NULL DEFAULT 'Sénégalaise')");
    // The settings key column has the default 'default', so a settings row can be inserted without
    // naming its id.
    EXPECT_TRUE(db.schoolConfigTable().createStatement().startsWith(
        R"(CREATE TABLE IF NOT EXISTS "school_config_table" ("id" TEXT NOT NULL DEFAULT 'default', "name" TEXT NOT NULL,)"));
    EXPECT_TRUE(db.schoolConfigTable().createStatement().endsWith(R"(, PRIMARY KEY ("id"));)"));

    // Column counts and the place of created_at in the access codes.
    const std::vector<std::size_t> counts = {20, 13, 13, 23, 13, 8, 10, 11, 10, 12, 20, 14, 13, 11, 11, 11};
    const auto tables = db.allTables();
    // Counts are matched to allTables() by position, so reordering the tables breaks this check.
    // Streaming i names the failing index.
    for (std::size_t i = 0; i < tables.size(); ++i) EXPECT_EQ(tables[i]->columns().size(), counts[i]) << i;
    // columns() is in declaration order, so this pins created_at to the sixth place.
    EXPECT_EQ(db.accessCodesTable().columns().at(5)->name(), "created_at");
}

TEST_F(RowsTest, ValidationAsInsertAndUpdate) {
    // As an insert, an empty settings companion reports each required column that has no default,
    // in column order. id and currency are absent from the list because their defaults cover them.
    const auto empty = db.schoolConfigTable().validate(SchoolConfigTableCompanion{}, true);
    EXPECT_EQ(empty.describe(),
              QStringList({"name : valeur obligatoire manquante", "type : valeur obligatoire manquante",
                           "city : valeur obligatoire manquante", "address : valeur obligatoire manquante",
                           "matricule : valeur obligatoire manquante", "logo : valeur obligatoire manquante",
                           "phone : valeur obligatoire manquante", "email : valeur obligatoire manquante",
                           "director : valeur obligatoire manquante", "academicYear : valeur obligatoire manquante"}));
    // As an update, absent columns are left alone, so the same empty companion is valid.
    EXPECT_TRUE(db.schoolConfigTable().validate(SchoolConfigTableCompanion{}, false).isValid());
    // Nothing was set, so no column would be written.
    EXPECT_TRUE(SchoolConfigTableCompanion{}.toColumns().empty());

    // Without an id, every table but the settings refuses an insert and names `id` first.
    for (const sql::TableInfo* t : db.allTables()) {
        // Validation runs before the skip, so the settings table is exercised too, although its
        // result is not checked.
        const auto result = t->validateColumns({}, true);
        // The settings id has a default, so its first failure is a different column.
        if (t->tableName() == "school_config_table") continue;
        ASSERT_FALSE(result.isValid());
        // front() relies on failures being listed in column order, with id first in each of the
        // other tables.
        EXPECT_EQ(result.failures.front().column->sqlName, std::string("id"));
    }

    // A present null in a nullable column is written; defaults cover absent columns.
    const StudentsTableCompanion pupil{.id = "elv_1",
                                       .matricule = "ELV-2026-0001",
                                       .firstName = "Awa",
                                       .lastName = "Diop",
                                       .gender = "F",
                                       .classId = std::nullopt,
                                       .academicYear = "2026-2027"};
    // Passing means every NOT NULL column left out here, such as nationality, is covered by a
    // default.
    EXPECT_TRUE(db.studentsTable().validate(pupil, true).isValid());
    // toColumns holds exactly the seven fields given, including the explicit nullopt for classId.
    ASSERT_EQ(pupil.toColumns().size(), 7u);
    // Index 5 is classId, the sixth field set. The order follows the fields, and the null is kept
    // as a value to write rather than dropped.
    EXPECT_TRUE(sql::isNull(pupil.toColumns()[5].second));
    EXPECT_TRUE(db.classesTable()
                    .validate(
                        ClassesTableCompanion{
                            .id = "c", .name = "CM2", .level = "CM2", .cycle = "primaire", .academicYear = "2026-2027"},
                        true)
                    .isValid());
}

// Inserts rows with only their required columns and reads back the values the column defaults
// filled in.
TEST_F(RowsTest, InsertsTakeTheSchemaDefaults) {
    // The clock is read before the insert, so createdAt, written by SQLite in whole seconds, can
    // be bounded on both sides.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    db.insertOrUpdate(
        db.usersTable(),
        UsersTableCompanion{
            .id = "usr_1", .firstName = "A", .lastName = "B", .username = "ab", .pinHash = "h", .role = "directeur"});
    // getSingleOrNull gives an empty result when no row exists, hence the ASSERT before
    // dereferencing.
    const auto user = db.select(db.usersTable()).getSingleOrNull();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->isActive);
    // recoveryHash is nullable and was not given, so it reads back empty.
    EXPECT_FALSE(user->recoveryHash);
    EXPECT_GE(user->createdAt.storedSeconds(), before);
    EXPECT_LE(user->createdAt.storedSeconds(), QDateTime::currentSecsSinceEpoch());

    // No id is given, so the stored row takes the column default checked below.
    db.insertOrUpdate(db.schoolConfigTable(), SchoolConfigTableCompanion{.name = "École",
                                                                         .type = "francais",
                                                                         .city = "Thiès",
                                                                         .address = "a",
                                                                         .matricule = "m",
                                                                         .logo = "#0F6E56",
                                                                         .phone = "p",
                                                                         .email = "e",
                                                                         .director = "d",
                                                                         .academicYear = "2026-2027"});
    const auto config = db.select(db.schoolConfigTable()).getSingleOrNull();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->id, "default");
    EXPECT_EQ(config->currency, "FCFA");
    // hideGradesIfUnpaid was not set, so this reads its default as false.
    EXPECT_FALSE(config->hideGradesIfUnpaid);

    db.insertOrUpdate(
        db.gradesTable(),
        GradesTableCompanion{
            .id = "g", .studentId = "s", .subjectId = "m", .term = 1, .score = 12.5, .academicYear = "2026-2027"});
    const auto grade = db.select(db.gradesTable()).getSingleOrNull();
    // type and outOf were left out and come back as the defaults 'devoir' and 20.0 from the column
    // definitions.
    EXPECT_EQ(grade->type, "devoir");
    EXPECT_EQ(grade->outOf, 20.0);

    // A NOT NULL column refused by SQLite when written outside the layer.
    EXPECT_THROW(db.customStatement("UPDATE users_table SET is_active = 2;"), sql::SqlError);
}

// In memory, a DateTime keeps microseconds and a UTC flag. The database keeps whole seconds and
// reads them back as local time.
TEST_F(RowsTest, DateTimesKeepWholeSecondsInLocalTime) {
    const DateTime precise = DateTime::fromMicros(1'728'290'415'900'123);  // ...:15.900123
    db.insertOrUpdate(db.usersTable(), UsersTableCompanion{.id = "u",
                                                           .firstName = "A",
                                                           .lastName = "B",
                                                           .username = "ab",
                                                           .pinHash = "h",
                                                           .role = "directeur",
                                                           .lastLoginAt = precise});
    const auto user = db.select(db.usersTable()).getSingleOrNull();
    // Storage truncates rather than rounds: ...415.900123 comes back as ...415, not ...416.
    EXPECT_EQ(user->lastLoginAt, DateTime::fromSeconds(1'728'290'415));
    // The value read back is not flagged as UTC.
    EXPECT_FALSE(user->lastLoginAt->isUtc());
    // The sign-in update names only the login time and prints its microseconds.
    const UsersTableCompanion signIn{.lastLoginAt = precise};
    // Only the field that was set counts as a column, so an update built this way touches nothing
    // else.
    EXPECT_EQ(signIn.toColumns().size(), 1u);
    // The text form wraps a present value in Value(...) and prints the in-memory value with its
    // microseconds, not the stored seconds.
    EXPECT_TRUE(signIn.toString().contains(QStringLiteral("lastLoginAt: Value(") + precise.toText() + ")"));
    EXPECT_TRUE(precise.toText().endsWith(".900123"));
}

// Builds a raw result row by hand, in the table's column order, to test how map converts, leaves
// nullable fields empty and rejects bad values.
TEST_F(RowsTest, ReadingResultRows) {
    const auto& t = db.studentsTable();
    std::vector<QString> names;
    for (const auto* c : t.columns()) names.push_back(c->name());
    // Columns not given by set below keep a default-constructed SqlValue, and the nullable ones
    // read back empty.
    std::vector<SqlValue> values(names.size());
    auto set = [&](const char* column, SqlValue v) {
        // The index comes from find, so column must be one of names. values is captured by
        // reference, so later calls change what the following reads see.
        values[std::size_t(std::find(names.begin(), names.end(), QString(column)) - names.begin())] = std::move(v);
    };
    set("id", QString("elv_1"));
    set("matricule", QString("ELV-2026-0001"));
    set("first_name", QString("Awa"));
    set("last_name", QString("Diop"));
    set("gender", QString("F"));
    set("nationality", QString("Sénégalaise"));
    set("status", QString("inscrit"));
    set("enrollment_date", qint64(0));
    set("academic_year", QString("2026-2027"));
    set("is_repeating", qint64(2));
    set("scholarship_percent", 2.9);
    set("created_at", qint64(-1));
    set("updated_at", QString("17"));

    // map matches values to fields by column name.
    const StudentsTableData row = t.map(ResultRow(names, values));
    EXPECT_FALSE(row.birthDate || row.birthPlace || row.classId || row.parentId || row.parent2Id || row.photo ||
                 row.previousSchool || row.medicalNotes || row.notes || row.birthCertificate);
    // is_repeating holds 2 and still reads as true, so the read does not limit booleans to 0 and
    // 1.
    EXPECT_TRUE(row.isRepeating);
    // A REAL read into an integer field is truncated: 2.9 becomes 2.
    EXPECT_EQ(row.scholarshipPercent, 2);
    EXPECT_EQ(row.enrollmentDate.toQDateTime(), QDateTime::fromSecsSinceEpoch(0));
    // The text "17" in updated_at is accepted and read as 17 seconds.
    EXPECT_EQ(row.updatedAt, DateTime::fromSeconds(17));

    const auto json = row.toJson();
    // There are twenty-three keys, one per field, so null fields are written as null rather than
    // left out.
    EXPECT_EQ(json.size(), 23u);
    // The first key is id, not birthDate, so the object keeps field order instead of sorting its
    // keys.
    EXPECT_EQ(json.begin().key(), "id");
    EXPECT_TRUE(json["birthDate"].is_null());
    EXPECT_EQ(json["isRepeating"], true);
    // Dates go to JSON in milliseconds: a created_at of -1 second gives -1000.
    EXPECT_EQ(json["createdAt"], -1000);
    EXPECT_EQ(json["enrollmentDate"], 0);

    // Extra keys are ignored; with a prefix only prefixed keys are read.
    std::vector<QString> prefixed;
    // The same values appear under names such as s.id, as a query over an aliased table would
    // return them.
    for (const auto& n : names) prefixed.push_back("s." + n);
    std::vector<QString> both = prefixed;
    both.push_back("unrelated");
    std::vector<SqlValue> bothValues = values;
    bothValues.push_back(QString("x"));
    // With prefix s, only the s. names are read, so the extra unrelated column is ignored and the
    // result equals the unprefixed read.
    EXPECT_EQ(t.map(ResultRow(both, bothValues), QString("s")), row);
    // Plain names match no s. column under this prefix, so required fields are missing and the
    // read fails.
    EXPECT_THROW(t.map(ResultRow(names, values), QString("s")), sql::ReadError);

    // A NOT NULL column without a value, or a value of the wrong kind, fails the read.
    auto broken = values;
    broken[std::size_t(std::find(names.begin(), names.end(), QString("status")) - names.begin())] = std::monostate{};
    // status is NOT NULL, so an empty value there throws instead of falling back to a default.
    EXPECT_THROW(t.map(ResultRow(names, broken)), sql::ReadError);
    set("scholarship_percent", QString("beaucoup"));
    // Non-numeric text in a numeric column throws rather than reading as zero.
    EXPECT_THROW(t.map(ResultRow(names, values)), sql::ReadError);
    set("scholarship_percent", qint64(0));
    set("created_at", qint64(8'640'000'000'001));
    // An integer of the right kind but this large is still refused, so date reads check range as
    // well as kind.
    EXPECT_THROW(t.map(ResultRow(names, values)), sql::ReadError);
}

// Three rows are written through the layer, then one is corrupted with raw SQL that bypasses
// validation.
TEST_F(RowsTest, ASelectWithOneBadRowFailsAsAWhole) {
    for (const char* id : {"a", "b", "c"})
        db.insertOrUpdate(db.subjectsTable(),
                          SubjectsTableCompanion{.id = id, .name = "Maths", .code = "MA", .classId = "c"});
    db.customStatement("UPDATE subjects_table SET coefficient = 'deux' WHERE id = 'b';");
    // get() throws for the whole result rather than returning a and c without b.
    EXPECT_THROW(db.select(db.subjectsTable()).get(), sql::ReadError);
}

TEST_F(RowsTest, TextFormEqualityAndHash) {
    // Built positionally, so the values follow the table's column order.
    const SubjectsTableData subject{
        "sub_1", "Mathématiques", "MATH", "cls_1",
        4,       std::nullopt,    0,      DateTime(QDateTime(QDate(2024, 10, 7), QTime(8, 30)))};
    // An absent optional prints as null, and a DateTime prints with milliseconds.
    EXPECT_EQ(subject.toString(),
              "SubjectsTableData(id: sub_1, name: Mathématiques, code: MATH, classId: cls_1, "
              "coefficient: 4, teacher: null, position: 0, createdAt: 2024-10-07 08:30:00.000)");
    // The sixth and seventh positions are score and outOf, as the printed text below confirms by
    // name.
    const GradesTableData grade{"g", "s", "m", 1, "devoir", 20.0, 12.5, "2026", "", DateTime::fromSeconds(0)};
    // A double prints with at least one decimal, and an empty comment prints as nothing after the
    // colon.
    EXPECT_TRUE(grade.toString().contains("score: 20.0, outOf: 12.5, academicYear: 2026, comment: , recordedAt:"));

    SubjectsTableData other = subject;
    EXPECT_EQ(subject, other);
    // Equal rows must give equal hashes.
    EXPECT_EQ(subject.hash(), other.hash());
    // The rows now differ only in the UTC flag, so equality compares that flag, not just the
    // instant.
    other.createdAt = DateTime::fromMicros(subject.createdAt.micros(), true);  // same instant, in UTC
    EXPECT_NE(subject, other);
    // A UTC DateTime prints with a trailing Z.
    EXPECT_TRUE(other.createdAt.toText().endsWith("Z"));

    const SubjectsTableCompanion partial{.id = "sub_1", .coefficient = 4};
    // Each unset field, rowid included, prints as Value.absent(), and each set field prints as
    // Value(...).
    EXPECT_EQ(partial.toString(),
              "SubjectsTableCompanion(id: Value(sub_1), name: Value.absent(), code: Value.absent(), classId: "
              "Value.absent(), coefficient: Value(4), teacher: Value.absent(), position: Value.absent(), createdAt: "
              "Value.absent(), rowid: Value.absent())");
    // These companions differ only in rowid, so equality ignores rowid.
    EXPECT_EQ(partial, (SubjectsTableCompanion{.id = "sub_1", .coefficient = 4, .rowid = 99}));
    EXPECT_EQ(partial.hash(), (SubjectsTableCompanion{.id = "sub_1", .coefficient = 4}).hash());

    // Digests and access codes never show in a text form, so a refused write cannot reveal them.
    const UsersTableCompanion refused{.pinHash = "527d5994", .recoveryHash = std::nullopt};
    // A set pinHash is masked in the text form.
    EXPECT_TRUE(refused.toString().contains("pinHash: Value(•••)"));
    // An explicit null still shows as present, printed as Value(null), unlike an absent field.
    EXPECT_TRUE(refused.toString().contains("recoveryHash: Value(null)"));
    try {
        db.insertOrUpdate(db.usersTable(), refused);
        // Reached only if the insert did not throw.
        FAIL();
    } catch (const sql::ValidationError& e) {
        // The refusal's message must not contain the digest text.
        EXPECT_FALSE(e.message().contains("527d5994"));
    }
    // Positional data with the code as the second field.
    const AccessCodesTableData code{"acc_1",
                                    "PAR-ABCD-EFGH",
                                    "parent",
                                    "par_1",
                                    "2026-2027",
                                    DateTime::fromSeconds(0),
                                    DateTime::fromSeconds(1),
                                    false,
                                    std::nullopt,
                                    std::nullopt,
                                    std::nullopt};
    // Only a fragment of the code is searched for, so not even part of it may appear in the text
    // form.
    EXPECT_FALSE(code.toString().contains("ABCD"));

    // Two reads of the same stored row are equal.
    db.insertOrUpdate(
        db.usersTable(),
        UsersTableCompanion{
            .id = "u", .firstName = "A", .lastName = "B", .username = "ab", .pinHash = "h", .role = "directeur"});
    const auto first = db.select(db.usersTable()).getSingleOrNull();
    const auto second = db.select(db.usersTable()).getSingleOrNull();
    // Two reads of one stored row compare equal and hash alike, including the createdAt value
    // SQLite filled in.
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(first->hash(), second->hash());
}

}  // namespace
}  // namespace tav
