/*
 * Tests TeacherRepository against the database from fixtures::RepositoryTest. Each test saves rows
 * through the repositories or fixture helpers, sometimes changes them with raw SQL, then reads
 * them back through the repository or the raw table row. The checks cover how enums are stored as
 * text, fallbacks for unknown stored values, deactivation, ordering, account lookups, payroll
 * totals and per-year workloads. WorkloadTest adds class and pupil repositories on the same m_db,
 * so classes, subjects, pupils and staff share one database.
 */
#include "data/repositories/teacher_repository.h"

#include "data/repositories/class_repository.h"
#include "data/repositories/fixtures.h"
#include "data/repositories/student_repository.h"
#include "platform/error/error.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

namespace tav {
namespace {

using fixtures::at;
using fixtures::kNextYear;
using fixtures::kYear;
using fixtures::makeClass;
using fixtures::makePupil;
using fixtures::makeSubject;
using fixtures::makeTeacher;
using fixtures::storeSubject;

// Keeps the ids in the order the repository returned them, so comparing against a QStringList
// checks the order as well as which ids are present.
QStringList idsOf(const std::vector<TeacherModel>& staff) {
    QStringList ids;
    for (const auto& m : staff) ids.append(m.id);
    return ids;
}

class TeacherRepositoryTest : public fixtures::RepositoryTest {
protected:
    // Reads the stored row directly, without the model mapping, so tests can see raw text
    // encodings and columns such as updatedAt. The result is dereferenced without a check, so
    // callers pass only ids saved earlier in the test.
    TeachersTableData storedRow(const QString& id) {
        const auto& t = m_db.teachersTable();
        return *m_db.select(t).where(t.id == id).getSingleOrNull();
    }

