#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The program's scratch files: the hidden files it writes before putting them in place (a staged document, a
// backup's copy of the database, an archive being written, a restore's staged pictures). A power cut
// or a killed process leaves them behind, and nothing else ever would remove them.
//
// Each running copy of the program is an owner with a random name. Its scratch files carry that name
// (".letavelune-<owner>-<file>.tmp", and whatever suffix a library adds when it writes beside one), and while
// it has any in a folder it holds its lock file there (".letavelune-<owner>.lock"): open and locked (flock on
// Linux; on Windows, open without sharing its deletion). A copy that stops, however it stops, lets go of its
// locks with its process. So the scratch files of an owner whose lock is free, or gone, are left over, and
// those of a running copy are never touched, even in a folder two copies share.
namespace tav::files {

// This copy's hold on a folder: the folder's lock for this owner, kept while one such hold lives.
class ScratchHold;

// Takes this copy's hold on `folder` (an existing folder), before a scratch file is made there. Throws
// WriteError with the cause in French.
std::shared_ptr<ScratchHold> holdScratchFolder(const QString& folder);

// A new scratch file name of this copy (no folder), random, that no other file bears in practice.
QString newScratchName();

// Whether `name` is that of a scratch file, an owner's lock file or an owner's journal, of any owner. Earlier
// versions of the program named their scratch files ".letavelune-<file>.tmp", without an owner: those count too.
bool isScratchName(const QString& name);

// The owner of a scratch file of that name (not a lock or a journal); nothing for other names, the scratch
// files of the versions that named no owner included.
std::optional<QString> scratchOwner(const QString& name);

// This copy's journal (".letavelune-<owner>.journal"): a record of work that moves files other than its own
// (a restore puts pictures in place), written before the first of them moves, and naming scratch files of
// its owner that must outlive a cut until the work is settled. The clean-up never removes a journal; its
// callers remove no scratch file while one stands, and whoever settles the work removes it.
QString journalName();
// The owner of the journal of that name, nothing for other names.
std::optional<QString> journalOwner(const QString& name);
// The names of the entries of `folder` named as a journal of any owner, whatever each is: a file, but also a
// link, a FIFO or a folder, which no copy of the program writes and which count as journals that cannot be
// read. A missing folder has none.
QStringList journalEntries(const QString& folder);

// Another owner's lock in a folder, taken because no running copy holds it: that owner cannot come back while
// this is kept.
class OwnerClaim;

// Takes the lock of `owner` in `folder` when it is free or gone, so that what it left may be dealt with;
// nothing when a running copy holds it, this one included.
std::shared_ptr<OwnerClaim> claimLeftOwner(const QString& folder, const QString& owner);

struct LeftoverCleanup {
    int files = 0;
    qint64 bytes = 0;

    LeftoverCleanup& operator+=(const LeftoverCleanup& other) {
        files += other.files;
        bytes += other.bytes;
        return *this;
    }
};

// Removes from `folder` (not below it) the scratch files and lock files that no running copy of the program
// holds: only regular files whose whole names are the names above, never
// another file, a journal, a link, a FIFO, a socket, a device or a folder. A missing folder has none.
// Never throws; a file that cannot be removed stays for the next time.
LeftoverCleanup removeLeftovers(const QString& folder);

}  // namespace tav::files
