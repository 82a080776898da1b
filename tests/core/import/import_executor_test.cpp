/*
 * Exercises ImportExecutor, which writes reviewed import rows into a real database through the
 * student and parent repositories. Rows carrying reader errors count as skipped and are never
 * announced. Each other row gets the next matricule after the highest one stored, a class found by
 * name, and a guardian that is reused by phone, created from the row, or left out. The work runs
 * either in one run call or as start followed by repeated step calls with a time budget. Progress
 * is reported as current out of the number of valid rows, and summary gathers the counts and
 * per-line errors.
 */
#include "core/import/import_executor.h"

#include "data/repositories/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tav;
using fixtures::kYear;

namespace {

// Builds a valid row with a line number, names and a girl's gender, plus an optional guardian
// phone and last name. The guardian's first name is left empty.
ImportRow line(int number, const QString& first, const QString& last, std::optional<QString> phone = std::nullopt,
               std::optional<QString> guardian = std::nullopt) {
    ImportRow row;
    row.line = number;
    row.firstName = first;
    row.lastName = last;
    row.gender = Gender::f;
    row.parentPhone = std::move(phone);
    row.parentLastName = std::move(guardian);
    return row;
}

// A row the reader has already flagged with an error. The executor must skip it without writing it
// or reporting it again.
ImportRow invalid(int number) {
    ImportRow row = line(number, QStringLiteral("Moussa"), QString());
    row.errors.append(QStringLiteral("Nom manquant"));
    return row;
}

// The fixture's database m_db is shared by both repositories and every executor built here, so
// each test reads back exactly what a run wrote.
class ImportExecutorTest : public fixtures::RepositoryTest {
protected:
    StudentRepository m_students{m_db};
    ParentRepository m_parents{m_db};
    // Every (current, total) pair the progress callback received, in call order.
    std::vector<std::pair<int, int>> m_progress;

    ImportExecutor::Progress recorder() {
        return [this](int current, int total) { m_progress.emplace_back(current, total); };
    }

    // Runs the whole import in a single call for the fixture year, given the classes that the rows
    // may name.
    ImportSummary run(const std::vector<ImportRow>& rows, const std::vector<ClassModel>& classes = {}) {
        ImportExecutor executor(m_students, m_parents, m_db);
        return executor.run(kYear, classes, recorder(), rows);
    }

    // The year's pupils in matricule order.
    std::vector<StudentModel> pupils() {
        auto all = m_students.getAll(kYear);
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.matricule < b.matricule; });
        return all;
    }

    void refuse(const QString& firstName, const char* how) {
        m_db.customStatement(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON students_table WHEN "
                                            "NEW.first_name = '%1' BEGIN SELECT RAISE(%2, 'élève refusé'); END;")
                                 .arg(firstName, QString::fromLatin1(how)));
    }
};

}  // namespace

