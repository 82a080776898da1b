#pragma once

#include "data/models/timetable_model.h"
#include "database/app_database.h"

#include <QHash>
#include <QString>

#include <vector>

namespace tav {

// The weekly lesson slots of each class (timetable_table) and the clash check of a slot.
class TimetableRepository {
public:
    explicit TimetableRepository(AppDatabase& db) : m_db(db) {}

    // The class's slots of the year, by weekday then start.
    std::vector<TimetableSlot> ofClass(const QString& academicYear, const QString& classId);
    // The staff member's slots of the year, by weekday then start.
    std::vector<TimetableSlot> ofTeacher(const QString& academicYear, const QString& teacherId);
    // Every slot of the year, in the store's order.
    std::vector<TimetableSlot> all(const QString& academicYear);

    void save(const TimetableSlot& slot);
    // Deletes the slot with that id; an unknown id changes nothing.
    void remove(const QString& id);
    // Deletes the class's slots of the year; other years stay.
    void clearClass(const QString& academicYear, const QString& classId);
    // Replaces the target's week of the year by copies of the source's (new ids, no subject), all or
    // nothing; returns the number of slots copied. The source may be the target itself.
    int copyTo(const QString& academicYear, const QString& sourceClassId, const QString& targetClassId);

    // The clashes of `slot` with the other slots of the year: its class busy, its teacher busy in another
    // class, its room used by another class. `classNames` maps class ids to the names the messages show.
    std::vector<TimetableConflict> findConflicts(const QString& academicYear, const QHash<QString, QString>& classNames,
                                                 const TimetableSlot& slot);

private:
    AppDatabase& m_db;
};

}  // namespace tav
