/*
 * Maps a point's calendar month to its short French name.
 */
#include "data/models/month_point.h"

#include <array>

namespace tav {

QString MonthPoint::label() const {
    // Built once; index 0 is January.
    static const std::array<QString, 12> names{QStringLiteral("jan"),  QStringLiteral("fév"), QStringLiteral("mar"),
                                               QStringLiteral("avr"),  QStringLiteral("mai"), QStringLiteral("juin"),
                                               QStringLiteral("juil"), QStringLiteral("aoû"), QStringLiteral("sep"),
                                               QStringLiteral("oct"),  QStringLiteral("nov"), QStringLiteral("déc")};
    const int m = month.date().month();
    // An invalid QDateTime yields month 0, so the label is empty rather than an out-of-range read.
    return m >= 1 && m <= 12 ? names[std::size_t(m - 1)] : QString();
}

}  // namespace tav
