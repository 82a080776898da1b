#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace tav::sql {

// A point in time with microsecond resolution, either local (the computer's time zone) or UTC.
// QDateTime keeps only milliseconds and compares instants alone; rows need both the microseconds of
// the clock and the local/UTC distinction, so the SQL layer carries its own small type.
class DateTime {
public:
    DateTime() = default;
    // Implicit on purpose: conditions and partial rows take QDateTime values from the repositories.
    DateTime(const QDateTime& dt);  // NOLINT(google-explicit-constructor)

    static DateTime fromMicros(qint64 microsSinceEpoch, bool utc = false) { return DateTime(microsSinceEpoch, utc); }
    static DateTime fromSeconds(qint64 secondsSinceEpoch) { return DateTime(secondsSinceEpoch * 1'000'000, false); }
    // The current time from the system clock, local, with its microseconds.
    static DateTime now();

    qint64 micros() const { return m_micros; }
    bool isUtc() const { return m_utc; }
    // The stored form: the milliseconds since the epoch divided by 1000, the remainder dropped.
    qint64 storedSeconds() const { return (m_micros / 1000) / 1000; }
    // Whole milliseconds since the epoch, rounded down (floor), as the JSON form wants.
    qint64 floorMillis() const;

    QDateTime toQDateTime() const;
    // "2024-10-07 08:30:00.000", microseconds only when not zero, "Z" for UTC.
    QString toText() const;

    bool operator==(const DateTime& o) const { return m_micros == o.m_micros && m_utc == o.m_utc; }
    bool operator!=(const DateTime& o) const { return !(*this == o); }
    std::size_t hash() const;

private:
    DateTime(qint64 micros, bool utc) : m_micros(micros), m_utc(utc) {}

    qint64 m_micros = 0;
    bool m_utc = false;
};

}  // namespace tav::sql
