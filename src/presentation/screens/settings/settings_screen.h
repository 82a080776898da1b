#pragma once

#include "platform/state/state.h"

#include <QWidget>

class QVBoxLayout;

namespace tav {

class PageScaffold;
class TabRow;

// The section "Paramètres", open to every role: the title, a row of tabs and the selected tab's content in
// a scrolling column at most 900 wide. Everybody has "Mon compte" and "Établissement"; a directeur also has
// "Utilisateurs" and "Sauvegarde". The shell builds the screen anew each time the section is opened, so it
// always opens on "Mon compte"; a tab's content is built when the tab is chosen.
// Children: "pageTitle", "settingsTabs" (tabs "tab_0"...), and the tab shown ("myAccountTab",
// "schoolInfoTab", "usersTab", "backupTab"). objectName "settingsScreen".
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(state::Container& container, QWidget* parent = nullptr);

    // The labels of the tabs offered, left to right.
    static QStringList tabsFor(bool director);

    TabRow* tabs() const { return m_tabs; }
    int currentTab() const;
    QWidget* currentContent() const { return m_content; }

private:
    void refresh();
    void rebuildTabs(bool director);
    void showTab(int index);

    state::Container& m_container;
    state::Watcher m_watch;
    PageScaffold* m_page;
    QWidget* m_tabsHost;
    QVBoxLayout* m_tabsLayout;
    TabRow* m_tabs = nullptr;
    QVBoxLayout* m_body;
    QWidget* m_content = nullptr;
    std::optional<bool> m_director;
};

}  // namespace tav
