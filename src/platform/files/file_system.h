#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Looking at what stands at a path without following links, and bringing a folder's changes to the disk: what
// the program's writers need beside the system's own calls, whatever the system.
namespace tav::files {

// Whether `path` is a regular file, looked at without following a link: never a link (a dangling one
// included), a folder, a FIFO, a socket or a device.
bool isPlainFile(const QString& path);

// Whether anything, a dangling link included, stands at `path`.
bool entryExists(const QString& path);

// The bytes of the regular file at `path` when it has at most `maxBytes`: nothing when it is missing, larger,
// unreadable or anything but a regular file. Opened without following a link and without waiting on a FIFO.
std::optional<QByteArray> readPlainFile(const QString& path, qint64 maxBytes);

// Which file stands at `path`, looked at without following a link: its disk and its number there, its size and
// the time it was last written. A rename within its disk keeps all of them, and no other file has them while it
// exists, so two paths that give the same text are one file, unchanged. Nothing when nothing stands there.
std::optional<QString> fileIdentity(const QString& path);

// Brings the names of a folder (files created, renamed or removed in it) to the disk, so that a power cut
// cannot undo them. A missing folder has none. False when the system reports a failure, errno then telling
// which.
bool syncFolder(const QString& folder);

// Brings every file written in `folder`, and the folder's names, to the disk at once: for a batch of files
// written without a sync of each. False when the system reports a failure.
bool syncFilesIn(const QString& folder);

}  // namespace tav::files
