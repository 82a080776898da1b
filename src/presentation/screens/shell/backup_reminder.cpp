/*
 * Shows or hides a fixed warning strip according to the watched backup-due value. The watcher
 * reruns refresh on every change, and the constructor runs it once so the banner starts out right.
 */
#include "presentation/screens/shell/backup_reminder.h"

#include "presentation/providers/backup_providers.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/messages/info_strip.h"

#include <QVBoxLayout>

namespace tav {

BackupReminder::BackupReminder(state::Container& container, QWidget* parent)
    : QWidget(parent), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("backupReminder"));
    m_strip =
        new InfoStrip(InfoStrip::Tone::Warning,
                      QStringLiteral("Vos données ne sont sauvegardées nulle part depuis plus d'une semaine."), this);
    m_strip->setObjectName(QStringLiteral("backupReminderStrip"));
    m_strip->setIcon(theme::icon(u"backup", Qt::black));
    m_strip->setBold(true);
    m_strip->setTrailingText(QStringLiteral("Paramètres → Sauvegarde"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 0);
    layout->addWidget(m_strip);
    // The Maximum vertical policy keeps the banner no taller than its strip when the column has
    // room to spare.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    refresh();
}

void BackupReminder::refresh() {
    const auto& due = m_watch.watch(needsBackupProvider);
    // Visible only when the value is in the Data phase and true; every other phase hides it.
    setVisible(due.display() == state::Phase::Data && due.value());
}

}  // namespace tav

#include "moc_backup_reminder.cpp"
