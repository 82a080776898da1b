/*
 * Turns a slot's minutes after midnight into French hour labels, and its weekday number into a day
 * name from a six-day table running Monday to Saturday.
 */
#include "data/models/timetable_model.h"

#include <array>

namespace tav {

namespace {

constexpr std::array<const char*, 6> kDayNames{"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};

QString twoDigits(qint64 number) {
    return QString::number(number).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

QString TimetableSlot::formatMinutes(qint64 minutes) {
    const qint64 hours = minutes / 60;
    // Keeps the minutes part in 0..59 even for negative input, while the hours come from
    // truncating division. For example, 510 gives "08h30" and 480 gives "08h".
    const qint64 rest = ((minutes % 60) + 60) % 60;
    QString text = twoDigits(hours) + QLatin1Char('h');
    if (rest != 0) text += twoDigits(rest);
    return text;
}

QString TimetableSlot::startLabel() const {
    return formatMinutes(startMinutes);
}

QString TimetableSlot::endLabel() const {
    return formatMinutes(endMinutes);
}

QString TimetableSlot::timeRange() const {
    return startLabel() + QString::fromUtf8(" — ") + endLabel();
}

QString TimetableSlot::dayName() const {
    // Weekdays outside 1..6 give an empty name, so the table is never indexed out of range.
    if (weekday < 1 || weekday > static_cast<qint64>(kDayNames.size())) return {};
    return QString::fromUtf8(kDayNames[static_cast<std::size_t>(weekday - 1)]);
}

}  // namespace tav
