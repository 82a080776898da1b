#include "presentation/screens/portal/last_publication.h"

#include <QSettings>

namespace tav {

const QString LastPublication::kKey = QStringLiteral("derniere_publication");

std::optional<QDateTime> LastPublication::read() {
    const QString text = QSettings().value(kKey).toString();
    const QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (text.isEmpty() || !when.isValid()) return std::nullopt;
    return when;
}

void LastPublication::write(const QDateTime& when) {
    QSettings settings;
    settings.setValue(kKey, when.toString(Qt::ISODate));
    settings.sync();
}

QString LastPublication::quand(const QDateTime& last, const QDateTime& now) {
    // A date a little ahead of the clock (the clock put back) reads as today.
    const qint64 days = qMax<qint64>(0, last.secsTo(now) / (24 * 3600));
    if (days == 0) return QStringLiteral("aujourd'hui");
    if (days == 1) return QStringLiteral("hier");
    if (days < 30) return QStringLiteral("il y a %1 jours").arg(days);
    return last.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace tav
