#pragma once

#include <QByteArray>
#include <QString>

// File helpers shared by the backup service's writing and restoring halves.
namespace tav::backup_files {

// Largest entries a backup may hold; create refuses what restore would refuse.
inline constexpr qint64 kMaxDatabaseBytes = qint64(2) * 1024 * 1024 * 1024;
inline constexpr qint64 kMaxManifestBytes = 1024 * 1024;
inline constexpr qint64 kMaxImageBytes = 64 * 1024 * 1024;

// The name after the last "/" or "\" (both, whatever the system).
QString baseName(const QString& path);

// A base name that stays inside the folder it is written to: not empty, ".", or "..".
bool isPlainFileName(const QString& name);

QString sha256Hex(const QByteArray& bytes);

// Reads a whole file; `what` names it in the French message of a failure.
QByteArray readWhole(const QString& path, qint64 maxBytes, const QString& what);

// Writes through a temporary file in the same folder, renamed over `path` at the end.
void writeWhole(const QString& path, const QByteArray& bytes, const QString& what);

}  // namespace tav::backup_files
