/*
 * Checks the pupil repository: full-record round trips, listings by year and class in SQLite's
 * byte order of last name then first name, the lighter list items, names and headcounts read by
 * SQLite, search by name or matricule, guardian lookup and the next matricule. Many tests build
 * the expected result from getAll and compare a narrower query against it, so the light reads must
 * agree with the full records, down to how unknown stored sex or status texts read. Raw SQL
 * updates plant values the model cannot hold, to see how each read copes. StudentSearchTest adds
 * its own five pupils in SetUp.
 */
#include "data/repositories/student_repository.h"

#include "data/repositories/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace tav {
namespace {

using fixtures::at;
using fixtures::kNextYear;
using fixtures::kYear;
using fixtures::makePupil;
using ::testing::UnorderedElementsAre;

// Keeps the repository's order, so tests can compare listings as ordered lists.
QStringList idsOf(const std::vector<StudentModel>& pupils) {
    QStringList ids;
    for (const auto& p : pupils) ids.append(p.id);
    return ids;
}

class StudentRepositoryTest : public fixtures::RepositoryTest {
protected:
    // Reads the raw stored row, not the model, to see stored texts and stamps; it dereferences
    // without a check, so the id must have been saved.
    StudentsTableData storedRow(const QString& id) {
        const auto& t = m_db.studentsTable();
        return *m_db.select(t).where(t.id == id).getSingleOrNull();
    }
    // Saves one pupil per matricule under ids elv_1, elv_2 and on, restarting at elv_1 on each
    // call, so a second call over a kept table overwrites the first rows.
    void storeMatricules(const QStringList& matricules, const QString& year = kYear) {
        int i = 0;
        for (const QString& m : matricules) {
            StudentModel p =
                makePupil(QStringLiteral("elv_%1").arg(++i), QStringLiteral("A"), QStringLiteral("B"), year);
            p.matricule = m;
            m_repo.save(p);
        }
    }

