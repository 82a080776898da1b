#pragma once

#include "presentation/widgets/buttons/busy_button.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tav {

class TitledCard;

// The backup tab's last card, "Sauvegardes disponibles": how many archives the backup folder holds and
// one line for each of the ten newest (its name, then its time and size read from the file when the line
// is made, and "Restaurer"); "Aucune sauvegarde enregistrée" without any.
// Children: "backupCount", "noBackupNote", the lines "backupRow_<n>" with "backupRowName",
// "backupRowDetail" and "backupRowRestore". objectName "backupHistoryCard".
class BackupHistoryCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShown = 10;

    explicit BackupHistoryCard(QWidget* parent = nullptr);

    // The archives' paths, newest first.
    void setPaths(const QStringList& paths);
    void setActionsEnabled(bool enabled);
    QList<QPushButton*> restoreButtons() const { return m_restore; }

signals:
    // `pressed` is the row's "Restaurer", which shows the check's progress.
    void restoreRequested(const QString& path, tav::BusyButton* pressed);

private:
    TitledCard* m_card;
    QLabel* m_count;
    QLabel* m_empty;
    QVBoxLayout* m_rows;
    QList<QPushButton*> m_restore;
    QStringList m_paths;
    bool m_built = false;
    bool m_enabled = true;
};

}  // namespace tav
