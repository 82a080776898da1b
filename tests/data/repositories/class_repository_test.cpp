/*
 * Tests ClassRepository on the database given by fixtures::RepositoryTest, with StudentRepository,
 * TimetableRepository and GradeRepository used to create related rows. The tests cover a round
 * trip of every column and how a save changes nullable columns and the update stamp. They also
 * cover year scoping and byte-wise name order in getAll, and that count and namesAmong agree with
 * getAll. Pupil counting by status is tested too. Finally they set plain remove, which leaves
 * pupils untouched, against removeWithTimetable, which deletes the class's slots with it in one
 * all-or-nothing step.
 */
#include "data/repositories/class_repository.h"

#include "data/repositories/fixtures.h"
#include "data/repositories/grade_repository.h"
#include "data/repositories/student_repository.h"
#include "data/repositories/timetable_repository.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace tav {
namespace {

using fixtures::at;
using fixtures::kNextYear;
using fixtures::kYear;
using fixtures::makeClass;
using fixtures::makePupil;

// Keeps the repository's order, because the list order is asserted.
QStringList namesOf(const std::vector<ClassModel>& classes) {
    QStringList names;
    for (const auto& c : classes) names.append(c.name);
    return names;
}

class ClassRepositoryTest : public fixtures::RepositoryTest {
protected:
    // Stores a pupil with placeholder names, setting only class, status and year; defaults are
    // inscrit and kYear.
    void enrol(const QString& id, const QString& classId, StudentStatus status = StudentStatus::inscrit,
               const QString& year = kYear) {
        StudentModel p = makePupil(id, QStringLiteral("Prénom"), QStringLiteral("Nom"), year);
        p.classId = classId;
        p.status = status;
        m_pupils.save(p);
    }

    ClassRepository m_repo{m_db};
    StudentRepository m_pupils{m_db};
};

TEST_F(ClassRepositoryTest, SaveWritesEveryColumnAndReadsBack) {
    // The read-back below shows that the fourth argument ends up as monthlyFee (25000) and the
    // fifth as registrationFee (50000).
    ClassModel c = makeClass(QStringLiteral("cls_1"), QStringLiteral("6e A"), kYear, 25000, 50000);
    c.level = QStringLiteral("6e");
    c.cycle = SchoolCycle::college;
    c.maxStudents = 35;
    c.mainTeacher = QStringLiteral("ens_1");
    c.room = QStringLiteral("Salle 4");
    c.createdAt = at(2024, 9, 1, 9);
    // Taken before the save, so the stored updatedAt must be at least this many seconds.
    const qint64 before = sql::DateTime::now().storedSeconds();
    m_repo.save(c);

    const auto& t = m_db.classesTable();
    // Reads the raw row to see the stored form of the enum, which is the text "college".
    const auto row = m_db.select(t).where(t.id == c.id).getSingleOrNull();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->cycle, QStringLiteral("college"));
    EXPECT_GE(row->updatedAt.storedSeconds(), before);

    const auto read = m_repo.getById(c.id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, c.name);
    EXPECT_EQ(read->level, c.level);
    EXPECT_EQ(read->cycle, SchoolCycle::college);
    EXPECT_EQ(read->academicYear, kYear);
    EXPECT_EQ(read->maxStudents, 35);
    EXPECT_EQ(read->registrationFee, 50000);
    EXPECT_EQ(read->monthlyFee, 25000);
    EXPECT_EQ(read->mainTeacher, c.mainTeacher);
    EXPECT_EQ(read->room, c.room);
    EXPECT_TRUE(read->isActive);
    EXPECT_EQ(read->createdAt, c.createdAt);

    // Saving with mainTeacher empty must clear the column rather than keep the old teacher.
    c.mainTeacher.reset();  // the main teacher taken off
    m_repo.save(c);
    EXPECT_FALSE(m_repo.getById(c.id)->mainTeacher);
    EXPECT_FALSE(m_repo.getById(QStringLiteral("cls_404")));
}

