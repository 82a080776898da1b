#pragma once

#include "platform/files/scratch_files.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tav {

// What makes a restore all or nothing across a power cut. A restore puts the archive's pictures in place, then
// the database: a cut can fall between the two. Its journal, on the disk under its name before the first
// picture moves, names every file the restore moves and where each replaced picture waits. Whatever the
// moment of a cut, settling the journal gives the school either its old database with its old pictures
// (the database was not replaced: the pictures go back) or the restored database with the archive's pictures
// (it was: the replaced ones go), and only then does the journal go.
//
// "Replaced" is read from the staged database itself: it keeps its scratch name until the one rename that puts
// it in place, and nothing removes it while the journal lives (its files are kept from every clean-up, and a
// restore drops it only after the journal has gone). So the answer comes from the same folder as the live
// database, in one step with it, and it never changes once the journal is being settled: settling again after
// a cut in the middle gives the same answer and does what is left.
class RestoreJournal {
public:
    struct Folders {
        QString documents;  // the live database, the staged files, the journal
        QString images;     // the pictures, and where the replaced ones wait
        QString backups;    // where the live database's companions wait, beside the safety copy
    };
    // A picture of the archive: its name in the Images folder, its staged file in the Documents folder and,
    // when a file stood at its name before the restore, the scratch name in the Images folder where that one
    // waits.
    struct Picture {
        QString name;
        QString staged;
        QString aside;  // empty when no file stood there
    };
    // A companion of the live database ("letavelune.db-wal"): it belongs to the replaced file, and waits in
    // the backup folder under `aside`.
    struct Companion {
        QString name;
        QString aside;
    };

    // Nothing is written yet. The staged files are then the journal's: dropped by the restore, they stay until
    // it has been settled.
    RestoreJournal(Folders folders, QString stagedDatabase, std::vector<Picture> pictures,
                   std::vector<Companion> companions);
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;
    RestoreJournal(RestoreJournal&&) = default;
    RestoreJournal& operator=(RestoreJournal&&) = default;

    // Writes the journal under a scratch name, brings it to the disk, renames it to its own name and brings
    // the folder to the disk: a cut while it is written leaves a scratch file, never a part of a journal
    // under its name, and nothing has moved yet. Throws Error.
    void write();
    // Moves the replaced pictures aside and the staged ones in place, then brings both folders to the disk.
    // Throws Error.
    void placePictures();
    // Moves the companions aside and the staged database over the live one: the moment the restore takes
    // place. Throws Error.
    void replaceDatabase();
    // Finishes the restore when the database was replaced, undoes it otherwise, then removes the journal and
    // what is left of the staged files. False when something could not be put back: the journal stays, with
    // every file it names, for the next start.
    bool settle();

    // Settles the journals in the Documents folder of copies of the program no longer running, each with its
    // owner's lock held meanwhile: a running copy's journal is its own business. A journal that cannot be read
    // is left as it is, with its owner's files. Gives how many were settled. Never throws.
    static int settleLeftJournals(const Folders& folders);

    // The owners of the journals in the Documents folder: their scratch files wait for the journal.
    static QSet<QString> owners(const QString& documents);

    // Why no restore may begin while journals remain in the Documents folder (settleLeftJournals having run):
    // another copy of the program is restoring, or a restore left one that could not be settled (a journal
    // that cannot be read, a picture that cannot be put back), which waits with every file it names. Nothing
    // when none remains.
    static std::optional<QString> refusal(const QString& documents);

private:
    static std::optional<RestoreJournal> read(const Folders& folders, const QString& path, const QString& owner);

    QString documentsPath(const QString& name) const;
    QString imagesPath(const QString& name) const;
    QString backupsPath(const QString& name) const;

    Folders m_folders;
    QString m_path;  // the journal, in the Documents folder
    QString m_stagedDatabase;
    std::vector<Picture> m_pictures;
    std::vector<Companion> m_companions;
    // This copy's locks in the folders where the journal's files lie, while it writes them.
    std::vector<std::shared_ptr<files::ScratchHold>> m_holds;
};

}  // namespace tav
