#include "platform/sql/date_time.h"

#include <QTimeZone>

#include <chrono>
#include <functional>

namespace tav::sql {

namespace {

qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The computer's time zone, read once: converting through Qt::LocalTime asks the C library for the zone
// again at every value (tzset, which looks at the zone file each time), and a list of 20,000 pupils holds
// three dates each. Invalid where the zone cannot be named; local time is then used as it is.
const QTimeZone& systemZone() {
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

}  // namespace

DateTime::DateTime(const QDateTime& dt) : m_utc(dt.timeSpec() == Qt::UTC) {
    const qint64 millis = dt.isValid() ? dt.toMSecsSinceEpoch() : 0;
    // Checked before the product, which would overflow for far years.
    if (!dt.isValid() || millis > kMaxSeconds * 1000 || millis < -kMaxSeconds * 1000) {
        m_valid = false;
        return;
    }
    m_micros = millis * 1000;
}

DateTime DateTime::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime(std::chrono::duration_cast<std::chrono::microseconds>(since).count(), false);
}

qint64 DateTime::floorMillis() const {
    return floorDiv(m_micros, 1000);
}

QDateTime DateTime::toQDateTime() const {
    if (!m_valid) return QDateTime();
    if (m_utc) return QDateTime::fromMSecsSinceEpoch(floorMillis(), Qt::UTC);
    if (systemZone().isValid()) return QDateTime::fromMSecsSinceEpoch(floorMillis(), systemZone());
    return QDateTime::fromMSecsSinceEpoch(floorMillis(), Qt::LocalTime);
}

QString DateTime::toText() const {
    if (!m_valid) return QStringLiteral("date invalide");
    const QDateTime dt = toQDateTime();
    const qint64 subSecond = m_micros - floorDiv(m_micros, 1'000'000) * 1'000'000;
    const int millis = int(subSecond / 1000);
    const int micros = int(subSecond % 1000);
    QString text = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('.') +
                   QStringLiteral("%1").arg(millis, 3, 10, QLatin1Char('0'));
    if (micros != 0) text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    if (m_utc) text += QLatin1Char('Z');
    return text;
}

std::size_t DateTime::hash() const {
    return std::hash<qint64>{}(m_micros) ^ (m_utc ? 0x9e3779b97f4a7c15ULL : 0) ^ (m_valid ? 0 : 0x2545f4914f6cdd1dULL);
}

}  // namespace tav::sql