// Order is by the bytes of the name. '6' (0x36) sorts before 'C' (0x43), which sorts before 'c'
// (0x63), and the UTF-8 lead byte of 'É' is above all ASCII. "CE1" sorts before "CM1" since 'E'
// comes before 'M'.
TEST_F(ClassRepositoryTest, ListIsScopedByYearAndOrderedByNameBytes) {
    m_repo.save(makeClass(QStringLiteral("cls_1"), QStringLiteral("CE1")));
    m_repo.save(makeClass(QStringLiteral("cls_2"), QStringLiteral("6e B")));
    m_repo.save(makeClass(QStringLiteral("cls_3"), QStringLiteral("ce2")));
    m_repo.save(makeClass(QStringLiteral("cls_4"), QStringLiteral("CM1"), kNextYear));
    m_repo.save(makeClass(QStringLiteral("cls_5"), QStringLiteral("École maternelle")));

    // Digits, then capitals, then small letters, then accented letters.
    EXPECT_EQ(namesOf(m_repo.getAll(kYear)), (QStringList{"6e B", "CE1", "ce2", "École maternelle"}));
    // std::nullopt means every year, so cls_4 of the next year appears as well.
    EXPECT_EQ(namesOf(m_repo.getAll(std::nullopt)), (QStringList{"6e B", "CE1", "CM1", "ce2", "École maternelle"}));
    EXPECT_EQ(namesOf(m_repo.getAll(kNextYear)), QStringList{"CM1"});
}

// Counted and named by SQLite, they are what the year's rows read.
TEST_F(ClassRepositoryTest, CountAndNamesAmongAreThoseOfTheYearsRows) {
    m_repo.save(makeClass(QStringLiteral("cls_1"), QStringLiteral("CE1")));
    m_repo.save(makeClass(QStringLiteral("cls_2"), QStringLiteral("6e B")));
    m_repo.save(makeClass(QStringLiteral("cls_3"), QStringLiteral("CM1"), kNextYear));
    const QStringList asked{"cls_1", "cls_3", "cls_404"};
    // For each year, including every year (nullopt) and a year with no rows, count must equal the
    // size of getAll. namesAmong must map each asked id found in those rows to its name. cls_404
    // never appears, and cls_3 appears only for kNextYear and for every year.
    for (const std::optional<QString>& year : {std::optional<QString>(kYear), std::optional<QString>(kNextYear),
                                               std::optional<QString>(), std::optional<QString>("2030-2031")}) {
        const std::vector<ClassModel> rows = m_repo.getAll(year);
        QHash<QString, QString> expected;
        for (const ClassModel& c : rows)
            if (asked.contains(c.id)) expected.insert(c.id, c.name);
        const std::string which = year.value_or(QStringLiteral("every year")).toStdString();
        EXPECT_EQ(m_repo.count(year), qint64(rows.size())) << which;
        EXPECT_EQ(m_repo.namesAmong(asked, year), expected) << which;
    }
    // No ids asked gives an empty map.
    EXPECT_TRUE(m_repo.namesAmong({}, kYear).isEmpty());
}

// The result is 3: elv_1, elv_2 and elv_6, who is enrolled in the next year. Left pupils,
// graduates, suspended pupils and pupils of another class are not counted.
TEST_F(ClassRepositoryTest, CountsEnrolledPupilsOfEveryYearOnly) {
    const QString cls = QStringLiteral("cls_1");
    m_repo.save(makeClass(cls, QStringLiteral("CM2")));
    enrol(QStringLiteral("elv_1"), cls);
    enrol(QStringLiteral("elv_2"), cls);
    enrol(QStringLiteral("elv_3"), cls, StudentStatus::parti);
    enrol(QStringLiteral("elv_4"), cls, StudentStatus::diplome);
    enrol(QStringLiteral("elv_5"), cls, StudentStatus::suspendu);
    enrol(QStringLiteral("elv_6"), cls, StudentStatus::inscrit, kNextYear);  // another year still counts
    enrol(QStringLiteral("elv_7"), QStringLiteral("cls_2"));

    EXPECT_EQ(m_repo.countStudents(cls), 3);
    EXPECT_EQ(m_repo.countStudents(QStringLiteral("cls_404")), 0);
}

