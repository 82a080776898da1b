/*
 * Reads and writes the school's staff (teachers_table) and works out each member's teaching load.
 * Rows become models through toModel, and models become writable companions through toCompanion,
 * which stamps the update time on every save. A load joins three sources: the classes a member
 * heads in the given year, the classes reached through the subjects the member teaches, and the
 * enrolled pupils of those classes. workload builds one member's load by calling other
 * repositories per class, while workloads reads each table once and builds every member's load
 * together.
 */
#include "data/repositories/teacher_repository.h"

#include "data/models/money.h"
#include "data/repositories/aggregate_select.h"
#include "data/repositories/class_repository.h"
#include "data/repositories/row_conversions.h"
#include "data/repositories/student_repository.h"

#include <QStringList>

#include <algorithm>

namespace tav {

namespace {

// Copies every column; the stored texts for sex, role and contract are turned into their enum
// values here.
TeacherModel toModel(const TeachersTableData& row) {
    return TeacherModel{
        .id = row.id,
        .firstName = row.firstName,
        .lastName = row.lastName,
        .gender = GenderX::fromValue(row.gender),
        .phone = row.phone,
        .phone2 = row.phone2,
        .email = row.email,
        .address = row.address,
        .idNumber = row.idNumber,
        .role = StaffRoleX::fromValue(row.role),
        .contract = ContractTypeX::fromValue(row.contract),
        .diploma = row.diploma,
        .speciality = row.speciality,
        .hiredAt = toDateTime(row.hiredAt),
        .salary = row.salary,
        .userId = row.userId,
        .isActive = row.isActive,
        .notes = row.notes,
        .createdAt = toDateTime(row.createdAt),
    };
}

// createdAt is kept from the model, while updatedAt is always the moment of the write.
TeachersTableCompanion toCompanion(const TeacherModel& m) {
    return TeachersTableCompanion{
        .id = m.id,
        .firstName = m.firstName,
        .lastName = m.lastName,
        .gender = GenderX::value(m.gender),
        .phone = m.phone,
        .phone2 = m.phone2,
        .email = m.email,
        .address = m.address,
        .idNumber = m.idNumber,
        .role = StaffRoleX::value(m.role),
        .contract = ContractTypeX::value(m.contract),
        .diploma = m.diploma,
        .speciality = m.speciality,
        .hiredAt = toSqlDateTime(m.hiredAt),
        .salary = m.salary,
        .userId = m.userId,
        .isActive = m.isActive,
        .notes = m.notes,
        .createdAt = sql::DateTime(m.createdAt),
        .updatedAt = nowStamp(),
    };
}

}  // namespace

// Only active staff, ordered by last name; members who share a last name come out in no defined
// order.
std::vector<TeacherModel> TeacherRepository::getAll() {
    const auto& t = m_db.teachersTable();
    std::vector<TeacherModel> staff;
    for (const auto& row : m_db.select(t).where(t.isActive == true).orderBy({t.lastName.asc()}).get())
        staff.push_back(toModel(row));
    return staff;
}

std::optional<TeacherModel> TeacherRepository::getById(const QString& id) {
    const auto& t = m_db.teachersTable();
    const auto row = m_db.select(t).where(t.id == id).getSingleOrNull();
    if (!row) return std::nullopt;
    return toModel(*row);
}

// Finds the member linked to that user account, whether active or not.
std::optional<TeacherModel> TeacherRepository::byUserId(const QString& userId) {
    const auto& t = m_db.teachersTable();
    const auto row = m_db.select(t).where(t.userId == userId).getSingleOrNull();
    if (!row) return std::nullopt;
    return toModel(*row);
}

std::vector<std::pair<QString, QString>> TeacherRepository::accountLinks() {
    const auto& t = m_db.teachersTable();
    std::vector<std::pair<QString, QString>> links;
    // The statement drops NULL user ids and the loop drops empty ones, so each pair is (user id,
    // staff id) for a real link, of active and inactive staff alike.
    for (const auto& row : m_db.select(t).where(t.userId.isNotNull()).get())
        if (row.userId && !row.userId->isEmpty()) links.emplace_back(*row.userId, row.id);
    return links;
}

void TeacherRepository::save(const TeacherModel& member) {
    m_db.insertOrUpdate(m_db.teachersTable(), toCompanion(member));
}

// Only the active flag is written and the row stays, so getById and byUserId still find the
// member, while getAll and monthlyPayroll leave it out.
void TeacherRepository::deactivate(const QString& id) {
    const auto& t = m_db.teachersTable();
    m_db.update(t, TeachersTableCompanion{.isActive = false}, t.id == id);
}

// Sums the salaries of active members on a permanent contract; staff on any other contract add
// nothing.
qint64 TeacherRepository::monthlyPayroll() {
    const auto& t = m_db.teachersTable();
    const QString permanent = ContractTypeX::value(ContractType::permanent);
    // SQLite's SUM stops with an error on a total beyond 64 bits, as addMoney does.
    qint64 total = 0;
    aggregateEach(m_db, t, QStringLiteral("SUM(%1)").arg(t.salary.qualifiedName()),
                  t.isActive == true && t.contract == permanent, {},
                  [&](const sql::SqlValue* v) { total = aggregateInteger(v[0], t, t.salary.def()); });
    return total;
}

// Subjects are not filtered by year, so a subject in a class of another year adds that class too.
// For example, a member who heads A this year, teaches two subjects in A and one in B gets
// classCount 2 and subjectCount 3.
TeacherWorkload TeacherRepository::workload(const QString& academicYear, const TeacherModel& member) {
    const auto& classes = m_db.classesTable();
    const auto& subjects = m_db.subjectsTable();

    // Classes headed this year first, in the order read, then those reached through a subject.
    QStringList classIds;
    for (const auto& row :
         m_db.select(classes).where(classes.mainTeacher == member.id && classes.academicYear == academicYear).get()) {
        if (!classIds.contains(row.id)) classIds.append(row.id);
    }
    // Every subject row counts toward subjectCount, even when two subjects are in the same class.
    const auto taught = m_db.select(subjects).where(subjects.teacher == member.id).get();
    for (const auto& row : taught) {
        if (!classIds.contains(row.classId)) classIds.append(row.classId);
    }

    ClassRepository classRepository(m_db);
    TeacherWorkload load{.classCount = classIds.size(), .subjectCount = static_cast<qint64>(taught.size())};
    for (const QString& id : classIds) {
        // A deleted class still counts its enrolled pupils but has no name to show.
        if (const auto schoolClass = classRepository.getById(id)) load.classNames.append(schoolClass->name);
        load.studentCount += classRepository.countStudents(id);
    }
    // Names are sorted alphabetically, not kept in reading order; a class with no row gives no
    // name, so classNames can be shorter than classCount.
    std::sort(load.classNames.begin(), load.classNames.end());
    return load;
}

// Keyed by the teacher ids found in the class and subject rows. A member who heads no class this
// year and teaches no subject gets no entry, while an id with no staff row can still get one.
QHash<QString, TeacherWorkload> TeacherRepository::workloads(const QString& academicYear) {
    const auto& classes = m_db.classesTable();
    const auto& subjects = m_db.subjectsTable();
    const QString classTable = classes.tableName();
    const QString subjectTable = subjects.tableName();

    // Every class of every year by id (a subject may point at any), and the classes each member heads this
    // year: only the columns used, in the order of the rows (no dates converted, no full rows copied).
    QHash<QString, QString> names;
    QHash<QString, QStringList> classIds;
    m_db.customSelectEach(
        QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY rowid;")
            .arg(classes.id.qualifiedName(), classes.name.qualifiedName(), classes.academicYear.qualifiedName(),
                 classes.mainTeacher.qualifiedName(), sql::quoteIdentifier(classes.aliasedName())),
        {}, [&](const sql::SqlValue* v) {
            const QString id = sql::readText(v[0], {classTable, classes.id.def()});
            names.insert(id, sql::readText(v[1], {classTable, classes.name.def()}));
            // A class of another year, or one with no main teacher, only gives its name for the
            // lookup below.
            if (sql::isNull(v[3]) || sql::readText(v[2], {classTable, classes.academicYear.def()}) != academicYear)
                return;
            QStringList& own = classIds[sql::readText(v[3], {classTable, classes.mainTeacher.def()})];
            if (!own.contains(id)) own.append(id);
        });
    QHash<QString, qint64> subjectCounts;
    // Subjects without a teacher are left out by the statement itself and count toward nobody.
    m_db.customSelectEach(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IS NOT NULL ORDER BY rowid;")
                              .arg(subjects.teacher.qualifiedName(), subjects.classId.qualifiedName(),
                                   sql::quoteIdentifier(subjects.aliasedName())),
                          {}, [&](const sql::SqlValue* v) {
                              const QString teacher = sql::readText(v[0], {subjectTable, subjects.teacher.def()});
                              ++subjectCounts[teacher];
                              QStringList& own = classIds[teacher];
                              const QString classId = sql::readText(v[1], {subjectTable, subjects.classId.def()});
                              if (!own.contains(classId)) own.append(classId);
                          });
    // Counts pupils stored as "inscrit", of any year, for each class id.
    const QHash<QString, qint64> enrolled = StudentRepository(m_db).enrolledByClass();

    QHash<QString, TeacherWorkload> loads;
    for (auto it = classIds.cbegin(); it != classIds.cend(); ++it) {
        // value() gives 0 for a member reached only by heading a class.
        TeacherWorkload load{.classCount = it->size(), .subjectCount = subjectCounts.value(it.key())};
        for (const QString& id : *it) {
            // A deleted class still counts its enrolled pupils but has no name to show.
            if (const auto name = names.constFind(id); name != names.cend()) load.classNames.append(*name);
            load.studentCount += enrolled.value(id);
        }
        std::sort(load.classNames.begin(), load.classNames.end());
        loads.insert(it.key(), std::move(load));
    }
    return loads;
}

}  // namespace tav
