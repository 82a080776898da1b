#pragma once

#include "core/backup/backup_service.h"
#include "presentation/widgets/dialogs/modal_dialog.h"

namespace tav {

// The three dialogs of a restore.

// "Sauvegarde inutilisable": why the chosen file cannot be restored, and "Fermer".
// Children: "unusableText", "unusableClose". objectName "backupUnusableDialog".
class BackupUnusableDialog : public ModalDialog {
    Q_OBJECT
public:
    BackupUnusableDialog(const QString& message, QWidget* parent);
};

// "Restaurer cette sauvegarde": what the archive holds (school, year, date, pupils), the warning that
// everything will be replaced (a copy of the present database is kept) and that the application must be
// restarted; "Annuler" or the red "Restaurer" (answers true). Children: "restoreInfo", "restoreWarning",
// "restoreCancel", "restoreConfirm". objectName "restoreConfirmDialog".
class RestoreConfirmDialog : public ModalDialog {
    Q_OBJECT
public:
    RestoreConfirmDialog(const BackupInfo& info, QWidget* parent);
};

// "Restauration terminée": how many pupils came back from which backup, that Le Tavelune must be closed and
// opened again, and how many pictures were written back; "Compris". A click outside does not close it.
// Children: "restoreDoneText", "restoreDoneRestart", "restoreDoneImages", "restoreDoneOk".
// objectName "restoreDoneDialog".
class RestoreDoneDialog : public ModalDialog {
    Q_OBJECT
public:
    RestoreDoneDialog(const RestoreOutcome& outcome, QWidget* parent);
};

}  // namespace tav