TEST_F(ClassRepositoryTest, RemoveDeletesOnlyTheClassRow) {
    const QString cls = QStringLiteral("cls_1");
    m_repo.save(makeClass(cls, QStringLiteral("CM2")));
    m_repo.save(makeClass(QStringLiteral("cls_2"), QStringLiteral("CM1")));
    enrol(QStringLiteral("elv_1"), cls);

    // No refusal comes from the pupil enrolled in cls_1; the repository deletes the row
    // regardless.
    m_repo.remove(cls);  // the caller's check is not the repository's
    EXPECT_FALSE(m_repo.getById(cls));
    EXPECT_TRUE(m_repo.getById(QStringLiteral("cls_2")));
    // The pupil still points at the deleted class, and countStudents still finds it, since the
    // count goes by the pupils' classId.
    EXPECT_EQ(m_pupils.getById(QStringLiteral("elv_1"))->classId, cls);
    EXPECT_EQ(m_repo.countStudents(cls), 1);

    // Removing an unknown id does nothing and leaves cls_2 in place.
    EXPECT_NO_THROW(m_repo.remove(QStringLiteral("cls_404")));
    EXPECT_EQ(m_repo.getAll(std::nullopt).size(), 1u);
}

// A one-hour slot on weekday 1, minutes 480 to 540, in the given year.
TimetableSlot lessonOf(const QString& id, const QString& classId, const QString& year = kYear) {
    return TimetableSlot{.id = id,
                         .classId = classId,
                         .weekday = 1,
                         .startMinutes = 480,
                         .endMinutes = 540,
                         .academicYear = year,
                         .createdAt = at(2025, 9, 1, 8)};
}

// The class's slots of every year go (edt_1 and edt_2). Another class's slot (edt_3) and the
// class's subject sub_1 stay.
TEST_F(ClassRepositoryTest, RemoveWithTimetableTakesTheClassSlotsAlongAndKeepsItsSubjects) {
    const QString cls = QStringLiteral("cls_1");
    m_repo.save(makeClass(cls, QStringLiteral("CM2")));
    m_repo.save(makeClass(QStringLiteral("cls_2"), QStringLiteral("CM1")));
    TimetableRepository lessons(m_db);
    lessons.save(lessonOf(QStringLiteral("edt_1"), cls));
    lessons.save(lessonOf(QStringLiteral("edt_2"), cls, kNextYear));  // a slot of another year goes too
    lessons.save(lessonOf(QStringLiteral("edt_3"), QStringLiteral("cls_2")));
    fixtures::storeSubject(m_db, fixtures::makeSubject(QStringLiteral("sub_1"), QStringLiteral("Français"), cls));

    m_repo.removeWithTimetable(cls);

    EXPECT_FALSE(m_repo.getById(cls));
    EXPECT_TRUE(lessons.ofClass(kYear, cls).empty());
    EXPECT_TRUE(lessons.ofClass(kNextYear, cls).empty());
    EXPECT_EQ(lessons.ofClass(kYear, QStringLiteral("cls_2")).size(), 1u);
    EXPECT_EQ(GradeRepository(m_db).subjectsOfClass(cls).size(), 1u);
    EXPECT_NO_THROW(m_repo.removeWithTimetable(QStringLiteral("cls_404")));
}

// The trigger aborts any delete on classes_table. If the slot deletion were not undone, edt_1
// would be lost while the class survived.
TEST_F(ClassRepositoryTest, RemoveWithTimetableIsAllOrNothing) {
    const QString cls = QStringLiteral("cls_1");
    m_repo.save(makeClass(cls, QStringLiteral("CM2")));
    TimetableRepository lessons(m_db);
    lessons.save(lessonOf(QStringLiteral("edt_1"), cls));
    // The class row refuses to go after its slots went: the slots must come back.
    m_db.customStatement(
        QStringLiteral("CREATE TRIGGER keep_class BEFORE DELETE ON classes_table "
                       "BEGIN SELECT RAISE(ABORT, 'refusé'); END;"));

    // Only that an error escapes is required, not its type.
    EXPECT_ANY_THROW(m_repo.removeWithTimetable(cls));
    EXPECT_TRUE(m_repo.getById(cls));
    EXPECT_EQ(lessons.ofClass(kYear, cls).size(), 1u);
}

}  // namespace
}  // namespace tav
