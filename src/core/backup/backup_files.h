#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// File helpers shared by the backup service's writing and restoring halves.
namespace tav::backup_files {

// Largest entries a backup may hold besides the database (BackupService::kMaxDatabaseBytes); create
// refuses what restore would refuse.
inline constexpr qint64 kMaxManifestBytes = 1024 * 1024;
inline constexpr qint64 kMaxImageBytes = 64 * 1024 * 1024;

// The name after the last "/" or "\" (both, whatever the system).
QString baseName(const QString& path);

// A base name that stays inside the folder it is written to: not empty, ".", or "..".
bool isPlainFileName(const QString& name);

// A picture's name as a restore writes it into the Images folder: a plain base name that Windows accepts.
bool isPictureName(const QString& name);

// A restore's safety copy of the live database, made at `msecsSinceEpoch`: "avant_restauration_<ms>.db".
QString safetyCopyName(qint64 msecsSinceEpoch);
bool isSafetyCopyName(const QString& name);

// Why the live database could not be read or held: a program went on writing it past the wait, after "…
// impossible : ".
QString databaseBusyText();

// The endings of the side files SQLite keeps beside a database file ("-wal", "-shm", "-journal"): left beside a
// replaced database, they would be applied to it at its next opening.
const QStringList& sideFileSuffixes();

// Why a file of that name cannot be written on the school's Windows PC (a name Windows reserves such as
// "CON" or "aux.png", a character it forbids, a trailing dot or space, more than 255 characters), in
// French ("nom réservé par Windows"); nothing when it can. Checked on every system, so that an archive
// behaves the same everywhere.
std::optional<QString> windowsNameProblem(const QString& name);

// A name for a message: at most 40 characters, cut with "…".
QString shortName(const QString& name);

// "il faut 12,4 Mo, il reste 3,1 Mo": the room a write needs and the room left, for a message about a disk
// too full; in Ko when the two would read the same in Mo ("il faut 2445 Ko, il reste 2444 Ko").
QString roomText(qint64 needed, qint64 available);

// Creates `folder` with its parents when missing. Throws Error, in French, when it cannot.
void ensureFolder(const QString& folder);

// The SHA-256 of a file's bytes in lowercase hexadecimal, read piece by piece.
QString sha256OfFile(const QString& path, const QString& what);

}  // namespace tav::backup_files
