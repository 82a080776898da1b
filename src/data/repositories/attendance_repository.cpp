/*
 * Stores and reads daily roll-call records, turning table rows into AttendanceModel and back.
 * Every date is written as the local midnight that dayOf gives, and lookups by day go through
 * dayOf too, so any moment of a day matches that day's rows. Whole-record reads come back latest
 * day first. Counts and the day's absences are read through aggregateEach, so SQLite returns only
 * the few columns they need. saveAll checks every record before it writes any of them.
 */
#include "data/repositories/attendance_repository.h"

#include "data/repositories/aggregate_select.h"
#include "data/repositories/row_conversions.h"
#include "platform/error/error.h"

#include <algorithm>
#include <iterator>

namespace tav {

namespace {

AttendanceModel toModel(const AttendanceTableData& row) {
    return AttendanceModel{
        .id = row.id,
        .studentId = row.studentId,
        .classId = row.classId,
        .date = toDateTime(row.date),
        .status = AttendanceStatusX::fromValue(row.status),
        .lateMinutes = row.lateMinutes,
        .reason = row.reason,
        .academicYear = row.academicYear,
        .recordedBy = row.recordedBy,
        .createdAt = toDateTime(row.createdAt),
    };
}

std::vector<AttendanceModel> toModels(const std::vector<AttendanceTableData>& rows) {
    return mapRows(rows, toModel);
}

// The date passes through dayOf here, so a record saved at 14:35 is stored at that day's local
// midnight and ofDay finds it with any time of that day.
AttendanceTableCompanion toCompanion(const AttendanceModel& a) {
    return AttendanceTableCompanion{
        .id = a.id,
        .studentId = a.studentId,
        .classId = a.classId,
        .date = sql::DateTime(AttendanceRepository::dayOf(a.date)),
        .status = AttendanceStatusX::value(a.status),
        .lateMinutes = a.lateMinutes,
        .reason = a.reason,
        .academicYear = a.academicYear,
        .recordedBy = a.recordedBy,
        .createdAt = sql::DateTime(a.createdAt),
    };
}

}  // namespace

// The conversion to local time comes first: a moment of 23:30 UTC on the 4th, in a zone one hour
// ahead of UTC, is 00:30 on the local 5th and gives the 5th's midnight.
QDateTime AttendanceRepository::dayOf(const QDateTime& moment) {
    return moment.toLocalTime().date().startOfDay(Qt::LocalTime);
}

std::vector<AttendanceModel> AttendanceRepository::ofStudent(const QString& academicYear, const QString& studentId) {
    const auto& t = m_db.attendanceTable();
    return toModels(m_db.select(t)
                        .where(t.studentId == studentId && t.academicYear == academicYear)
                        .orderBy({t.date.desc()})
                        .get());
}

std::vector<AttendanceModel> AttendanceRepository::ofStudents(const QString& academicYear,
                                                              const QStringList& studentIds) {
    // An empty list gives an empty vector without running a query.
    if (studentIds.isEmpty()) return {};
    const auto& t = m_db.attendanceTable();
    std::vector<AttendanceModel> read =
        toModels(m_db.select(t)
                     .where(t.studentId.isIn(std::vector<QString>(studentIds.cbegin(), studentIds.cend())) &&
                            t.academicYear == academicYear)
                     .orderBy({t.date.desc()})
                     .get());
    // Each pupil's records keep their order; the pupils come in the order asked.
    QHash<QString, std::vector<AttendanceModel>> byPupil;
    // The read is already latest day first, and push_back keeps that order inside each pupil's
    // bucket; the records are moved out of `read`, which is not used afterwards.
    for (AttendanceModel& record : read) byPupil[record.studentId].push_back(std::move(record));
    std::vector<AttendanceModel> records;
    records.reserve(read.size());
    // Walking studentIds rather than the hash gives the asked order, and an id without records has
    // no bucket and is skipped. Example: ids [b, a, b] give b's records, then a's, each once.
    for (const QString& id : studentIds) {
        const auto own = byPupil.find(id);
        if (own == byPupil.end()) continue;
        std::move(own->begin(), own->end(), std::back_inserter(records));
        byPupil.erase(own);  // a pupil asked twice is given once
    }
    return records;
}

std::vector<AttendanceModel> AttendanceRepository::ofYear(const QString& academicYear) {
    const auto& t = m_db.attendanceTable();
    return toModels(m_db.select(t).where(t.academicYear == academicYear).orderBy({t.date.desc()}).get());
}

AttendanceSummary AttendanceRepository::summaryOf(const QString& academicYear, const QString& studentId) {
    AttendanceSummary summary;
    // Every record of the pupil is read into memory and counted here; absencesOf gets the same
    // figure from SQLite for many pupils at once.
    for (const auto& record : ofStudent(academicYear, studentId)) {
        if (record.status == AttendanceStatus::absent) ++summary.absences;
    }
    return summary;
}

QHash<QString, qint64> AttendanceRepository::absencesOf(const QString& academicYear, const QStringList& studentIds) {
    QHash<QString, qint64> absences;
    // An empty list gives an empty hash without running a query.
    if (studentIds.isEmpty()) return absences;
    const auto& t = m_db.attendanceTable();
    // A status is read exactly, and anything unknown reads as present: only "absent" itself counts.
    aggregateEach(m_db, t, t.studentId.qualifiedName() + QStringLiteral(", COUNT(*)"),
                  t.studentId.isIn(std::vector<QString>(studentIds.cbegin(), studentIds.cend())) &&
                      t.academicYear == academicYear && t.status == AttendanceStatusX::value(AttendanceStatus::absent),
                  QStringLiteral("GROUP BY ") + t.studentId.qualifiedName(), [&](const sql::SqlValue* v) {
                      // v[0] is the pupil id and v[1] the group's count. SQLite forms a group only
                      // for a pupil with at least one absence, so the others get no entry.
                      absences.insert(sql::readText(v[0], {t.tableName(), t.studentId.def()}),
                                      aggregateInteger(v[1], t, t.id.def()));
                  });
    return absences;
}

std::vector<AttendanceModel> AttendanceRepository::ofDay(const QString& classId, const QDateTime& day) {
    const auto& t = m_db.attendanceTable();
    // No order is requested, and there is no academic-year condition, so a class's rows of any
    // year on that date are returned.
    return toModels(m_db.select(t).where(t.classId == classId && t.date == dayOf(day)).get());
}

std::vector<AttendanceModel> AttendanceRepository::absentsOfDay(const QString& academicYear, const QDateTime& day) {
    const auto& t = m_db.attendanceTable();
    // Here the two statuses are bound as values, unlike absencesOfDay, which writes them into the
    // SQL text.
    const std::vector<QString> away{AttendanceStatusX::value(AttendanceStatus::absent),
                                    AttendanceStatusX::value(AttendanceStatus::excuse)};
    return toModels(
        m_db.select(t).where(t.date == dayOf(day) && t.academicYear == academicYear && t.status.isIn(away)).get());
}

std::vector<DayAbsence> AttendanceRepository::absencesOfDay(const QString& academicYear, const QDateTime& day) {
    const auto& t = m_db.attendanceTable();
    // The two statuses written out as in the index's own condition: SQLite reads a partial index only for a
    // statement that names its condition, not for values bound later.
    const QString away = QStringLiteral("%1 IN ('%2', '%3')")
                             .arg(t.status.qualifiedName(), AttendanceStatusX::value(AttendanceStatus::absent),
                                  AttendanceStatusX::value(AttendanceStatus::excuse));
    // The date and the year are always present, so this WHERE is never empty and the tail that
    // starts with AND extends it with the status condition.
    const sql::Expr where = t.date == dayOf(day) && t.academicYear == academicYear;
    struct Line {
        qint64 order;
        DayAbsence absence;
    };
    std::vector<Line> lines;
    // rowid is read only as the sort key for "in the order recorded".
    aggregateEach(m_db, t,
                  QStringLiteral("rowid, %1, %2, %3")
                      .arg(t.id.qualifiedName(), t.studentId.qualifiedName(), t.status.qualifiedName()),
                  where, QStringLiteral("AND ") + away, [&](const sql::SqlValue* v) {
                      const sql::ReadContext status{t.tableName(), t.status.def()};
                      // Only the two statuses pass the filter; any text other than the excuse
                      // value reads as absent.
                      lines.push_back(
                          {sql::readInteger(v[0], {t.tableName(), t.id.def()}),
                           {.id = sql::readText(v[1], {t.tableName(), t.id.def()}),
                            .studentId = sql::readText(v[2], {t.tableName(), t.studentId.def()}),
                            .status = sql::readText(v[3], status) == AttendanceStatusX::value(AttendanceStatus::excuse)
                                          ? AttendanceStatus::excuse
                                          : AttendanceStatus::absent}});
                  });
    // The order of absentsOfDay, which walks the (day, status) index: by status, then as recorded.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        // Example: rows (rowid 7, excuse), (3, absent), (5, absent) sort to 3, 5, 7, absent rows
        // first and then by rowid.
        if (a.absence.status != b.absence.status) return a.absence.status == AttendanceStatus::absent;
        return a.order < b.order;
    });
    std::vector<DayAbsence> absences;
    absences.reserve(lines.size());
    for (Line& line : lines) absences.push_back(std::move(line.absence));
    return absences;
}

void AttendanceRepository::saveAll(const std::vector<AttendanceModel>& records) {
    // An empty roll call returns before any write.
    if (records.empty()) return;
    std::vector<AttendanceTableCompanion> rows;
    rows.reserve(records.size());
    // The loop checks every record before the single write below, so one invalid date leaves the
    // table untouched.
    for (const auto& record : records) {
        // Without a valid day the row would land on 1 January 1970 and never be found again.
        if (!record.date.isValid())
            throw Error(QStringLiteral("L'appel ne peut pas être enregistré : la date du jour est invalide."));
        rows.push_back(toCompanion(record));
    }
    m_db.insertAllOrReplace(m_db.attendanceTable(), rows);
}

}  // namespace tav