    StudentRepository m_repo{m_db};
};

TEST_F(StudentRepositoryTest, SaveWritesEveryColumnAndReadsBack) {
    StudentModel p = makePupil(QStringLiteral("elv_1"), QStringLiteral("Awa"), QStringLiteral("Diop"));
    p.gender = Gender::f;
    p.birthDate = at(2015, 3, 4);
    p.birthPlace = QStringLiteral("Thiès");
    p.birthCertificate = QStringLiteral("AN-123");
    p.classId = QStringLiteral("cls_1");
    p.parentId = QStringLiteral("par_1");
    p.parent2Id = QStringLiteral("par_2");
    p.photo = QStringLiteral("photo.png");
    p.status = StudentStatus::suspendu;
    p.previousSchool = QStringLiteral("École Les Manguiers");
    p.isRepeating = true;
    p.scholarshipPercent = 25;
    p.medicalNotes = QStringLiteral("Asthme");
    p.notes = QStringLiteral("Remarque");
    p.createdAt = at(2024, 10, 2, 9, 30);  // a year old: kept, while the update time is now
    // Stamps are compared in stored seconds, so save must set updatedAt between these two
    // readings.
    const qint64 before = sql::DateTime::now().storedSeconds();
    m_repo.save(p);
    const qint64 after = sql::DateTime::now().storedSeconds();

    const StudentsTableData row = storedRow(p.id);
    // The enums go to the table as text, the sex as a capital letter.
    EXPECT_EQ(row.gender, QStringLiteral("F"));
    EXPECT_EQ(row.status, QStringLiteral("suspendu"));
    EXPECT_GE(row.updatedAt.storedSeconds(), before);
    EXPECT_LE(row.updatedAt.storedSeconds(), after);

    const auto read = m_repo.getById(p.id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->matricule, p.matricule);
    EXPECT_EQ(read->firstName, QStringLiteral("Awa"));
    EXPECT_EQ(read->lastName, QStringLiteral("Diop"));
    EXPECT_EQ(read->gender, Gender::f);
    EXPECT_EQ(read->birthDate, p.birthDate);
    EXPECT_EQ(read->birthPlace, p.birthPlace);
    EXPECT_EQ(read->birthCertificate, p.birthCertificate);
    // Read back though this test never sets it, so it comes from a default set outside the test.
    EXPECT_EQ(read->nationality, QStringLiteral("Sénégalaise"));
    EXPECT_EQ(read->classId, p.classId);
    EXPECT_EQ(read->parentId, p.parentId);
    EXPECT_EQ(read->parent2Id, p.parent2Id);
    EXPECT_EQ(read->photo, p.photo);
    EXPECT_EQ(read->status, StudentStatus::suspendu);
    EXPECT_EQ(read->enrollmentDate, p.enrollmentDate);
    EXPECT_EQ(read->academicYear, kYear);
    EXPECT_EQ(read->previousSchool, p.previousSchool);
    EXPECT_TRUE(read->isRepeating);
    EXPECT_EQ(read->scholarshipPercent, 25);
    EXPECT_EQ(read->medicalNotes, p.medicalNotes);
    EXPECT_EQ(read->notes, p.notes);
    EXPECT_EQ(read->createdAt, p.createdAt);
}

TEST_F(StudentRepositoryTest, SavingAgainOverwritesTheRowAndClearsAbsentValues) {
    StudentModel p = makePupil(QStringLiteral("elv_1"), QStringLiteral("Awa"), QStringLiteral("Diop"));
    p.classId = QStringLiteral("cls_1");
    p.notes = QStringLiteral("à effacer");
    m_repo.save(p);

    // Optional fields that are reset must become empty in the row, not keep the first save's
    // values.
    p.classId.reset();
    p.notes.reset();
    p.lastName = QStringLiteral("Ndiaye");
    m_repo.save(p);

    // Still one row: the same id overwrites.
    ASSERT_EQ(m_repo.getAll(std::nullopt).size(), 1u);
    const auto read = m_repo.getById(p.id);
    EXPECT_EQ(read->lastName, QStringLiteral("Ndiaye"));
    EXPECT_FALSE(read->classId);
    EXPECT_FALSE(read->notes);
}

TEST_F(StudentRepositoryTest, UnknownStoredValuesReadAsDefaults) {
    m_repo.save(makePupil(QStringLiteral("elv_1"), QStringLiteral("Awa"), QStringLiteral("Diop")));
    // A small f and a status that names no value, planted behind the repository.
    m_db.customStatement(QStringLiteral("UPDATE students_table SET gender = 'f', status = 'exclu';"));
    const auto read = m_repo.getById(QStringLiteral("elv_1"));
    EXPECT_EQ(read->gender, Gender::f);  // a small f is still a girl
    EXPECT_EQ(read->status, StudentStatus::inscrit);
}

TEST_F(StudentRepositoryTest, GetByIdOfUnknownPupilGivesNothing) {
    EXPECT_FALSE(m_repo.getById(QStringLiteral("elv_404")));
}

TEST_F(StudentRepositoryTest, ListIsScopedByYearAndClassAndOrderedByBytes) {
    auto add = [&](const char* id, const char* first, const char* last, const QString& year, const char* classId,
                   StudentStatus status = StudentStatus::inscrit) {
        // Each pupil gets a year, a class and a status, so one setup serves every filter below.
        StudentModel p = makePupil(QString::fromUtf8(id), QString::fromUtf8(first), QString::fromUtf8(last), year);
        p.classId = QString::fromUtf8(classId);
        p.status = status;
        m_repo.save(p);
    };
    add("elv_1", "Moussa", "diallo", kYear, "cls_a");
    add("elv_2", "Awa", "Diallo", kYear, "cls_a", StudentStatus::parti);
    add("elv_3", "Binta", "Diallo", kYear, "cls_b");
    add("elv_4", "Ousmane", "Élimane", kYear, "cls_b");
    add("elv_5", "Fatou", "Ba", kNextYear, "cls_c");
    // elv_6 shares elv_2's last name, so the first-name tie-break meets a non-ASCII letter.
    add("elv_6", "Aïda", "Diallo", kYear, "cls_a");

    // Byte order: capitals before small letters, accented letters after z (Awa before Aïda); the first
    // name breaks ties; every status is listed.
    EXPECT_EQ(idsOf(m_repo.getAll(kYear)), (QStringList{"elv_2", "elv_6", "elv_3", "elv_1", "elv_4"}));
    // The capitalised Diallo sorts before diallo, so elv_1 follows both in its class.
    EXPECT_EQ(idsOf(m_repo.getAll(kYear, QStringLiteral("cls_a"))), (QStringList{"elv_2", "elv_6", "elv_1"}));
    // With no year, every year is listed, and elv_5 of kNextYear leads by last name.
    EXPECT_EQ(idsOf(m_repo.getAll(std::nullopt)), (QStringList{"elv_5", "elv_2", "elv_6", "elv_3", "elv_1", "elv_4"}));
    EXPECT_EQ(idsOf(m_repo.getAll(std::nullopt, QStringLiteral("cls_c"))), (QStringList{"elv_5"}));
    EXPECT_TRUE(m_repo.getAll(QStringLiteral("2030-2031")).empty());
}

TEST_F(StudentRepositoryTest, ListItemsAreTheListsPupilsInItsOrderWithWhatTheirRecordsHold) {
    // Twins by name (the tie keeps the stored order), a pupil of another year, one without a birth date or a
    // class but with a scholarship, a birth late in the evening, and values that name no sex or status.
    auto add = [&](const char* id, const char* first, const char* last, const QString& year) {
        // Every pupil gets cls_a and the same late birth; the lone pupil is changed afterwards.
        StudentModel p = makePupil(QString::fromUtf8(id), QString::fromUtf8(first), QString::fromUtf8(last), year);
        p.classId = QStringLiteral("cls_a");
        // 23:30 on the last day of a year: birthDay must give that day, not the next.
        p.birthDate = at(2014, 12, 31, 23, 30);
        m_repo.save(p);
        return p;
    };
    add("elv_1", "Moussa", "diallo", kYear);
    add("elv_2", "Awa", "Diallo", kYear);
    add("elv_3", "Awa", "Diallo", kYear);
    add("elv_4", "Aïda", "Élimane", kNextYear);
    // U+1F600 comes after U+FB01 in SQLite's order (UTF-8 bytes), before it in UTF-16 units.
    add("elv_6", "Awa", "Zo\U0001F600", kYear);
    add("elv_7", "Awa", "Zo\uFB01", kYear);
    // Saved again after the changes below, under the same id.
    StudentModel lone = add("elv_5", "Binta", "Ba", kYear);
    lone.birthDate.reset();
    lone.classId.reset();
    lone.gender = Gender::f;
    lone.status = StudentStatus::diplome;
    lone.scholarshipPercent = 50;
    m_repo.save(lone);
    // elv_1's sex and status are set to texts that name no value, so the light items must map them
    // the way the full records do.
    m_db.customStatement(
        QStringLiteral("UPDATE students_table SET gender = 'x', status = 'exclu' WHERE id = 'elv_1';"));

    // Both the one-year listing and the every-year listing must match getAll item by item, in the
    // same order.
    for (const std::optional<QString>& year : {std::optional<QString>(kYear), std::optional<QString>()}) {
        SCOPED_TRACE(year.value_or(QStringLiteral("every year")).toStdString());
        const std::vector<StudentModel> whole = m_repo.getAll(year);
        const std::vector<StudentListItem> items = m_repo.listItems(year);
        ASSERT_EQ(items.size(), whole.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const StudentModel& p = whole[i];
            const StudentListItem& item = items[i];
            EXPECT_EQ(item.id, p.id);
            EXPECT_EQ(item.matricule, p.matricule);
            EXPECT_EQ(item.firstName, p.firstName);
            EXPECT_EQ(item.lastName, p.lastName);
            EXPECT_EQ(item.gender, p.gender);
            EXPECT_EQ(item.classId, p.classId);
            EXPECT_EQ(item.status, p.status);
            EXPECT_EQ(item.scholarshipPercent, p.scholarshipPercent);
            // birthDay is the date part of the birth date, and nothing when there is none.
            EXPECT_EQ(item.birthDay(), p.birthDate ? std::optional<QDate>(p.birthDate->date()) : std::nullopt);
            // Ages are taken on one fixed day, so neither side depends on today.
            EXPECT_EQ(item.age(QDate(2026, 3, 1)), p.age(QDate(2026, 3, 1)));
            EXPECT_EQ(item.fullName(), p.fullName());
            EXPECT_EQ(item.initials(), p.initials());
        }
    }
    EXPECT_EQ(m_repo.listItems(kYear).front().birthDay(), std::nullopt);  // Ba, without a birth date
    // Last comes elv_6: its U+1F600 sorts after elv_7's U+FB01 in UTF-8 bytes, and its 23:30 birth
    // still reads as 31 December.
    EXPECT_EQ(m_repo.listItems(kYear).back().birthDay(), QDate(2014, 12, 31));
    EXPECT_TRUE(m_repo.listItems(QStringLiteral("2030-2031")).empty());

    // Row numbers far apart (a twin's row moved past the end): the tie follows the row, in both orders.
    m_db.customStatement(QStringLiteral("UPDATE students_table SET rowid = 5000000 WHERE id = 'elv_2';"));
    // The twins elv_2 and elv_3 share both names, so only row order separates them, and both reads
    // must follow it.
    for (const std::optional<QString>& year : {std::optional<QString>(kYear), std::optional<QString>()}) {
        QStringList listed;
        for (const StudentListItem& item : m_repo.listItems(year)) listed.append(item.id);
        EXPECT_EQ(listed, idsOf(m_repo.getAll(year)));
    }
    // With its row moved to 5000000, elv_2 now comes right after elv_3.
    EXPECT_EQ(idsOf(m_repo.getAll(kYear)).indexOf(QStringLiteral("elv_2")),
              idsOf(m_repo.getAll(kYear)).indexOf(QStringLiteral("elv_3")) + 1);

    // A stored date no date can hold fails the list as it fails the whole records.
    m_db.customStatement(
        QStringLiteral("UPDATE students_table SET birth_date = 99999999999999999 WHERE id = 'elv_2';"));
    // Both reads throw on the impossible date instead of skipping the row.
    EXPECT_ANY_THROW(m_repo.getAll(kYear));
    EXPECT_ANY_THROW(m_repo.listItems(kYear));
}

TEST_F(StudentRepositoryTest, AmongGivesTheListedPupilsOfTheYearOnly) {
    m_repo.save(makePupil(QStringLiteral("elv_1"), QStringLiteral("Awa"), QStringLiteral("Diop"), kYear));
    m_repo.save(makePupil(QStringLiteral("elv_2"), QStringLiteral("Moussa"), QStringLiteral("Sarr"), kYear));
    m_repo.save(makePupil(QStringLiteral("elv_3"), QStringLiteral("Fatou"), QStringLiteral("Ba"), kNextYear));
    const QStringList asked{"elv_1", "elv_3", "elv_404"};
    // Ids that are not stored (elv_404) or that belong to another year drop out without error.
    EXPECT_THAT(idsOf(m_repo.getAmong(asked, kYear)), UnorderedElementsAre("elv_1"));
    EXPECT_THAT(idsOf(m_repo.getAmong(asked, kNextYear)), UnorderedElementsAre("elv_3"));
    EXPECT_THAT(idsOf(m_repo.getAmong(asked, std::nullopt)), UnorderedElementsAre("elv_1", "elv_3"));
    EXPECT_TRUE(m_repo.getAmong(asked, QStringLiteral("2030-2031")).empty());
    // An empty id list gives an empty result.
    EXPECT_TRUE(m_repo.getAmong({}, kYear).empty());
}

// Only the names, read by primary key: the full names of exactly the pupils getAmong gives.
TEST_F(StudentRepositoryTest, NamesAmongAreTheFullNamesOfThePupilsAmong) {
    m_repo.save(makePupil(QStringLiteral("elv_1"), QStringLiteral("Awa"), QStringLiteral("Diop"), kYear));
    m_repo.save(makePupil(QStringLiteral("elv_2"), QString(), QStringLiteral("Sarr"), kYear));
    m_repo.save(makePupil(QStringLiteral("elv_3"), QStringLiteral("Fatou"), QStringLiteral("Ba"), kNextYear));
    const QStringList asked{"elv_1", "elv_2", "elv_3", "elv_404"};
    for (const std::optional<QString>& year : {std::optional<QString>(kYear), std::optional<QString>(kNextYear),
                                               std::optional<QString>(), std::optional<QString>("2030-2031")}) {
        QHash<QString, QString> expected;
        // The expected names are built from getAmong, so both must agree for each year asked, the
        // unknown year included.
        for (const StudentModel& p : m_repo.getAmong(asked, year)) expected.insert(p.id, p.fullName());
        EXPECT_EQ(m_repo.namesAmong(asked, year), expected)
            << year.value_or(QStringLiteral("every year")).toStdString();
    }
    // With no first name, the full name is just the last name.
    EXPECT_EQ(m_repo.namesAmong(asked, kYear).value(QStringLiteral("elv_2")), QStringLiteral("Sarr"));
    EXPECT_TRUE(m_repo.namesAmong({}, kYear).isEmpty());

    // A file whose names' index is missing (made on opening, it could not be) reads the same names.
    const QHash<QString, QString> withIndex = m_repo.namesAmong(asked, kYear);
    // Drops the index the names query may use; the result must not depend on it.
    m_db.customStatement(QStringLiteral("DROP INDEX %1;").arg(QLatin1String(AppDatabase::kStudentNamesIndex)));
    EXPECT_EQ(m_repo.namesAmong(asked, kYear), withIndex);
    // elv_1 and elv_2 are kYear's; elv_3 belongs to kNextYear and elv_404 is absent.
    EXPECT_EQ(withIndex.size(), 2);
}

// Counted by SQLite per stored status and sex, they are what the year's rows read: an unknown status is
// "inscrit", a small "f" a girl and any other sex a boy.
TEST_F(StudentRepositoryTest, HeadcountsAreThoseOfTheRowsWhateverIsStored) {
    int n = 0;
    const auto add = [&](StudentStatus status, Gender gender, const QString& year) {
        StudentModel p =
            makePupil(QStringLiteral("elv_%1").arg(++n), QStringLiteral("Awa"), QStringLiteral("Diop"), year);
        p.status = status;
        p.gender = gender;
        m_repo.save(p);
    };
    // Eight kYear pupils, elv_1 to elv_8, one of each status and sex in turn; then elv_9, an
    // enrolled girl in kYear, and elv_10 in kNextYear.
    for (const StudentStatus status :
         {StudentStatus::inscrit, StudentStatus::parti, StudentStatus::diplome, StudentStatus::suspendu})
        for (const Gender gender : {Gender::m, Gender::f}) add(status, gender, kYear);
    add(StudentStatus::inscrit, Gender::f, kYear);
    add(StudentStatus::parti, Gender::m, kNextYear);
    // Planted: elv_1's status reads as inscrit, elv_2 and elv_3 become girls through a small f,
    // and elv_4's x reads as a boy.
    m_db.customStatement(QStringLiteral("UPDATE students_table SET status = 'exclu' WHERE id = 'elv_1';"));
    m_db.customStatement(QStringLiteral("UPDATE students_table SET gender = 'f' WHERE id IN ('elv_2', 'elv_3');"));
    m_db.customStatement(QStringLiteral("UPDATE students_table SET gender = 'x' WHERE id = 'elv_4';"));
    for (const std::optional<QString>& year : {std::optional<QString>(kYear), std::optional<QString>(kNextYear),
                                               std::optional<QString>(), std::optional<QString>("2030-2031")}) {
        DashboardStats expected;
        // The expected counts come from the full records, so headcounts must read stored values
        // the way getAll does.
        for (const StudentModel& p : m_repo.getAll(year)) {
            if (p.status == StudentStatus::inscrit) ++expected.enrolledStudents;
            ++(p.gender == Gender::f ? expected.girls : expected.boys);
        }
        // count takes every status, unlike enrolledStudents.
        EXPECT_EQ(m_repo.headcounts(year), expected) << year.value_or(QStringLiteral("every year")).toStdString();
        // Every pupil of the year, whatever the status stored.
        EXPECT_EQ(m_repo.count(year), qint64(m_repo.getAll(year).size()))
            << year.value_or(QStringLiteral("every year")).toStdString();
    }
    // In kYear: enrolled elv_1, elv_2, elv_9 = 3; girls elv_2, elv_3, elv_6, elv_8, elv_9 = 5;
    // boys elv_1, elv_4, elv_5, elv_7 = 4.
    EXPECT_EQ(m_repo.headcounts(kYear), (DashboardStats{.enrolledStudents = 3, .boys = 4, .girls = 5}));
}

// The ids of a class's enrolled pupils are those getAll reads as enrolled: a status that names no value reads
// as "inscrit"; other classes, other years and pupils gone are left out.
TEST_F(StudentRepositoryTest, EnrolledIdsAreThoseOfTheClassGetAllReadsAsEnrolled) {
    int n = 0;
    const auto add = [&](const QString& classId, StudentStatus status, const QString& year) {
        StudentModel p =
            makePupil(QStringLiteral("elv_%1").arg(++n), QStringLiteral("Awa"), QStringLiteral("Diop"), year);
        p.classId = classId;
        p.status = status;
        m_repo.save(p);
    };
    // elv_1 to elv_8 alternate between cls_a and cls_b through each status; elv_9 is in cls_a of
    // kNextYear and elv_10 in cls_a of kYear.
    for (const StudentStatus status :
         {StudentStatus::inscrit, StudentStatus::parti, StudentStatus::diplome, StudentStatus::suspendu})
        for (const QString& classId : {QStringLiteral("cls_a"), QStringLiteral("cls_b")}) add(classId, status, kYear);
    add(QStringLiteral("cls_a"), StudentStatus::inscrit, kNextYear);
    add(QStringLiteral("cls_a"), StudentStatus::inscrit, kYear);
    // elv_10's status now names no value, so it reads as inscrit.
    m_db.customStatement(QStringLiteral("UPDATE students_table SET status = 'exclu' WHERE id = 'elv_10';"));
    for (const QString& classId : {QStringLiteral("cls_a"), QStringLiteral("cls_b"), QStringLiteral("cls_z")}) {
        std::vector<QString> expected;
        for (const StudentModel& p : m_repo.getAll(kYear, classId))
            if (p.status == StudentStatus::inscrit) expected.push_back(p.id);
        std::vector<QString> ids = m_repo.enrolledIds(kYear, classId);
        // enrolledIds promises no order, so both sides are sorted.
        std::sort(ids.begin(), ids.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ids, expected) << classId.toStdString();
    }
    std::vector<QString> ofA = m_repo.enrolledIds(kYear, QStringLiteral("cls_a"));
    std::sort(ofA.begin(), ofA.end());
    // Only elv_1 and elv_10: cls_a's other kYear pupils have left, graduated or are suspended, and
    // elv_9 belongs to another year.
    EXPECT_EQ(ofA, (std::vector<QString>{QStringLiteral("elv_1"), QStringLiteral("elv_10")}));
}

// Search tests over a fixed set of five pupils, added on top of the base fixture.
class StudentSearchTest : public StudentRepositoryTest {
protected:
    // Runs after the base fixture is built, so m_repo is ready: four pupils in kYear and elv_4 in
    // kNextYear, with a 2024 matricule.
    void SetUp() override {
        save("elv_1", "ELV-2025-0001", "Awa", "Diop", kYear);
        save("elv_2", "ELV-2025-0002", "Moussa", "N'Diaye", kYear);
        save("elv_3", "ELV-2025-0003", "Éric", "Sarr", kYear);
        save("elv_4", "ELV-2024-0107", "Abdou", "Fall", kNextYear);
        save("elv_5", "ELV-2025-0005", "Mamadou", "Kane", kYear);
    }
    void save(const char* id, const char* matricule, const char* first, const char* last, const QString& year) {
        StudentModel p = makePupil(QString::fromUtf8(id), QString::fromUtf8(first), QString::fromUtf8(last), year);
        p.matricule = QString::fromUtf8(matricule);
        m_repo.save(p);
    }
    // Sorted, so cases compare sets of ids rather than the search's order.
    QStringList found(const QString& query, const std::optional<QString>& year = std::nullopt) {
        QStringList ids = idsOf(m_repo.search(query, year));
        ids.sort();
        return ids;
    }
};

TEST_F(StudentSearchTest, MatchesNamesAndMatriculeIgnoringAsciiCase) {
    EXPECT_EQ(found(QStringLiteral("DIOP")), QStringList{"elv_1"});
    EXPECT_EQ(found(QStringLiteral("mous")), QStringList{"elv_2"});
    // elv_4's matricule is ELV-2024-0107, so this prefix misses it.
    EXPECT_EQ(found(QStringLiteral("elv-2025-000")), (QStringList{"elv_1", "elv_2", "elv_3", "elv_5"}));
    EXPECT_EQ(found(QStringLiteral("ab")), QStringList{"elv_4"});
    // Only elv_4 holds ab, and it belongs to kNextYear.
    EXPECT_EQ(found(QStringLiteral("ab"), kYear), QStringList{});
    // In kNextYear one letter matches elv_4, and the year filter keeps every other pupil out.
    EXPECT_EQ(found(QStringLiteral("a"), kNextYear), QStringList{"elv_4"});
    // Only ASCII letters are lowered on the stored side: a capital É is reached through its other letters.
    EXPECT_EQ(found(QStringLiteral("éric")), QStringList{});
    EXPECT_EQ(found(QStringLiteral("ric")), QStringList{"elv_3"});
}

TEST_F(StudentSearchTest, BlankQueryListsTheYearInNameOrderButALeadingBlankIsKept) {
    // Blanks alone list the whole year by last name: elv_1, elv_5, elv_2, elv_3, whose last names
    // start with D, K, N and S.
    EXPECT_EQ(idsOf(m_repo.search(QStringLiteral("   "), kYear)), (QStringList{"elv_1", "elv_5", "elv_2", "elv_3"}));
    EXPECT_EQ(idsOf(m_repo.search(QString(), std::nullopt)).size(), 5);
    // " ab" is not trimmed: no name holds a blank followed by "ab".
    EXPECT_EQ(found(QStringLiteral(" ab")), QStringList{});
    EXPECT_EQ(found(QStringLiteral("ab")), QStringList{"elv_4"});
}

TEST_F(StudentSearchTest, HostileQueriesAreBoundAndNeverChangeTheStatement) {
    struct Case {
        const char* query;
        QStringList expected;
    };
    // The quote matches elv_2's apostrophe as text, and the planted statements match nothing and
    // run nothing. % matches every pupil, d_op matches elv_1's name, and a backslash matches no
    // name.
    const QList<Case> cases = {
        {"n'd", {"elv_2"}},                                    // a quote is just a character
        {"'", {"elv_2"}},                                      //
        {"\"", {}},                                            //
        {"' OR '1'='1", {}},                                   //
        {"x'; DROP TABLE students_table; --", {}},             //
        {"%", {"elv_1", "elv_2", "elv_3", "elv_4", "elv_5"}},  // "%" and "_" are wildcards, not escaped
        {"d_op", {"elv_1"}},                                   //
        {"\\", {}},                                            //
    };
    for (const auto& c : cases) {
        EXPECT_EQ(found(QString::fromUtf8(c.query)), c.expected) << c.query;
    }
    EXPECT_EQ(m_repo.getAll(std::nullopt).size(), 5u);  // the table is still whole
}

TEST_F(StudentRepositoryTest, ChildrenOfAGuardianThroughEitherLinkOnce) {
    const QString parent = QStringLiteral("par_1");
    StudentModel first = makePupil(QStringLiteral("elv_1"), QStringLiteral("Awa"), QStringLiteral("Diop"));
    first.parentId = parent;
    StudentModel second = makePupil(QStringLiteral("elv_2"), QStringLiteral("Ali"), QStringLiteral("Diop"), kNextYear);
    second.parentId = QStringLiteral("par_9");
    second.parent2Id = parent;  // the guardian is second here
    second.status = StudentStatus::parti;
    StudentModel both = makePupil(QStringLiteral("elv_3"), QStringLiteral("Ina"), QStringLiteral("Diop"));
    both.parentId = parent;
    // Linked through both fields, elv_3 must still be listed once.
    both.parent2Id = parent;
    StudentModel other = makePupil(QStringLiteral("elv_4"), QStringLiteral("Modou"), QStringLiteral("Sy"));
    other.parentId = QStringLiteral("par_9");
    // Four pupils; elv_4 has only par_9.
    for (const auto& p : {first, second, both, other}) m_repo.save(p);

    // Either link counts, in any year and status: elv_2 belongs to kNextYear and has left.
    EXPECT_THAT(idsOf(m_repo.getByParent(parent)), UnorderedElementsAre("elv_1", "elv_2", "elv_3"));
    EXPECT_THAT(idsOf(m_repo.getByParent(QStringLiteral("par_9"))), UnorderedElementsAre("elv_2", "elv_4"));
    EXPECT_TRUE(m_repo.getByParent(QStringLiteral("par_404")).empty());
}

TEST_F(StudentRepositoryTest, NextMatriculeIsOneAboveTheHighestOfTheFirstYear) {
    struct Case {
        const char* name;
        const char* year;
        QStringList stored;
        const char* expected;
    };
    // Expected is one above the highest numeric ending among matricules of the asked year's first
    // part, padded to four digits: 0099 gives 0100, while 9999 gives 10000 unpadded.
    const QList<Case> cases = {
        {"empty table", "2025-2026", {}, "ELV-2025-0001"},
        {"padding grows", "2025-2026", {"ELV-2025-0099"}, "ELV-2025-0100"},
        {"past 9999", "2025-2026", {"ELV-2025-9999"}, "ELV-2025-10000"},
        {"past 10000", "2025-2026", {"ELV-2025-10000", "ELV-2025-9999"}, "ELV-2025-10001"},
        {"gaps", "2025-2026", {"ELV-2025-0001", "ELV-2025-0005", "ELV-2025-0003"}, "ELV-2025-0006"},
        {"other first year", "2025-2026", {"ELV-2024-0300", "ELV-2025-0002"}, "ELV-2025-0003"},
        {"only other years", "2025-2026", {"ELV-2024-0300", "ELV-20250-0400"}, "ELV-2025-0001"},
        {"non-numeric ending", "2025-2026", {"ELV-2025-A12", "ELV-2025-0004"}, "ELV-2025-0005"},
        {"last piece counts", "2025-2026", {"ELV-2025-12-3"}, "ELV-2025-0004"},
        {"empty ending", "2025-2026", {"ELV-2025-"}, "ELV-2025-0001"},
        {"blanks are not digits", "2025-2026", {"ELV-2025- 12", "ELV-2025-+7"}, "ELV-2025-0001"},
        {"too large to follow", "2025-2026", {"ELV-2025-99999999999999999999", "ELV-2025-0008"}, "ELV-2025-0009"},
        {"small letters stored", "2025-2026", {"elv-2025-0007"}, "ELV-2025-0008"},
        {"year without dash", "2025", {"ELV-2025-0041"}, "ELV-2025-0042"},
        {"next year", "2026-2027", {"ELV-2025-0099"}, "ELV-2026-0001"},
    };
    // Endings are compared as numbers, not text: in past 10000, 10000 beats 9999, giving 10001.
    // Only the last dash piece counts (12-3 gives 3, so 0004). Endings with letters, blanks, a
    // plus sign or too many digits are skipped, 20250 is not 2025, and small letters still match.
    for (const auto& c : cases) {
        // Emptied each time because storeMatricules restarts its ids at elv_1.
        m_db.customStatement(QStringLiteral("DELETE FROM students_table;"));
        storeMatricules(c.stored);
        EXPECT_EQ(m_repo.nextMatricule(QString::fromUtf8(c.year)), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_F(StudentRepositoryTest, NextMatriculeCountsPupilsOfEveryYearAndStatusAndReservesNothing) {
    StudentModel left = makePupil(QStringLiteral("elv_1"), QStringLiteral("A"), QStringLiteral("B"), kNextYear);
    left.matricule = QStringLiteral("ELV-2025-0040");  // enrolled in 2025, now a year further and gone
    left.status = StudentStatus::parti;
    m_repo.save(left);

    // A pupil who left and now belongs to another year still holds 0040, so the next number is
    // 0041.
    const QString next = m_repo.nextMatricule(kYear);
    EXPECT_EQ(next, QStringLiteral("ELV-2025-0041"));
    EXPECT_EQ(m_repo.nextMatricule(kYear), next);  // asked twice before saving: the same number

    StudentModel fresh = makePupil(QStringLiteral("elv_2"), QStringLiteral("C"), QStringLiteral("D"));
    fresh.matricule = next;
    m_repo.save(fresh);
    // Only saving the number moves the counter.
    EXPECT_EQ(m_repo.nextMatricule(kYear), QStringLiteral("ELV-2025-0042"));
}

TEST_F(StudentRepositoryTest, SaveDoesNotAssignAMatricule) {
    StudentModel p = makePupil(QStringLiteral("elv_1"), QStringLiteral("A"), QStringLiteral("B"));
    p.matricule = QStringLiteral("ELV-2025-0007");
    StudentModel twin = makePupil(QStringLiteral("elv_2"), QStringLiteral("C"), QStringLiteral("D"));
    twin.matricule = p.matricule;  // not unique in the store
    m_repo.save(p);
    m_repo.save(twin);
    // Save stores the matricule it is given, duplicate or not.
    EXPECT_EQ(m_repo.getById(QStringLiteral("elv_2"))->matricule, QStringLiteral("ELV-2025-0007"));
}

}  // namespace
}  // namespace tav
