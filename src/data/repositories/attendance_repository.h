#pragma once

#include "data/models/attendance_model.h"
#include "database/app_database.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace tav {

// Daily roll calls (attendance_table). Every record's date is kept as the local midnight of its day,
// so any time of a day finds that day's records.
class AttendanceRepository {
public:
    explicit AttendanceRepository(AppDatabase& db) : m_db(db) {}

    // The pupil's records of the year, whatever the class, latest day first.
    std::vector<AttendanceModel> ofStudent(const QString& academicYear, const QString& studentId);
    // The records of the year of each pupil among `studentIds`, read in one statement: by pupil in the
    // order of `studentIds`, each pupil's latest day first (what ofStudent gives for each, one after another).
    std::vector<AttendanceModel> ofStudents(const QString& academicYear, const QStringList& studentIds);
    // Every record of the year, latest day first: one read where many pupils' records are needed.
    std::vector<AttendanceModel> ofYear(const QString& academicYear);
    // The pupil's absences of the year; late and excused days do not count.
    AttendanceSummary summaryOf(const QString& academicYear, const QString& studentId);
    // The absences of the year of each pupil among `studentIds`, counted by SQLite in one read (the figure of
    // summaryOf); a pupil without any is absent from the result.
    QHash<QString, qint64> absencesOf(const QString& academicYear, const QStringList& studentIds);
    // The class's roll call of the day of `day`, of any academic year.
    std::vector<AttendanceModel> ofDay(const QString& classId, const QDateTime& day);
    // The year's "absent" and "excuse" records of the day of `day`, across the school.
    std::vector<AttendanceModel> absentsOfDay(const QString& academicYear, const QDateTime& day);
    // The same absences, only whose and which, in the same order (absent before excused, each in the order
    // recorded): read from the index of absences alone, not from the day's roll-call lines.
    std::vector<DayAbsence> absencesOfDay(const QString& academicYear, const QDateTime& day);
    // Writes a whole roll call: one transaction, every record replaced by id, all or nothing.
    void saveAll(const std::vector<AttendanceModel>& records);

    // The local midnight of the day of `moment` (taken in local time).
    static QDateTime dayOf(const QDateTime& moment);

private:
    AppDatabase& m_db;
};

}  // namespace tav
