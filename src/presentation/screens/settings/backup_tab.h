#pragma once

#include "platform/state/state.h"

#include <QFuture>
#include <QWidget>

#include <optional>

class QPushButton;

namespace tav {

class ModalDialog;

class BackupHistoryCard;
class BackupStatusCard;
class BusyButton;

// The settings tab "Sauvegarde" (a directeur's only): how old the newest backup is, "Sauvegarder
// maintenant" into the backup folder, "Sauvegarder vers…" a place the user chooses, "Ouvrir le dossier",
// "Restaurer une sauvegarde" from a chosen file, and the ten newest archives of the backup folder, each with
// "Restaurer". A restore closes the database connection first; from then on, whatever the outcome, the
// application asks to be restarted (restartRequiredProvider).
//
// While a backup is written, an archive checked or a restore run, every action is disabled and "Sauvegarder
// maintenant" turns; that work runs on a worker, so the window goes on answering. Children: "backupStatusCard",
// "backupActionsCard", "backupHistoryCard", "backupNowButton", "backupElsewhereButton", "openBackupFolderButton",
// "pickRestoreButton". objectName "backupTab".
class BackupTab : public QWidget {
    Q_OBJECT
public:
    explicit BackupTab(state::Container& container, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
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
    void confirmRestore(const QString& path);
    // Opens `dialog` once prepareSurface() has made it ready, a part at each turn.
    void openWhenPrepared(ModalDialog* dialog);
    void restore(const QString& path);
    void setBusy(bool busy);

    state::Container& m_container;
    state::Watcher m_watch;
    BackupStatusCard* m_status;
    BackupHistoryCard* m_history;
    BusyButton* m_saveNow;
    QPushButton* m_elsewhere = nullptr;
    QPushButton* m_openFolder = nullptr;
    QPushButton* m_pickRestore = nullptr;
    bool m_busy = false;
};

}  // namespace tav
