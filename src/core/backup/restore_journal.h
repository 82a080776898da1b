#pragma once

#include "platform/files/scratch_files.h"
#include "platform/files/staged_file.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tav {

// What settling the restores that cuts left midway did: how many were settled, and the school's pictures that
// went back beside their own names because another file had taken them (the name, then the name it bears now).
struct SettledRestores {
    int journals = 0;
    std::vector<std::pair<QString, QString>> keptBeside;
};

// What makes a restore all or nothing across a power cut. A restore puts the archive's pictures in place, then
// the database: a cut can fall between the two. Its journal, on the disk under its name before the first
// picture moves, names every file the restore moves. Whatever the moment of a cut, settling the journal gives the
// school either its old database with its old pictures (the database was not replaced: the pictures go back) or
// the restored database with the archive's pictures (it was: the replaced ones go), and only then does the
// journal go.
//
// "Replaced" is read from the staged database itself: it keeps its scratch name until the one rename that puts
// it in place, and nothing removes it while the journal lives (no clean-up removes a scratch file while a
// journal stands, and a restore drops it only after the journal has gone). So the answer comes from the same
// folder as the live database, in one step with it, and it never changes once the journal is being settled:
// settling again after a cut in the middle gives the same answer and does what is left.
//
// The pictures a restore replaces are the school's only copies (what it puts in their place are copies of an
// archive, which still exists). They wait in a folder of their own in the Images folder, each under its own name,
// and the folder is named after the staged database: the file system alone says whose they are, what they were
// called, and whether that restore's database was put in place. They are removed only when a whole, sound journal
// says its restore took place; any other goes back to its own name (beside it, under a plain name, when another
// file took that name). No clean-up ever removes them.
//
// Only a whole journal is acted on: one that is a regular file, names its owner as its own name does, holds every
// member once (a key written twice, at any level, makes it unreadable) with its type, each name a bare name that
// the restore could have written there (its owner's scratch names, a picture's name, the database's side files
// beside its safety copy). Any other is left as it is.
class RestoreJournal {
public:
    struct Folders {
        QString documents;  // the live database, the staged files, the journal
        QString images;     // the pictures, and the folder where the replaced ones wait
        QString backups;    // the safety copy, and the live database's side files beside it
    };
    // A picture of the archive: its name in the Images folder; its staged file in the Documents folder, and which
    // file that is (files::fileIdentity), which it stays once put in place; and, when a file stood at its name
    // before the restore, where that one waits in the restore's set-aside folder.
    struct Picture {
        QString name;
        QString staged;
        QString file;
        std::optional<QString> aside;
    };
    // What a journal holds, member by member (restore_journal.cpp lists them once, with what each must hold).
    struct Contents {
        QString owner;
        QString stagedDatabase;  // in the Documents folder
        QString safetyCopy;      // in the backup folder
        std::vector<Picture> pictures;
        QStringList sideFiles;  // in the Documents folder
    };
    // Pictures settled so far, of how many: for a start that shows how far it is.
    using Progress = std::function<void(int done, int total)>;

    // Nothing is written yet. `sideFiles` are those of the live database's side files ("letavelune.db-wal") that
    // stand beside it: they belong to the replaced file and wait beside its safety copy (`safetyCopy`, a name in
    // the backup folder), under its name and the same ending.
    RestoreJournal(Folders folders, QString stagedDatabase, QString safetyCopy, std::vector<Picture> pictures,
                   QStringList sideFiles);
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;
    RestoreJournal(RestoreJournal&&) = default;
    RestoreJournal& operator=(RestoreJournal&&) = default;

    // Where the pictures of the restore whose database is staged under `stagedDatabase` wait, as `aside` names
    // them: a name in the Images folder.
    static QString setAsideFolder(const QString& stagedDatabase);

    // The restore's moves, in their one order: the journal written under a scratch name, brought to the disk
    // and renamed to its own name (a cut meanwhile leaves a scratch file, never part of a journal under its
    // name, and nothing has moved yet); the replaced pictures set aside and the staged ones put in place; the
    // side files set aside; the staged database over the live one, the moment the restore takes place; then the
    // journal settled. `staged` are the files the journal names: from here on they are the journal's, and stay
    // when dropped until it has been settled. On a failure, what was done is undone (what cannot be is left with
    // the journal for the next start) and the failure is thrown as an Error.
    void run(const std::vector<files::StagedFile*>& staged);

    // Settles the journals in the Documents folder of copies of the program no longer running, each with its
    // owner's lock held meanwhile: a running copy's journal is its own business. A journal that cannot be read
    // is left as it is, with its owner's files; the pictures its restore set aside go back all the same, as do
    // those of a restore whose journal is gone. What a settled journal no longer wants are then scratch files of
    // a copy gone, left to the clean-up that follows. Never throws.
    static SettledRestores settleLeftJournals(const Folders& folders, const Progress& progress = {});

    // Whether anything named as a journal stands in the Documents folder: while one does, no clean-up removes a
    // scratch file, since a journal that cannot be read may name any of them.
    static bool anyIn(const QString& documents);

    // Whether a start has anything to settle: a journal in the Documents folder, or pictures set aside in the
    // Images folder. A look at each folder.
    static bool anyLeft(const Folders& folders);

    // What the journals that settleLeftJournals left in the Documents folder mean for the user, in French: a
    // journal that cannot be read, or one that could not be settled (a picture that cannot be put back), with
    // its name, its folder and what to do. Another running copy's journal is its own business: nothing.
    static std::optional<QString> leftNotice(const QString& documents);

    // What the user reads of the school's pictures that settleLeftJournals kept beside their names, in the Images
    // folder `images`, in French: which, where, and under what name. Nothing when there are none.
    static std::optional<QString> keptBesideNotice(const QString& images, const SettledRestores& settled);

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
    // when `tidy`, the staged files it no longer wants. The pictures its restore set aside that it does not name
    // go back to their names, and into `keptBeside` when they had to go beside them. False when something could
    // not be put back or removed: the journal stays, with every file it names, for the next start.
    bool settle(const Progress& progress = {}, bool tidy = true, SettledRestores* settled = nullptr);

    QString documentsPath(const QString& name) const;
    QString imagesPath(const QString& name) const;
    QString backupsPath(const QString& name) const;
    QString asidePath(const QString& aside) const;
    QString sideFileAside(const QString& sideFile) const;

    Folders m_folders;
    QString m_path;  // the journal, in the Documents folder
    Contents m_contents;
    // This copy's locks in the folders where the journal's files lie, while it writes them.
    std::vector<std::shared_ptr<files::ScratchHold>> m_holds;
};

}  // namespace tav
