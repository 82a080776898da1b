#pragma once

#include "data/models/dashboard_stats.h"
#include "data/models/student_list_item.h"
#include "data/models/student_model.h"
#include "database/app_database.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tav {

// The pupils (students_table): lists, searches, the guardian's children and the yearly matricules.
class StudentRepository {
public:
    explicit StudentRepository(AppDatabase& db) : m_db(db) {}

    // The pupils of the year (of every year when none), of the class when one is given, whatever their
    // status; by last name, then first name.
    std::vector<StudentModel> getAll(const std::optional<QString>& academicYear,
                                     const std::optional<QString>& classId = std::nullopt);
    // The same pupils in the same order with only what their list shows and narrows by, from one statement.
    std::vector<StudentListItem> listItems(const std::optional<QString>& academicYear);
    // The pupils whose first name, last name or matricule holds the query, ignoring the case of ASCII
    // letters, within the year when one is given; in the database's order. A blank query gives getAll.
    std::vector<StudentModel> search(const QString& query, const std::optional<QString>& academicYear);
    std::optional<StudentModel> getById(const QString& id);
    // The pupils of the year (of every year when none) whose id is among `ids`, in no defined order.
    std::vector<StudentModel> getAmong(const QStringList& ids, const std::optional<QString>& academicYear);
    // The full names (first name, last name) of the pupils of getAmong, by id: only the names are read.
    QHash<QString, QString> namesAmong(const QStringList& ids, const std::optional<QString>& academicYear);
    // The `count` pupils of the year (of every year when none) enrolled last, latest enrolment first;
    // pupils enrolled at the same moment in name order.
    std::vector<StudentModel> latestEnrolled(const std::optional<QString>& academicYear, int count);
    // Counted by SQLite over the pupils of the year (of every year when none): those enrolled, the boys and
    // the girls, whatever their status; the class count is left at 0. A status or sex that names no value
    // counts as its record reads it ("inscrit", boy).
    DashboardStats headcounts(const std::optional<QString>& academicYear);
    // How many pupils getAll(academicYear) gives, counted by SQLite.
    qint64 count(const std::optional<QString>& academicYear);
    // The ids of the class's pupils of the year that getAll reads as enrolled ("inscrit", as is a status that
    // names no value), in no defined order: only the ids are read.
    std::vector<QString> enrolledIds(const QString& academicYear, const QString& classId);
    // The enrolled pupils ("inscrit") of every class, of any year, by class id; a class without any is absent.
    QHash<QString, qint64> enrolledByClass();
    // The pupils whose first or second guardian is `parentId`, of every year and status.
    std::vector<StudentModel> getByParent(const QString& parentId);
    // Inserts the pupil or overwrites every column of the row with the same id; the matricule is written as given.
    void save(const StudentModel& student);
    // "ELV-", the year's first part, "-" and one above the highest sequence number in use for it
    // (at least four digits). Nothing is reserved: save the pupil before asking for the next one.
    QString nextMatricule(const QString& academicYear);

private:
    AppDatabase& m_db;
};

}  // namespace tav
