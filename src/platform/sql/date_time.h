#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace tav::sql {

// A point in time with microsecond resolution, either local (the computer's time zone) or UTC.
// QDateTime keeps only milliseconds and compares instants alone; rows need both the microseconds of
// the clock and the local/UTC distinction, so the SQL layer carries its own small type.
//
// A QDateTime that is invalid, or that lies further than a stored date can hold and be read back, makes an
// invalid DateTime: writing it, or comparing a column with it, is refused (ValueError) rather than stored as
// 1970-01-01 or as a number no select can read.
class DateTime {
public:
    // 100,000,000 days either side of the epoch, in seconds: the range a stored date can hold.
    static constexpr qint64 kMaxSeconds = 8'640'000'000'000LL;

    DateTime() = default;
    // Implicit on purpose: conditions and partial rows take QDateTime values from the repositories.
    DateTime(const QDateTime& dt);  // NOLINT(google-explicit-constructor)

    static DateTime fromMicros(qint64 microsSinceEpoch, bool utc = false) { return DateTime(microsSinceEpoch, utc); }
    // Invalid beyond kMaxSeconds either way.
    static DateTime fromSeconds(qint64 secondsSinceEpoch) {
        if (secondsSinceEpoch > kMaxSeconds || secondsSinceEpoch < -kMaxSeconds) return DateTime(QDateTime());
        return DateTime(secondsSinceEpoch * 1'000'000, false);
    }
    // The current time from the system clock, local, with its microseconds.
    static DateTime now();

    bool isValid() const { return m_valid; }
    qint64 micros() const { return m_micros; }
    bool isUtc() const { return m_utc; }
    // The stored form: the milliseconds since the epoch divided by 1000, the remainder dropped.
    qint64 storedSeconds() const { return (m_micros / 1000) / 1000; }
    // Whole milliseconds since the epoch, rounded down (floor), as the JSON form wants.
    qint64 floorMillis() const;

    QDateTime toQDateTime() const;
    // "2024-10-07 08:30:00.000", microseconds only when not zero, "Z" for UTC; "date invalide" when invalid.
    QString toText() const;

    bool operator==(const DateTime& o) const {
        return m_micros == o.m_micros && m_utc == o.m_utc && m_valid == o.m_valid;
    }
    bool operator!=(const DateTime& o) const { return !(*this == o); }
    std::size_t hash() const;

private:
    DateTime(qint64 micros, bool utc) : m_micros(micros), m_utc(utc) {}

    qint64 m_micros = 0;
    bool m_utc = false;
    bool m_valid = true;
};

}  // namespace tav::sql
