#include "presentation/screens/portal/last_publication.h"

#include "platform/files/user_folders.h"

#include <QDir>
#include <QSettings>

#include <memory>

namespace tav {

namespace {

// The user's preferences. On Windows, a file of their own in the roaming application-data folder, in the
// folders named after the company and the product of the host's version block (Qt would keep them in the
// registry); elsewhere, Qt's own place for them under the same names.
std::unique_ptr<QSettings> preferences() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(
        QDir(files::applicationDataFolder()).filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat);
#else
    return std::make_unique<QSettings>();
#endif
}

}  // namespace

const QString LastPublication::kKey = QStringLiteral("derniere_publication");

std::optional<QDateTime> LastPublication::read() {
    const QString text = preferences()->value(kKey).toString();
    const QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (text.isEmpty() || !when.isValid()) return std::nullopt;
    return when;
}

void LastPublication::write(const QDateTime& when) {
    const std::unique_ptr<QSettings> settings = preferences();
    settings->setValue(kKey, when.toString(Qt::ISODate));
    settings->sync();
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
