/*
 * Derives "start-end" year labels from a date, with the start year switching in August. Both
 * functions share startYear.
 */
#include "presentation/screens/setup/academic_years.h"

namespace tav {

namespace {

int startYear(const QDate& today) {
    return today.month() >= 8 ? today.year() : today.year() - 1;
}

QString label(int start) {
    return QStringLiteral("%1-%2").arg(start).arg(start + 1);
}

}  // namespace

QString defaultAcademicYear(const QDate& today) {
    return label(startYear(today));
}

QStringList offeredAcademicYears(const QDate& today) {
    const int start = startYear(today);
    QStringList years;
    // On 10 March 2026 the start is 2025, so the list runs from "2024-2025" to "2029-2030".
    for (int i = 0; i < 6; ++i) years.append(label(start - 1 + i));
    return years;
}

}  // namespace tav
