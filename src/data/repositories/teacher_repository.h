#pragma once

#include "data/models/teacher_model.h"
#include "database/app_database.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tav {

// Staff members of every role (teachers_table): kept for good, deactivated rather than deleted.
// Also computes the monthly payroll and a teacher's load of classes, subjects and pupils.
class TeacherRepository {
public:
    explicit TeacherRepository(AppDatabase& db) : m_db(db) {}

    // The active staff, by last name.
    std::vector<TeacherModel> getAll();
    // Active or not.
    std::optional<TeacherModel> getById(const QString& id);
    // The staff member linked to the user account, active or not; two linked rows make it throw.
    std::optional<TeacherModel> byUserId(const QString& userId);
    // The accounts linked to a staff member, active or not: {user id, staff id}, one pair per linked row.
    std::vector<std::pair<QString, QString>> accountLinks();
    // Inserts the staff member or overwrites every column of the row with the same id.
    void save(const TeacherModel& member);
    // Clears the active flag and nothing else (the update time stays).
    void deactivate(const QString& id);
    // Sum of the salaries of the active staff on a permanent contract, in FCFA.
    qint64 monthlyPayroll();
    // The classes the member heads in the year plus those of the subjects they teach (of any year),
    // with their enrolled pupils.
    TeacherWorkload workload(const QString& academicYear, const TeacherModel& member);
    // The load of every staff member of the year, by staff id, from one read of the classes, one of the
    // subjects and one count of the enrolled pupils by class: each entry equals workload(academicYear,
    // member). A member without class or subject is absent.
    QHash<QString, TeacherWorkload> workloads(const QString& academicYear);

private:
    AppDatabase& m_db;
};

}  // namespace tav
