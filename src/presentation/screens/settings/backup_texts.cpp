/*
 * Turns backup facts into the French strings of the backup tab: dates, byte sizes, how old the
 * newest backup is, and file names. Age and lateness come from BackupService, so the tab and the
 * service judge a backup the same way. Everything else is pure string work with no state.
 */
#include "presentation/screens/settings/backup_texts.h"

#include "core/backup/backup_service.h"
#include "core/extensions/date_formatting.h"

#include <cmath>

namespace tav {

QString BackupTexts::dateTime(const QDateTime& at) {
    // The date and the hour are both taken from the same local time, so near midnight they cannot
    // fall on different days.
    const QDateTime local = at.toLocalTime();
    return DateFormatting::toFrenchFormat(local) + QStringLiteral(" à ") + local.toString(QStringLiteral("HH'h'mm"));
}

QString BackupTexts::size(qint64 bytes) {
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" o");
    // The result is rounded to the nearest kilobyte: 1536 / 1024 = 1.5, which llround makes 2.
    // Values just under a megabyte round up to "1024 Ko" rather than switching to "Mo".
    if (bytes < 1024 * 1024) return QString::number(std::llround(double(bytes) / 1024.0)) + QStringLiteral(" Ko");
    // One decimal: 1572864 / 1048576 = 1.5, which gives "1.5". QString::number always writes a
    // dot, whatever the locale.
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" Mo");
}

bool BackupTexts::isLate(const std::optional<QDateTime>& last, const QDateTime& now) {
    return BackupService::isBackupDue(last, now);
}

QString BackupTexts::statusTitle(const std::optional<QDateTime>& last, const QDateTime& now) {
    if (!last) return QStringLiteral("Aucune sauvegarde");
    const qint64 days = BackupService::backupAgeDays(*last, now);
    // A newest file stamped in the future (a clock put back) counts as today's.
    if (days <= 0) return QStringLiteral("Sauvegardé aujourd'hui");
    // Here days is at least 1. The "s" is added from 2 on, so 1 gives "jour" and 6 gives "jours".
    return QStringLiteral("Dernière sauvegarde il y a %1 jour%2")
        .arg(days)
        .arg(days >= 2 ? QStringLiteral("s") : QString());
}

QString BackupTexts::statusDetail(const std::optional<QDateTime>& last) {
    if (!last) return QStringLiteral("Toutes vos données sont sur cet ordinateur uniquement.");
    return dateTime(*last);
}

QString BackupTexts::suggestedFileName(const QString& schoolName, const QString& academicYear) {
    QString name = schoolName;
    // Each listed character, including the space, becomes one underscore. So ": " turns into two
    // underscores, as in "A/B: C" -> "A_B__C".
    for (const QChar c : QStringLiteral("\\/:*?\"<>| ")) name.replace(c, u'_');
    return name + QLatin1Char('_') + academicYear + BackupService::kExtension;
}

QString BackupTexts::fileName(const QString& path) {
    // lastIndexOf gives -1 when a separator is absent, so max picks the later of the two. With
    // neither present, -1 + 1 = 0 and the whole path comes back.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

}  // namespace tav
