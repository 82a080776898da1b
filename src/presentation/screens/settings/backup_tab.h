#pragma once

#include "platform/state/state.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;

namespace tav {

class ModalDialog;

class BackupHistoryCard;
class BackupStatusCard;
class BusyButton;
class BusyGroup;

// The settings tab "Sauvegarde" (a directeur's only): how old the newest backup is, "Sauvegarder
// maintenant" into the backup folder, "Sauvegarder vers…" a place the user chooses, "Ouvrir le dossier",
// "Restaurer une sauvegarde" from a chosen file, and the ten newest archives of the backup folder, each with
// "Restaurer". A restore closes the database connection first; from then on, whatever the outcome, the
// application asks to be restarted (restartRequiredProvider).
//
// While a backup is written, an archive checked or a restore run, every other action is disabled and the
// button pressed turns; that work runs on a worker, so the window goes on answering. Children: "backupStatusCard",
// "backupActionsCard", "backupHistoryCard", "backupNowButton", "backupElsewhereButton", "openBackupFolderButton",
// "pickRestoreButton". objectName "backupTab".
class BackupTab : public QWidget {
    Q_OBJECT
public:
    explicit BackupTab(state::Container& container, QWidget* parent = nullptr);

    bool isBusy() const;
    BackupStatusCard* statusCard() const { return m_status; }
    BackupHistoryCard* historyCard() const { return m_history; }

    // Opens a folder in the system's file manager; fails with "Le dossier n'a pas pu être ouvert…".
    static void openPath(const QString& path);

private:
    QWidget* actionsCard();
    void refresh();
    void createBackup(const std::optional<QString>& target);
    void backupWritten(QFuture<QString> written);
    void exportElsewhere();
    void openFolder();
    void pickAndRestore();
    void confirmRestore(const QString& path, BusyButton* pressed);
    // Opens `dialog` once prepareSurface() has made it ready, a part at each turn.
    void openWhenPrepared(ModalDialog* dialog);
    void restore(const QString& path);
    // The work starts from `pressed` (null: none shows it), or ends.
    void setBusy(BusyButton* pressed);
    void setIdle();

    state::Container& m_container;
    state::Watcher m_watch;
    BackupStatusCard* m_status;
    BackupHistoryCard* m_history;
    BusyButton* m_saveNow;
    BusyButton* m_elsewhere = nullptr;
    QPushButton* m_openFolder = nullptr;
    BusyButton* m_pickRestore = nullptr;
    BusyGroup* m_busy;
    QPointer<BusyButton> m_restoreFrom;  // what the restore checked, and then runs, started from
};

}  // namespace tav
