/*
 * Reads and writes the weekly lesson slots of timetable_table through AppDatabase, turning each
 * row into a TimetableSlot with toModel and each slot back into a full row with toCompanion. Every
 * query filters by academic year, and the class and teacher reads sort by weekday and then start
 * minute. copyTo reads the source week with ofClass first, then clears the target and saves fresh
 * copies inside a single transaction. findConflicts loads every slot of the year and checks each
 * one that overlaps the given slot for a clash of class, teacher or room.
 */
#include "data/repositories/timetable_repository.h"

#include "data/repositories/identifiers.h"
#include "data/repositories/row_conversions.h"

namespace tav {

namespace {

// Copies each column as it is; only createdAt goes through toDateTime to become a QDateTime.
TimetableSlot toModel(const TimetableTableData& row) {
    return TimetableSlot{
        .id = row.id,
        .classId = row.classId,
        .subjectId = row.subjectId,
        .teacherId = row.teacherId,
        .weekday = row.weekday,
        .startMinutes = row.startMinutes,
        .endMinutes = row.endMinutes,
        .room = row.room,
        .label = row.label,
        .academicYear = row.academicYear,
        .createdAt = toDateTime(row.createdAt),
    };
}

std::vector<TimetableSlot> toModels(const std::vector<TimetableTableData>& rows) {
    return mapRows(rows, toModel);
}

// Every column is filled, id and createdAt included, so save writes the whole row from the slot
// and leaves none of the stored values in place.
TimetableTableCompanion toCompanion(const TimetableSlot& s) {
    return TimetableTableCompanion{
        .id = s.id,
        .classId = s.classId,
        .subjectId = s.subjectId,
        .teacherId = s.teacherId,
        .weekday = s.weekday,
        .startMinutes = s.startMinutes,
        .endMinutes = s.endMinutes,
        .room = s.room,
        .label = s.label,
        .academicYear = s.academicYear,
        .createdAt = sql::DateTime(s.createdAt),
    };
}

// An absent room and a room of only spaces both give an empty string, which findConflicts takes as
// "no room", so such slots never clash on a room; "  B12 " gives "B12".
QString trimmedOrEmpty(const std::optional<QString>& text) {
    return text ? text->trimmed() : QString();
}

}  // namespace

// copyTo reads the source week through this, so its copies follow the same weekday-then-start
// order.
std::vector<TimetableSlot> TimetableRepository::ofClass(const QString& academicYear, const QString& classId) {
    const auto& t = m_db.timetableTable();
    return toModels(m_db.select(t)
                        .where(t.classId == classId && t.academicYear == academicYear)
                        .orderBy({t.weekday.asc(), t.startMinutes.asc()})
                        .get());
}

std::vector<TimetableSlot> TimetableRepository::ofTeacher(const QString& academicYear, const QString& teacherId) {
    const auto& t = m_db.timetableTable();
    return toModels(m_db.select(t)
                        .where(t.teacherId == teacherId && t.academicYear == academicYear)
                        .orderBy({t.weekday.asc(), t.startMinutes.asc()})
                        .get());
}

// No ordering is asked for; findConflicts walks these slots and does not depend on their order.
std::vector<TimetableSlot> TimetableRepository::all(const QString& academicYear) {
    const auto& t = m_db.timetableTable();
    return toModels(m_db.select(t).where(t.academicYear == academicYear).get());
}

void TimetableRepository::save(const TimetableSlot& slot) {
    m_db.insertOrUpdate(m_db.timetableTable(), toCompanion(slot));
}

// Matches on id alone, whatever the year or class.
void TimetableRepository::remove(const QString& id) {
    const auto& t = m_db.timetableTable();
    m_db.deleteWhere(t, t.id == id);
}

// Also runs inside copyTo's transaction, so there it is undone together with the copies if a save
// fails.
void TimetableRepository::clearClass(const QString& academicYear, const QString& classId) {
    const auto& t = m_db.timetableTable();
    m_db.deleteWhere(t, t.classId == classId && t.academicYear == academicYear);
}

int TimetableRepository::copyTo(const QString& academicYear, const QString& sourceClassId,
                                const QString& targetClassId) {
    // Read before clearing, so that copying a class onto itself still has its slots to copy.
    const std::vector<TimetableSlot> source = ofClass(academicYear, sourceClassId);
    // One time stamp serves every copy: it gives all of them the same createdAt and one id prefix,
    // and the index makes each id distinct, e.g. micros 5 gives "edt_5_0", "edt_5_1", and so on.
    const qint64 micros = identifierMicros();
    const QDateTime createdAt = sql::DateTime::fromMicros(micros).toQDateTime();
    const QString prefix = QStringLiteral("edt_") + QString::number(micros) + QLatin1Char('_');
    // One transaction: a failure part-way leaves the target's week as it was, never emptied or half-filled.
    m_db.transaction([&] {
        clearClass(academicYear, targetClassId);
        for (std::size_t i = 0; i < source.size(); ++i) {
            const TimetableSlot& from = source[i];
            // The subject is dropped, while teacher, day, hours, room and label are kept; the year
            // is the one the source was read under, so it matches the source slots.
            save(TimetableSlot{.id = prefix + QString::number(i),
                               .classId = targetClassId,
                               .subjectId = std::nullopt,
                               .teacherId = from.teacherId,
                               .weekday = from.weekday,
                               .startMinutes = from.startMinutes,
                               .endMinutes = from.endMinutes,
                               .room = from.room,
                               .label = from.label,
                               .academicYear = academicYear,
                               .createdAt = createdAt});
        }
    });
    // The number of slots read, which is the number saved, since a failed save throws out of the
    // transaction before this line.
    return static_cast<int>(source.size());
}

std::vector<TimetableConflict> TimetableRepository::findConflicts(const QString& academicYear,
                                                                  const QHash<QString, QString>& classNames,
                                                                  const TimetableSlot& slot) {
    // A slot with no teacher gives an empty id here, and the check below then skips the teacher
    // clash.
    const QString teacher = slot.teacherId.value_or(QString());
    const QString room = trimmedOrEmpty(slot.room);
    std::vector<TimetableConflict> conflicts;
    for (const TimetableSlot& other : all(academicYear)) {
        if (other.id == slot.id) continue;  // an edited slot against its stored self
        // Only slots on the same weekday can clash. The test below then needs each slot to start
        // before the other ends, e.g. 480–600 and 570–660 clash because 480 < 660 and 570 < 600.
        if (other.weekday != slot.weekday) continue;
        // Strict: a lesson ending at 10h and one starting at 10h do not clash.
        if (!(slot.startMinutes < other.endMinutes && other.startMinutes < slot.endMinutes)) continue;

        // A class id missing from classNames shows a generic wording in the message instead of a
        // name.
        const QString name = classNames.value(other.classId, QStringLiteral("une autre classe"));
        const QString hours = other.startLabel() + QStringLiteral(" à ") + other.endLabel();
        // A clash within the same class is reported once as "classe", and the continue keeps its
        // teacher and room from being reported again.
        if (other.classId == slot.classId) {
            conflicts.push_back({QStringLiteral("classe"), QStringLiteral("La classe a déjà cours de ") + hours});
            continue;
        }
        // other.teacherId is optional, so it equals the teacher only when it is set to the same
        // id.
        if (!teacher.isEmpty() && other.teacherId == teacher) {
            conflicts.push_back({QStringLiteral("enseignant"),
                                 QStringLiteral("Cet enseignant est en ") + name + QStringLiteral(" de ") + hours});
        }
        // Both rooms are trimmed and compared without case, so "b12 " matches "B12". The message
        // shows the slot's room as typed, and it is set whenever room is non-empty.
        if (!room.isEmpty() && trimmedOrEmpty(other.room).compare(room, Qt::CaseInsensitive) == 0) {
            conflicts.push_back({QStringLiteral("salle"), QStringLiteral("La salle ") + *slot.room +
                                                              QStringLiteral(" est occupée par ") + name +
                                                              QStringLiteral(" de ") + hours});
        }
    }
    // Conflicts follow the order of all(); one overlapping slot of another class can give both a
    // teacher entry and a room entry.
    return conflicts;
}

}  // namespace tav