TEST_F(ImportExecutorTest, GuardiansAreSharedByPhoneAndMatriculesFollowEachOther) {
    // Stores a guardian whose phone is written in international form, and a pupil holding
    // matricule 0007 from which the numbering must continue.
    m_parents.save(fixtures::makeParent("par_old", "Ousmane", "Sow", "+221 78 000 00 00"));
    StudentModel earlier = fixtures::makePupil("elv_old", "Khady", "Sow");
    earlier.matricule = "ELV-2025-0007";
    m_students.save(earlier);

    ImportRow awa = line(2, "Awa", "Diop", "771234567", "Diop");
    awa.parentFirstName = "Mamadou";
    awa.className = " cm1 ";  // reported unknown by the reader, placed by the run all the same
    awa.birthDate = QDateTime(QDate(2015, 9, 3), QTime(0, 0));
    awa.birthPlace = "Thiès";
    awa.notes = "Asthme";
    ImportRow modou = line(3, "Modou", "Diop", "771234567", "Diop");  // brother: same phone
    modou.gender.reset();
    ImportRow nogi = line(5, "Nogaye", "Sow", "780000000", "Sow");  // the stored guardian written with +221
    ImportRow alone = line(6, "Ibou", "Fall", "770000001");         // a phone but no guardian name
    const std::vector<ImportRow> rows{awa, modou, invalid(4), nogi, alone};

    // CE1 is offered but no row names it, so it must simply go unused.
    const ImportSummary summary =
        run(rows, {fixtures::makeClass("cls_cm1", "CM1"), fixtures::makeClass("cls_x", "CE1")});
    // Four of the five rows are valid, and the row with an error is skipped. One guardian is
    // created for the first sibling. The brother and the row matching the stored guardian are
    // linked, which makes two links. The row with a phone but no guardian name gets no guardian at
    // all.
    EXPECT_EQ(summary.imported, 4);
    EXPECT_EQ(summary.parentsCreated, 1);
    EXPECT_EQ(summary.parentsLinked, 2);
    EXPECT_EQ(summary.skipped, 1);
    EXPECT_TRUE(summary.errors.isEmpty());
    // Progress counts only the four valid rows, so the total is 4 and the skipped line never takes
    // a position.
    EXPECT_EQ(m_progress, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    const auto stored = pupils();
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[0].id, "elv_old");
    const QStringList expected{"ELV-2025-0008", "ELV-2025-0009", "ELV-2025-0010", "ELV-2025-0011"};
    for (int i = 0; i < 4; ++i) {
        const StudentModel& p = stored[size_t(i) + 1];
        EXPECT_EQ(p.matricule, expected[i]);
        EXPECT_TRUE(p.id.startsWith("elv_")) << p.id.toStdString();
        // Each new id ends with the pupil's position among the written pupils, 0 to 3.
        EXPECT_TRUE(p.id.endsWith("_" + QString::number(i))) << p.id.toStdString();
        EXPECT_EQ(p.academicYear, kYear);
        EXPECT_EQ(p.status, StudentStatus::inscrit);
        // Fields the sheet cannot carry take fixed values: enrolled status, Senegalese
        // nationality, not repeating, no scholarship, and an enrollment date equal to the creation
        // time.
        EXPECT_EQ(p.nationality, "Sénégalaise");
        EXPECT_FALSE(p.isRepeating);
        EXPECT_EQ(p.scholarshipPercent, 0);
        EXPECT_EQ(p.enrollmentDate, p.createdAt);
    }
    const StudentModel& a = stored[1];
    const StudentModel& m = stored[2];
    EXPECT_EQ(a.firstName, "Awa");
    // The class cell " cm1 " still lands on CM1, so the run compares class names after trimming
    // and without regard to case.
    EXPECT_EQ(a.classId, "cls_cm1");
    EXPECT_EQ(a.gender, Gender::f);
    EXPECT_EQ(a.birthDate, QDateTime(QDate(2015, 9, 3), QTime(0, 0)));
    EXPECT_EQ(a.birthPlace, "Thiès");
    EXPECT_EQ(a.notes, "Asthme");
    EXPECT_EQ(m.gender, Gender::m);  // no gender read: a boy by default
    EXPECT_FALSE(m.classId);
    ASSERT_TRUE(a.parentId);
    EXPECT_EQ(a.parentId, m.parentId);
    // This pupil's phone 780000000 and the stored +221 78 000 00 00 match once both are
    // normalised, so the stored guardian is linked rather than a new one being created.
    EXPECT_EQ(stored[3].parentId, "par_old");
    // A phone with no guardian last name creates no guardian and links none.
    EXPECT_FALSE(stored[4].parentId);

    const auto guardian = m_parents.getById(*a.parentId);
    ASSERT_TRUE(guardian);
    EXPECT_TRUE(guardian->id.startsWith("par_"));
    // The created guardian's id ends in _0, as the first guardian created in this run.
    EXPECT_TRUE(guardian->id.endsWith("_0"));
    EXPECT_EQ(guardian->firstName, "Mamadou");
    EXPECT_EQ(guardian->lastName, "Diop");
    EXPECT_EQ(guardian->phone, "771234567");
    // A created guardian is recorded as a tutor with no email, and it keeps the row's normalised
    // phone.
    EXPECT_EQ(guardian->relationship, ParentRelationship::tuteur);
    EXPECT_FALSE(guardian->email);
    // One stored guardian plus one created: the brother reused his sister's guardian instead of
    // adding a duplicate.
    EXPECT_EQ(m_parents.getAll().size(), 2u);
}

// Tests tie-breaking. Both stored phones normalise to 771111111, and both classes match "CM1"
// after trimming and case-folding. In each case the later candidate is the one kept.
TEST_F(ImportExecutorTest, OfSeveralMatchesTheLastIsFound) {
    // Two stored guardians with one phone: the last by last name is found.
    m_parents.save(fixtures::makeParent("par_ba", "Awa", "Ba", "77 111 11 11"));
    m_parents.save(fixtures::makeParent("par_sy", "Aïda", "Sy", "221771111111"));
    ImportRow row = line(2, "Binta", "Sy", "771111111", "Sy");
    row.className = "CM1";
    run({row}, {fixtures::makeClass("cls_a", "cm1"), fixtures::makeClass("cls_b", "CM1 ")});
    const auto stored = pupils();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].parentId, "par_sy");
    EXPECT_EQ(stored[0].classId, "cls_b");
}

// With no valid row, progress is never called, not even with a zero total. The skipped rows add
// nothing to errors because the reader has already reported them.
TEST_F(ImportExecutorTest, RowsWithErrorsAreNeitherWrittenNorReportedAgain) {
    const ImportSummary summary = run({invalid(2), invalid(3)});
    EXPECT_TRUE(m_progress.empty());
    EXPECT_EQ(summary.imported, 0);
    EXPECT_EQ(summary.parentsCreated, 0);
    EXPECT_EQ(summary.parentsLinked, 0);
    EXPECT_EQ(summary.skipped, 2);
    EXPECT_TRUE(summary.errors.isEmpty());
    EXPECT_TRUE(pupils().empty());
}

