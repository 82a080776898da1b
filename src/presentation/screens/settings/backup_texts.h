#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

// The texts of the backup tab, apart from the tab so that they can be checked alone.
struct BackupTexts {
    // "5 mars 2026 à 09h07".
    static QString dateTime(const QDateTime& at);
    // 1023 -> "1023 o", 1536 -> "2 Ko", 1048575 -> "1024 Ko", 1572864 -> "1.5 Mo".
    static QString size(qint64 bytes);
    // Late: no backup, or the newest seven whole days old or more.
    static bool isLate(const std::optional<QDateTime>& last, const QDateTime& now);
    // "Aucune sauvegarde", "Sauvegardé aujourd'hui", "Dernière sauvegarde il y a 1 jour", "... 6 jours".
    static QString statusTitle(const std::optional<QDateTime>& last, const QDateTime& now);
    // The line under it: the time of the newest backup, or that the data lives on this computer only.
    static QString statusDetail(const std::optional<QDateTime>& last);
    // The name "Sauvegarder vers…" suggests: "A/B: C", "2026-2027" -> "A_B__C_2026-2027.tavelune".
    static QString suggestedFileName(const QString& schoolName, const QString& academicYear);
    // The part of a path after its last "\" or "/".
    static QString fileName(const QString& path);
};

}  // namespace tav
