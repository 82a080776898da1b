/*
 * Builds identifiers from system-clock microseconds, each strictly greater than the previous one
 * returned in this run.
 */
#include "data/repositories/identifiers.h"

#include <chrono>

namespace tav {

qint64 identifierMicros() {
    static qint64 last = 0;  // everything runs on the UI thread
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    qint64 now = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    // A clock that stalls or steps back still gives last + 1: with last 999 and a reading of 998,
    // the result is 1000.
    if (now <= last) now = last + 1;
    last = now;
    return now;
}

QString newId(QStringView prefix) {
    return prefix.toString() + QString::number(identifierMicros());
}

}  // namespace tav