// Each RAISE mode is tried with a zero budget and with a large one. Every pass gets a fresh
// database, so the trigger, the guardians and the matricule numbering start over.
TEST_F(ImportExecutorTest, AFailedLineIsReportedAndTheRunGoesOn) {
    // ABORT undoes the statement; ROLLBACK undoes the whole transaction the statement ran in.
    for (const char* how : {"ABORT", "ROLLBACK"}) {
        SCOPED_TRACE(how);
        for (int budget : {0, 1000}) {
            QTemporaryDir dir;
            AppDatabase db(dir.filePath("letavelune.db"));
            db.customStatement(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON students_table WHEN "
                                              "NEW.first_name = 'Boom' BEGIN SELECT RAISE(%1, 'élève refusé'); END;")
                                   .arg(QString::fromLatin1(how)));
            StudentRepository students(db);
            ParentRepository parents(db);
            ImportExecutor executor(students, parents, db);
            // start only prepares the rows. step does the writing and returns false once no line
            // is left, which ends the loop.
            executor.start(
                kYear, {},
                {line(2, "Awa", "Diop", "771234567", "Diop"), invalid(3),
                 line(4, "Boom", "Ndiaye", "772222222", "Ndiaye"), line(5, "Coumba", "Ndiaye", "772222222", "Ndiaye")});
            int calls = 0;
            std::vector<int> positions;
            while (executor.step([&](int current, int) { positions.push_back(current); },
                                 std::chrono::milliseconds(budget)))
                ++calls;
            EXPECT_EQ(positions, (std::vector<int>{1, 2, 3}));  // each line announced once
            const ImportSummary summary = executor.summary();
            EXPECT_EQ(summary.imported, 2);
            EXPECT_EQ(summary.parentsCreated, 2);  // the failed line's guardian stays
            EXPECT_EQ(summary.parentsLinked, 1);   // and its sister finds it
            // Skipped counts both the line with a reader error and the line the database refused.
            EXPECT_EQ(summary.skipped, 2);
            // Only the refused line produces an error text. It is prefixed with the line number
            // and the full name and carries the database's message.
            ASSERT_EQ(summary.errors.size(), 1);
            EXPECT_TRUE(summary.errors[0].startsWith("Ligne 4 (Boom Ndiaye) : ")) << summary.errors[0].toStdString();
            EXPECT_TRUE(summary.errors[0].contains("élève refusé"));

            auto stored = students.getAll(kYear);
            std::sort(stored.begin(), stored.end(), [](auto& a, auto& b) { return a.matricule < b.matricule; });
            ASSERT_EQ(stored.size(), 2u);
            EXPECT_EQ(stored[0].matricule, "ELV-2025-0001");
            EXPECT_EQ(stored[1].matricule, "ELV-2025-0002");  // the failed line's number is used by the next
            EXPECT_EQ(stored[1].firstName, "Coumba");
            EXPECT_EQ(parents.getAll().size(), 2u);
        }
    }
}

// Shows that lines past the last step stay unwritten. Here each step with a zero budget writes
// exactly one valid line, so two steps leave the last two valid lines untouched.
TEST_F(ImportExecutorTest, LinesNotReachedWhenStepsStopAreNotWritten) {
    ImportExecutor executor(m_students, m_parents, m_db);
    executor.start(
        kYear, {},
        {line(2, "Awa", "Diop"), invalid(3), line(4, "Fatou", "Ba"), line(5, "Awa", "Sy"), line(6, "Ali", "Ka")});
    // total counts only the four valid rows, not the row with an error.
    EXPECT_EQ(executor.total(), 4);
    EXPECT_TRUE(executor.step(recorder(), std::chrono::milliseconds(0)));
    EXPECT_TRUE(executor.step(recorder(), std::chrono::milliseconds(0)));
    EXPECT_EQ(executor.processed(), 2);
    const ImportSummary summary = executor.summary();
    EXPECT_EQ(summary.imported, 2);
    EXPECT_EQ(summary.skipped, 1);  // only the line with an error: the others were never reached
    EXPECT_EQ(pupils().size(), 2u);
    EXPECT_EQ(m_progress, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}}));
}

// A stored guardian whose created_at cannot be read makes loading the guardians throw Error. This
// happens before any progress is reported or any pupil is written.
TEST_F(ImportExecutorTest, UnreadableGuardiansStopTheRunBeforeAnyLine) {
    m_parents.save(fixtures::makeParent("par_1", "Awa", "Ba"));
    m_db.customStatement("UPDATE parents_table SET created_at = 'hier' WHERE id = 'par_1';");
    ImportExecutor executor(m_students, m_parents, m_db);
    EXPECT_THROW(executor.run(kYear, {}, recorder(), {line(2, "Awa", "Diop")}), Error);
    EXPECT_TRUE(m_progress.empty());
    EXPECT_TRUE(pupils().empty());
}
