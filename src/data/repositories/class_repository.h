#pragma once

#include "data/models/class_model.h"
#include "database/app_database.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tav {

// The classes of each academic year (classes_table) and their enrolled headcount.
class ClassRepository {
public:
    explicit ClassRepository(AppDatabase& db) : m_db(db) {}

    // The classes of the year (of every year when none), by name.
    std::vector<ClassModel> getAll(const std::optional<QString>& academicYear);
    std::optional<ClassModel> getById(const QString& id);
    // Inserts the class or overwrites every column of the row with the same id.
    void save(const ClassModel& schoolClass);
    // Deletes the class row only: pupils, subjects and slots keep its id. Refusing while pupils are
    // enrolled is the caller's check.
    void remove(const QString& id);
    // Deletes the class row and its timetable slots (of every year) together, all or nothing, so that no
    // slot is left pointing at a class that is gone. Its subjects stay. Refusing while pupils are
    // enrolled is the caller's check.
    void removeWithTimetable(const QString& id);
    // The pupils of the class whose status is "inscrit", of any academic year.
    qint64 countStudents(const QString& classId);
    // The number of classes of the year (of every year when none), counted by SQLite.
    qint64 count(const std::optional<QString>& academicYear);
    // The names of the classes of the year (of every year when none) among `ids`, by id; an id of no such
    // class is left out.
    QHash<QString, QString> namesAmong(const QStringList& ids, const std::optional<QString>& academicYear);

private:
    AppDatabase& m_db;
};

}  // namespace tav
