#pragma once

#include "platform/state/state.h"

#include <QWidget>

namespace tav {

class InfoStrip;

// The banner above the section's screen while a backup is due: an amber strip saying the data has
// not been saved anywhere for over a week, pointing at "Paramètres → Sauvegarde". It offers no action.
// While the answer is not known, or could not be had, it is hidden and takes no room.
// Children: "backupReminderStrip".
class BackupReminder : public QWidget {
    Q_OBJECT

public:
    explicit BackupReminder(state::Container& container, QWidget* parent = nullptr);

    InfoStrip* strip() const { return m_strip; }

private:
    void refresh();

    state::Watcher m_watch;
    InfoStrip* m_strip = nullptr;
};

}  // namespace tav
