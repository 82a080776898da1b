#pragma once

#include "platform/state/state.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tav {

class BackupReminder;
class Sidebar;

// Where a signed-in user works: the sidebar with the sections the user's role may open, and on the
// right the backup reminder above the selected section's screen. Every shell starts on "Tableau de
// bord"; a section's screen is built anew each time it is selected. The router shows it while a user is
// signed in and replaces it when the user signs out. After a restore has closed the database, every
// section shows the restart page.
class AppShell : public QWidget {
    Q_OBJECT

public:
    explicit AppShell(state::Container& container, QWidget* parent = nullptr);
    ~AppShell() override;

    int selectedSection() const { return m_selected; }
    QList<int> visibleSections() const { return m_visible; }
    // Shows a section, as a click on its sidebar entry does; ignored when the section is not listed.
    // A screen with unsaved work (a LeaveGuard) is asked first and may keep the shell where it is.
    void selectSection(int section);

    Sidebar* sidebar() const { return m_sidebar; }
    BackupReminder* backupReminder() const { return m_reminder; }
    QWidget* sectionScreen() const { return m_screen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void switchTo(int section);
    void showSection(int section);
    // Destroys the screens left, once the screen shown has painted.
    void dropLeftScreens();

    state::Container& m_container;
    state::Watcher m_watch;
    Sidebar* m_sidebar = nullptr;
    BackupReminder* m_reminder = nullptr;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_screen = nullptr;
    // Screens left and hidden, destroyed once the next one is on screen: tearing down a screen of a thousand
    // rows inside the next one's opening held the window for the time of both.
    QList<QPointer<QWidget>> m_left;
    bool m_dropAsked = false;
    bool m_watchingPaints = false;  // the application's paints, for the next screen's first
    QWidget* m_barRoom = nullptr;
    QList<int> m_visible;
    int m_selected = 0;
    int m_shown = -1;
    bool m_restartRequired = false;
    bool m_shownRestart = false;
};

}  // namespace tav
