#pragma once

#include "platform/files/scratch_files.h"

#include <QString>
#include <QStringList>

#include <functional>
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
// it in place, and nothing removes it while the journal lives (no clean-up removes a scratch file while a
// journal stands, and a restore drops it only after the journal has gone). So the answer comes from the same
// folder as the live database, in one step with it, and it never changes once the journal is being settled:
// settling again after a cut in the middle gives the same answer and does what is left.
//
// Only a whole journal is acted on: one that is a regular file, names its owner as its own name does, and holds
// every field with its type, each name a bare name that the restore could have written there (its owner's
// scratch names, a picture's name, the database's companions beside its safety copy). Any other is left as it
// is, with every file.
class RestoreJournal {
public:
    struct Folders {
        QString documents;  // the live database, the staged files, the journal
        QString images;     // the pictures, and where the replaced ones wait
        QString backups;    // the safety copy, and the live database's companions beside it
    };
    // A picture of the archive: its name in the Images folder, its staged file in the Documents folder and,
    // when a file stood at its name before the restore, the scratch name in the Images folder where that one
    // waits.
    struct Picture {
        QString name;
        QString staged;
        std::optional<QString> aside;
    };
    // Pictures settled so far, of how many: for a start that shows how far it is.
    using Progress = std::function<void(int done, int total)>;

    // Nothing is written yet. `companions` are those of the live database's companions ("letavelune.db-wal")
    // that stand beside it: they belong to the replaced file and wait beside its safety copy (`safetyCopy`, a
    // name in the backup folder), under its name and the same ending. The staged files are then the journal's:
    // dropped by the restore, they stay until it has been settled.
    RestoreJournal(Folders folders, QString stagedDatabase, QString safetyCopy, std::vector<Picture> pictures,
                   QStringList companions);
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;
    RestoreJournal(RestoreJournal&&) = default;
    RestoreJournal& operator=(RestoreJournal&&) = default;

    // The restore's moves, in their one order: the journal written under a scratch name, brought to the disk
    // and renamed to its own name (a cut meanwhile leaves a scratch file, never part of a journal under its
    // name, and nothing has moved yet); the replaced pictures set aside and the staged ones put in place; the
    // companions set aside; the staged database over the live one, the moment the restore
    // takes place; then the journal settled. On a failure, what was done is undone (what cannot be is left with
    // the journal for the next start) and the failure is thrown as an Error.
    void run();

    // Settles the journals in the Documents folder of copies of the program no longer running, each with its
    // owner's lock held meanwhile: a running copy's journal is its own business. A journal that cannot be read
    // is left as it is, with its owner's files. What a settled journal no longer wants are then scratch files
    // of a copy gone, left to the clean-up that follows. Gives how many were settled. Never throws.
    static int settleLeftJournals(const Folders& folders, const Progress& progress = {});

    // Whether anything named as a journal stands in the Documents folder: while one does, no clean-up removes a
    // scratch file, since a journal that cannot be read may name any of them.
    static bool anyIn(const QString& documents);

    // What the journals that settleLeftJournals left in the Documents folder mean for the user, in French: a
    // journal that cannot be read, or one that could not be settled (a picture that cannot be put back), with
    // its name, its folder and what to do. Another running copy's journal is its own business: nothing.
    static std::optional<QString> leftNotice(const QString& documents);

    // Why no restore may begin while journals remain in the Documents folder (settleLeftJournals having run):
    // another copy of the program is restoring, or a restore left one that could not be acted on (leftNotice),
    // which waits with every file it names. Nothing when none remains.
    static std::optional<QString> refusal(const QString& documents);

private:
    // A journal left in the Documents folder; nothing when it cannot be acted on.
    static std::optional<RestoreJournal> read(const Folders& folders, const QString& name);

    void write();
    void placePictures();
    void replaceDatabase();
    // Finishes the restore when the database was replaced, undoes it otherwise, then removes the journal and,
    // when `tidy`, the files it named that are no longer wanted (the staged ones, the replaced pictures). False
    // when something could not be put back: the journal stays, with every file it names, for the next start.
    bool settle(const Progress& progress = {}, bool tidy = true);

    QString documentsPath(const QString& name) const;
    QString imagesPath(const QString& name) const;
    QString backupsPath(const QString& name) const;
    QString companionAside(const QString& companion) const;

    Folders m_folders;
    QString m_owner;
    QString m_path;  // the journal, in the Documents folder
    QString m_stagedDatabase;
    QString m_safetyCopy;
    std::vector<Picture> m_pictures;
    QStringList m_companions;
    // This copy's locks in the folders where the journal's files lie, while it writes them.
    std::vector<std::shared_ptr<files::ScratchHold>> m_holds;
};

}  // namespace tav
