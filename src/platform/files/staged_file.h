#pragma once

#include "platform/error/error.h"
#include "platform/files/scratch_files.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QFile;

// Writing files so that a reader never meets a half-written one: the bytes go to a new file in the
// target's folder, reach the disk, and only then does one rename put that file in place.
namespace tav::files {

// A failed write, its message the cause in French ("le disque est plein"), to follow a caller's
// "… n'a pas pu être enregistré : ".
class WriteError : public Error {
public:
    using Error::Error;
};

// The cause of a failed write into `folder` from the system's error number (errno's numbers, whatever the
// system), in French: "le disque est plein", "accès refusé", … A number of 0 (unknown) is put down to a full
// disk when the folder's disk has no room left.
QString failureReason(int systemError, const QString& folder);

// A new file under a scratch name of its own in a folder (scratch_files.h), written, then renamed over its
// target. Dropped before being put in place, it is removed; cut off with its process, it is left for the next
// clean-up of its folder. Its handle is held only while it is written: once finished, it
// keeps none open, so that thousands can wait at once for their rename.
class StagedFile {
public:
    // Creates the file (never one that exists). Throws WriteError.
    explicit StagedFile(const QString& folder);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    QString path() const { return m_path; }

    // Throws WriteError.
    void append(const char* data, qint64 size);
    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }
    // Everything written reaches the disk (unless `sync` is false), then the handle is closed. Throws
    // WriteError.
    void finish(bool sync = true);
    // Closes without writing more: for a file that another program fills through its path.
    void release();
    // After release(): brings what was written through the path to the disk. Throws WriteError.
    void sync();

    // Renames the file to `target`, replacing what is there in one step: a symbolic link standing there is
    // replaced, not followed. A file brought to the disk (finish(), sync()) has its new name brought there too
    // before this returns, so that a power cut cannot take back a file the user is then told about. False when
    // the system refuses the rename; `target` is then unchanged. Throws WriteError when the name cannot be
    // brought to the disk.
    bool moveTo(const QString& target);

    // From now on the file stays when this is dropped: a journal names it, and whoever settles the journal
    // deals with it.
    void keep() { m_placed = true; }

private:
    [[noreturn]] void fail(int systemError);

    std::shared_ptr<ScratchHold> m_hold;
    QString m_path;
    QString m_folder;
    std::unique_ptr<QFile> m_file;
    bool m_synced = false;
    bool m_placed = false;
};

// Why `path` may not be replaced, in French, or nothing when it may: an existing file that is read-only
// ("le fichier existant est en lecture seule") or a folder of that name. A symbolic link may always be
// replaced.
std::optional<QString> replacementProblem(const QString& path);

// Writes `bytes` to `path` through a StagedFile of the same folder: the former file stays whole until the
// new one is complete, no temporary file is left behind, and a symbolic link at `path` is replaced by the
// file rather than written through. Throws WriteError with the cause.
void replaceWith(const QString& path, const QByteArray& bytes, bool sync = true);

// What a rename did: true when done; otherwise nothing changed, and `failure` says why in French, as
// failureReason does ("le dossier … est sur un autre disque").
struct Renamed {
    QString failure;
    bool otherDisk = false;  // refused because the two names lie on different disks
    explicit operator bool() const { return failure.isEmpty(); }
};

// Renames `from` to `to`, replacing `to` in one step when it exists.
Renamed renameOver(const QString& from, const QString& to);

// Renames `from` to `to` only when nothing stands at `to`, a link included.
Renamed renameNew(const QString& from, const QString& to);

}  // namespace tav::files
