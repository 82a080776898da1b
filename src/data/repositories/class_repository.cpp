/*
 * Reads and writes the school's classes, turning table rows into ClassModel and back. Counting
 * classes, counting enrolled pupils and fetching id-to-name pairs go through aggregateEach, so
 * SQLite returns one figure or two columns instead of full rows. removeWithTimetable deletes the
 * class's timetable slots and then the class itself inside one transaction.
 */
#include "data/repositories/class_repository.h"

#include "data/models/student_model.h"
#include "data/repositories/aggregate_select.h"
#include "data/repositories/row_conversions.h"

namespace tav {

namespace {

ClassModel toModel(const ClassesTableData& row) {
    return ClassModel{
        .id = row.id,
        .name = row.name,
        .level = row.level,
        .cycle = SchoolCycleX::fromValue(row.cycle),
        .academicYear = row.academicYear,
        .maxStudents = row.maxStudents,
        .registrationFee = row.registrationFee,
        .monthlyFee = row.monthlyFee,
        .mainTeacher = row.mainTeacher,
        .room = row.room,
        .isActive = row.isActive,
        .createdAt = toDateTime(row.createdAt),
    };
}

// updatedAt is stamped with the current time on every save, while createdAt is taken from the
// model, so saving an unchanged class still moves updatedAt.
ClassesTableCompanion toCompanion(const ClassModel& c) {
    return ClassesTableCompanion{
        .id = c.id,
        .name = c.name,
        .level = c.level,
        .cycle = SchoolCycleX::value(c.cycle),
        .academicYear = c.academicYear,
        .maxStudents = c.maxStudents,
        .registrationFee = c.registrationFee,
        .monthlyFee = c.monthlyFee,
        .mainTeacher = c.mainTeacher,
        .room = c.room,
        .isActive = c.isActive,
        .createdAt = sql::DateTime(c.createdAt),
        .updatedAt = nowStamp(),
    };
}

}  // namespace

std::vector<ClassModel> ClassRepository::getAll(const std::optional<QString>& academicYear) {
    const auto& t = m_db.classesTable();
    auto select = m_db.select(t);
    // Without a year no condition is added, and the classes of every year come back.
    if (academicYear) select.where(t.academicYear == *academicYear);
    std::vector<ClassModel> classes;
    for (const auto& row : select.orderBy({t.name.asc()}).get()) classes.push_back(toModel(row));
    return classes;
}

qint64 ClassRepository::count(const std::optional<QString>& academicYear) {
    const auto& t = m_db.classesTable();
    sql::Expr where;
    // A default Expr is empty, so with no year aggregateEach writes no WHERE and counts the whole
    // table. COUNT(*) always gives one row, so `count` is always set.
    if (academicYear) where = t.academicYear == *academicYear;
    qint64 count = 0;
    aggregateEach(m_db, t, QStringLiteral("COUNT(*)"), where, {},
                  [&](const sql::SqlValue* v) { count = aggregateInteger(v[0], t, t.id.def()); });
    return count;
}

QHash<QString, QString> ClassRepository::namesAmong(const QStringList& ids,
                                                    const std::optional<QString>& academicYear) {
    QHash<QString, QString> names;
    // No ids gives an empty hash without running a query.
    if (ids.isEmpty()) return names;
    const auto& t = m_db.classesTable();
    sql::Expr where = t.id.isIn(std::vector<QString>(ids.cbegin(), ids.cend()));
    if (academicYear) where = where && t.academicYear == *academicYear;
    // Only ids that match a row (of that year, when a year is given) get an entry, and an id
    // listed twice gives a single entry.
    aggregateEach(m_db, t, QStringLiteral("%1, %2").arg(t.id.qualifiedName(), t.name.qualifiedName()), where, {},
                  [&](const sql::SqlValue* v) {
                      names.insert(sql::readText(v[0], {t.tableName(), t.id.def()}),
                                   sql::readText(v[1], {t.tableName(), t.name.def()}));
                  });
    return names;
}

std::optional<ClassModel> ClassRepository::getById(const QString& id) {
    const auto& t = m_db.classesTable();
    // An unknown id gives nothing.
    const auto row = m_db.select(t).where(t.id == id).getSingleOrNull();
    if (!row) return std::nullopt;
    return toModel(*row);
}

void ClassRepository::save(const ClassModel& schoolClass) {
    m_db.insertOrUpdate(m_db.classesTable(), toCompanion(schoolClass));
}

void ClassRepository::remove(const QString& id) {
    const auto& t = m_db.classesTable();
    m_db.deleteWhere(t, t.id == id);
}

void ClassRepository::removeWithTimetable(const QString& id) {
    const auto& lessons = m_db.timetableTable();
    // The slots are deleted first and the class after, in one transaction, so a failure in either
    // step rolls both back.
    m_db.transaction([&] {
        m_db.deleteWhere(lessons, lessons.classId == id);
        remove(id);
    });
}

qint64 ClassRepository::countStudents(const QString& classId) {
    const auto& t = m_db.studentsTable();
    // Only the status "inscrit" counts, and there is no year condition.
    const QString enrolled = StudentStatusX::value(StudentStatus::inscrit);
    // Counted by SQLite: a class's card or a teacher's load reads one figure, not the class's rows.
    qint64 count = 0;
    aggregateEach(m_db, t, QStringLiteral("COUNT(*)"), t.classId == classId && t.status == enrolled, {},
                  [&](const sql::SqlValue* v) { count = aggregateInteger(v[0], t, t.id.def()); });
    return count;
}

}  // namespace tav