    // m_db belongs to the base fixture, which is constructed before this member, so the repository
    // gets a database that already exists.
    TeacherRepository m_repo{m_db};
};

TEST_F(TeacherRepositoryTest, SaveWritesEveryColumnAndReadsBack) {
    TeacherModel m = makeTeacher(QStringLiteral("ens_1"), QStringLiteral("Aïssatou"), QStringLiteral("Sow"),
                                 ContractType::vacataire, 3500);
    m.gender = Gender::f;
    m.phone2 = QStringLiteral("70 222 33 44");
    m.email = QStringLiteral("a.sow@example.sn");
    m.address = QStringLiteral("Pikine");
    m.idNumber = QStringLiteral("2 345 6789 01234");
    m.role = StaffRole::surveillant;
    m.diploma = QStringLiteral("Licence");
    m.speciality = QStringLiteral("Mathématiques");
    m.hiredAt = at(2020, 10, 1);
    m.userId = QStringLiteral("usr_7");
    m.notes = QStringLiteral("Le mardi seulement");
    m.createdAt = at(2020, 9, 20, 11);
    m_repo.save(m);

    // Enums are stored as text: the gender as a letter, and the role and contract by name.
    const TeachersTableData row = storedRow(m.id);
    EXPECT_EQ(row.gender, QStringLiteral("F"));
    EXPECT_EQ(row.role, QStringLiteral("surveillant"));
    EXPECT_EQ(row.contract, QStringLiteral("vacataire"));

    const auto read = m_repo.getById(m.id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->firstName, m.firstName);
    EXPECT_EQ(read->lastName, m.lastName);
    EXPECT_EQ(read->gender, Gender::f);
    EXPECT_EQ(read->phone, m.phone);
    EXPECT_EQ(read->phone2, m.phone2);
    EXPECT_EQ(read->email, m.email);
    EXPECT_EQ(read->address, m.address);
    EXPECT_EQ(read->idNumber, m.idNumber);
    EXPECT_EQ(read->role, StaffRole::surveillant);
    EXPECT_EQ(read->contract, ContractType::vacataire);
    EXPECT_EQ(read->diploma, m.diploma);
    EXPECT_EQ(read->speciality, m.speciality);
    EXPECT_EQ(read->hiredAt, m.hiredAt);
    EXPECT_EQ(read->salary, 3500);
    EXPECT_EQ(read->userId, m.userId);
    EXPECT_TRUE(read->isActive);
    EXPECT_EQ(read->notes, m.notes);
    EXPECT_EQ(read->createdAt, m.createdAt);
    // An unknown id gives an empty result rather than throwing.
    EXPECT_FALSE(m_repo.getById(QStringLiteral("ens_404")));
}

TEST_F(TeacherRepositoryTest, UnknownStoredValuesReadAsDefaults) {
    m_repo.save(makeTeacher(QStringLiteral("ens_1"), QStringLiteral("A"), QStringLiteral("B")));
    // Raw SQL is needed because no enum value maps to these strings. Reading them back must fall
    // back to Gender::m, StaffRole::enseignant and ContractType::permanent.
    m_db.customStatement(
        QStringLiteral("UPDATE teachers_table SET gender = 'X', role = 'cuisinier', contract = 'cdd';"));
    const auto read = m_repo.getById(QStringLiteral("ens_1"));
    EXPECT_EQ(read->gender, Gender::m);
    EXPECT_EQ(read->role, StaffRole::enseignant);
    EXPECT_EQ(read->contract, ContractType::permanent);
}

TEST_F(TeacherRepositoryTest, DeactivateChangesTheFlagAloneWhileSaveStampsNow) {
    TeacherModel m = makeTeacher(QStringLiteral("ens_1"), QStringLiteral("Modou"), QStringLiteral("Faye"));
    m.userId = QStringLiteral("usr_1");
    m_repo.save(m);
    // updated_at is set to a fixed past time so the next checks can prove that deactivate leaves
    // it unchanged.
    m_db.customStatement(QStringLiteral("UPDATE teachers_table SET updated_at = ?;"),
                         {sql::toSql(sql::DateTime(at(2024, 1, 5, 10)))});

    m_repo.deactivate(m.id);
    const TeachersTableData row = storedRow(m.id);
    EXPECT_FALSE(row.isActive);
    EXPECT_EQ(row.updatedAt.toQDateTime(), at(2024, 1, 5, 10));
    EXPECT_EQ(row.userId, m.userId);
    EXPECT_EQ(row.lastName, m.lastName);
    // A deactivated member disappears from getAll but can still be found by getById and byUserId.
    EXPECT_TRUE(m_repo.getAll().empty());
    EXPECT_EQ(m_repo.getById(m.id)->isActive, false);  // still readable
    EXPECT_EQ(m_repo.byUserId(QStringLiteral("usr_1"))->id, m.id);
    // Deactivating an id that does not exist does nothing and raises no error.
    EXPECT_NO_THROW(m_repo.deactivate(QStringLiteral("ens_404")));

    // The start time is taken before save, and the check uses >=, so a save stamped in the same
    // second still passes.
    const qint64 before = sql::DateTime::now().storedSeconds();
    m_repo.save(m_repo.getById(m.id).value());
    EXPECT_GE(storedRow(m.id).updatedAt.storedSeconds(), before);
}

TEST_F(TeacherRepositoryTest, ListShowsActiveStaffByLastName) {
    m_repo.save(makeTeacher(QStringLiteral("ens_1"), QStringLiteral("A"), QStringLiteral("Sy")));
    m_repo.save(makeTeacher(QStringLiteral("ens_2"), QStringLiteral("B"), QStringLiteral("Ba")));
    m_repo.save(makeTeacher(QStringLiteral("ens_3"), QStringLiteral("C"), QStringLiteral("Ndiaye")));
    m_repo.save(makeTeacher(QStringLiteral("ens_4"), QStringLiteral("D"), QStringLiteral("Camara")));
    m_repo.deactivate(QStringLiteral("ens_4"));
    // Sorted by last name the order would be Ba, Camara, Ndiaye, Sy. Camara (ens_4) is
    // deactivated, which leaves ens_2, ens_3, ens_1.
    EXPECT_EQ(idsOf(m_repo.getAll()), (QStringList{"ens_2", "ens_3", "ens_1"}));
}

TEST_F(TeacherRepositoryTest, StaffOfAnAccount) {
    TeacherModel linked = makeTeacher(QStringLiteral("ens_1"), QStringLiteral("A"), QStringLiteral("Sy"));
    linked.userId = QStringLiteral("usr_1");
    m_repo.save(linked);
    m_repo.save(makeTeacher(QStringLiteral("ens_2"), QStringLiteral("B"), QStringLiteral("Ba")));

    EXPECT_EQ(m_repo.byUserId(QStringLiteral("usr_1"))->id, QStringLiteral("ens_1"));
    EXPECT_FALSE(m_repo.byUserId(QStringLiteral("usr_2")));

    TeacherModel twin = makeTeacher(QStringLiteral("ens_3"), QStringLiteral("C"), QStringLiteral("Fall"));
    twin.userId = QStringLiteral("usr_1");  // two staff rows on one account
    m_repo.save(twin);
    // When two rows share one userId, byUserId throws Error instead of choosing one of them.
    EXPECT_THROW(m_repo.byUserId(QStringLiteral("usr_1")), Error);
}

TEST_F(TeacherRepositoryTest, AccountLinksCoverInactiveStaffAndSkipEmptyIds) {
    TeacherModel linked = makeTeacher(QStringLiteral("ens_1"), QStringLiteral("A"), QStringLiteral("Sy"));
    linked.userId = QStringLiteral("usr_1");
    m_repo.save(linked);
    TeacherModel gone = makeTeacher(QStringLiteral("ens_2"), QStringLiteral("B"), QStringLiteral("Ba"));
    gone.userId = QStringLiteral("usr_2");
    m_repo.save(gone);
    // Deactivation does not remove the account link, so usr_2 must still appear in accountLinks.
    m_repo.deactivate(QStringLiteral("ens_2"));  // a withdrawn member still holds the account
    TeacherModel blank = makeTeacher(QStringLiteral("ens_3"), QStringLiteral("C"), QStringLiteral("Fall"));
    // A null userId must not produce a link. ens_4, which keeps makeTeacher's default userId, is
    // also absent from the expected list.
    blank.userId = QString();
    m_repo.save(blank);
    m_repo.save(makeTeacher(QStringLiteral("ens_4"), QStringLiteral("D"), QStringLiteral("Camara")));

    auto links = m_repo.accountLinks();
    // The order of accountLinks is not part of what is tested, so the links are sorted before
    // comparing.
    std::sort(links.begin(), links.end());
    const std::vector<std::pair<QString, QString>> expected{{"usr_1", "ens_1"}, {"usr_2", "ens_2"}};
    EXPECT_EQ(links, expected);
}

TEST_F(TeacherRepositoryTest, PayrollAddsActivePermanentSalaries) {
    m_repo.save(makeTeacher(QStringLiteral("ens_1"), QStringLiteral("A"), QStringLiteral("Sy"), ContractType::permanent,
                            150000));
    m_repo.save(makeTeacher(QStringLiteral("ens_2"), QStringLiteral("B"), QStringLiteral("Ba"), ContractType::vacataire,
                            90000));
    m_repo.save(makeTeacher(QStringLiteral("ens_3"), QStringLiteral("C"), QStringLiteral("Fall"),
                            ContractType::stagiaire, 40000));
    // Of the three salaries (150000 permanent, 90000 vacataire, 40000 stagiaire), only the
    // permanent one counts, so the total is 150000.
    EXPECT_EQ(m_repo.monthlyPayroll(), 150000);

    m_repo.save(makeTeacher(QStringLiteral("ens_4"), QStringLiteral("D"), QStringLiteral("Diop"),
                            ContractType::permanent, 4'000'000'000LL));  // beyond 32 bits
    EXPECT_EQ(m_repo.monthlyPayroll(), 4'000'150'000LL);

    m_repo.deactivate(QStringLiteral("ens_1"));
    m_repo.deactivate(QStringLiteral("ens_4"));
    // With both permanent members deactivated the payroll is 0, even though the vacataire and
    // stagiaire rows are still active.
    EXPECT_EQ(m_repo.monthlyPayroll(), 0);
}

// m_member is never saved to the teachers table. Its load comes only from classes, subjects and
// pupils that refer to its id.
class WorkloadTest : public TeacherRepositoryTest {
protected:
    // Pupils are enrolled with the status inscrit unless another status is given. The status
    // decides whether they count towards studentCount.
    void enrol(const QString& id, const QString& classId, StudentStatus status = StudentStatus::inscrit) {
        StudentModel p = makePupil(id, QStringLiteral("Prénom"), QStringLiteral("Nom"));
        p.classId = classId;
        p.status = status;
        m_pupils.save(p);
    }

    TeacherModel m_member = makeTeacher(QStringLiteral("ens_1"), QStringLiteral("Awa"), QStringLiteral("Gueye"));
    ClassRepository m_classes{m_db};
    StudentRepository m_pupils{m_db};
};

// cls_1 counts as a headed class and through sub_1 and sub_2. cls_2 counts through sub_3, even
// though it was created for kNextYear. cls_3 is headed only in kNextYear and is left out. That
// gives 2 classes and 3 subjects, since sub_4 belongs to ens_2. The 3 students are elv_1, elv_2
// and elv_4: elv_3 has left (parti) and elv_5 is in cls_3.
TEST_F(WorkloadTest, MainTeacherAndSubjectsOfSeveralYears) {
    ClassModel headed = makeClass(QStringLiteral("cls_1"), QStringLiteral("CM2 B"));
    headed.mainTeacher = m_member.id;
    m_classes.save(headed);
    m_classes.save(makeClass(QStringLiteral("cls_2"), QStringLiteral("CM1 A"), kNextYear));
    ClassModel headedNextYear = makeClass(QStringLiteral("cls_3"), QStringLiteral("CE2"), kNextYear);
    headedNextYear.mainTeacher = m_member.id;  // another year: not part of this year's load
    m_classes.save(headedNextYear);

    storeSubject(
        m_db, makeSubject(QStringLiteral("sub_1"), QStringLiteral("Français"), QStringLiteral("cls_1"), m_member.id));
    storeSubject(m_db,
                 makeSubject(QStringLiteral("sub_2"), QStringLiteral("Calcul"), QStringLiteral("cls_1"), m_member.id));
    storeSubject(m_db,
                 makeSubject(QStringLiteral("sub_3"), QStringLiteral("Anglais"), QStringLiteral("cls_2"), m_member.id));
    storeSubject(m_db, makeSubject(QStringLiteral("sub_4"), QStringLiteral("EPS"), QStringLiteral("cls_1"),
                                   QStringLiteral("ens_2")));

    enrol(QStringLiteral("elv_1"), QStringLiteral("cls_1"));
    enrol(QStringLiteral("elv_2"), QStringLiteral("cls_1"));
    enrol(QStringLiteral("elv_3"), QStringLiteral("cls_1"), StudentStatus::parti);
    enrol(QStringLiteral("elv_4"), QStringLiteral("cls_2"));
    enrol(QStringLiteral("elv_5"), QStringLiteral("cls_3"));

    const TeacherWorkload load = m_repo.workload(kYear, m_member);
    // The result for the whole staff, looked up by id, must equal the result computed for this one
    // member.
    EXPECT_EQ(m_repo.workloads(kYear).value(m_member.id), load) << "the whole staff's loads read together";
    EXPECT_EQ(load.classCount, 2);
    EXPECT_EQ(load.subjectCount, 3);
    EXPECT_EQ(load.studentCount, 3);
    // Class names come back sorted, so "CM1 A" comes before "CM2 B".
    EXPECT_EQ(load.classNames, (QStringList{"CM1 A", "CM2 B"}));
}

// cls_gone is never saved. Its subject still counts towards classCount and subjectCount, but it
// adds no name. Two subjects that are both named "Lecture" in different classes count separately:
// 3 classes and 3 subjects.
TEST_F(WorkloadTest, SubjectOfADeletedClassCountsWithoutAName) {
    m_classes.save(makeClass(QStringLiteral("cls_1"), QStringLiteral("ce1")));
    m_classes.save(makeClass(QStringLiteral("cls_2"), QStringLiteral("CP")));
    storeSubject(m_db,
                 makeSubject(QStringLiteral("sub_1"), QStringLiteral("Lecture"), QStringLiteral("cls_1"), m_member.id));
    storeSubject(m_db,
                 makeSubject(QStringLiteral("sub_2"), QStringLiteral("Lecture"), QStringLiteral("cls_2"), m_member.id));
    storeSubject(m_db, makeSubject(QStringLiteral("sub_3"), QStringLiteral("Écriture"), QStringLiteral("cls_gone"),
                                   m_member.id));
    enrol(QStringLiteral("elv_1"), QStringLiteral("cls_gone"));  // still points at the removed class

    const TeacherWorkload load = m_repo.workload(kYear, m_member);
    EXPECT_EQ(m_repo.workloads(kYear).value(m_member.id), load) << "the whole staff's loads read together";
    EXPECT_EQ(load.classCount, 3);
    EXPECT_EQ(load.subjectCount, 3);
    // The only student is elv_1, who is enrolled in the class that does not exist. The class
    // lookup is not needed for counting pupils.
    EXPECT_EQ(load.studentCount, 1);
    // Sorting uses character codes, so uppercase "CP" comes before lowercase "ce1".
    EXPECT_EQ(load.classNames, (QStringList{"CP", "ce1"}));  // character codes: capitals first
}

TEST_F(WorkloadTest, NothingTaughtIsTheEmptyLoad) {
    // This class exists, but the member neither heads it nor teaches a subject in it, so it must
    // not count.
    m_classes.save(makeClass(QStringLiteral("cls_1"), QStringLiteral("CM2")));
    const TeacherWorkload load = m_repo.workload(kYear, m_member);
    EXPECT_EQ(m_repo.workloads(kYear).value(m_member.id), load) << "the whole staff's loads read together";
    // The class count is compared with TeacherWorkload::empty() rather than a literal, so the test
    // follows whatever that empty value defines.
    EXPECT_EQ(load.classCount, TeacherWorkload::empty().classCount);
    EXPECT_EQ(load.subjectCount, 0);
    EXPECT_EQ(load.studentCount, 0);
    EXPECT_TRUE(load.classNames.isEmpty());
}

}  // namespace
}  // namespace tav
