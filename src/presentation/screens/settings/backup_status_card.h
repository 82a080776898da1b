#pragma once

#include <QDateTime>
#include <QWidget>

#include <optional>

class QLabel;

namespace tav {

class BusyButton;

// The backup tab's first card: how old the newest backup in the backup folder is. Late (none, or seven
// whole days old or more): a red warning sign and a red title; otherwise a blue badge and a blue title.
// At the right, "Sauvegarder maintenant". Children: "backupStatusIcon", "backupStatusTitle",
// "backupStatusDetail", "backupNowButton". objectName "backupStatusCard".
class BackupStatusCard : public QWidget {
    Q_OBJECT
public:
    explicit BackupStatusCard(QWidget* parent = nullptr);

    void setStatus(const std::optional<QDateTime>& last, const QDateTime& now);
    bool isLate() const { return m_late; }
    BusyButton* saveButton() const { return m_save; }

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_detail;
    BusyButton* m_save;
    bool m_late = true;
};

}  // namespace tav
