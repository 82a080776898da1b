/*
 * Gives the single screen letter of an attendance status, taken from a fixed four-letter table by
 * the status's index.
 */
#include "data/models/attendance_model.h"

namespace tav {

QString AttendanceStatusX::letter(AttendanceStatus status) {
    static constexpr std::array<char, 4> kLetters{'P', 'A', 'R', 'E'};
    return QString(QLatin1Char(kLetters[static_cast<std::size_t>(index(status))]));
}

}  // namespace tav
