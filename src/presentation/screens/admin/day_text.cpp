#include "presentation/screens/admin/day_text.h"

namespace tav {

QString dayText(const QDateTime& when, const QDate& today) {
    // Calendar days, not periods of 24 hours: 23:59 yesterday is "hier" at 00:01 today.
    const QDate day = when.toLocalTime().date();
    const qint64 days = day.daysTo(today);
    if (days == 0) return QStringLiteral("aujourd'hui");
    if (days == 1) return QStringLiteral("hier");
    if (days >= 2 && days <= 6) return QStringLiteral("il y a ") + QString::number(days) + QStringLiteral(" jours");
    return day.toString(QStringLiteral("dd/MM"));
}

}  // namespace tav
