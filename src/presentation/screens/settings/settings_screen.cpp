/*
 * Builds the settings page: a scaffold whose bar holds a row of tabs and whose scrolling body
 * holds one tab's content. refresh watches the signed-in user and rebuilds the tab row only when
 * the directeur status changes. rebuildTabs keeps the selected index when the new row still has
 * it, then calls showTab, which replaces the body's single content widget with a newly built tab.
 * Tab indices follow the order given by tabsFor.
 */
#include "presentation/screens/settings/settings_screen.h"

#include "presentation/providers/account_providers.h"
#include "presentation/screens/settings/backup_tab.h"
#include "presentation/screens/settings/my_account_tab.h"
#include "presentation/screens/settings/school_info_tab.h"
#include "presentation/screens/settings/users_tab.h"
#include "presentation/widgets/inputs/tab_row.h"
#include "presentation/widgets/layout/page_scaffold.h"

#include <QVBoxLayout>

namespace tav {
namespace {

// The cap passed to the scaffold for the body's width.
constexpr int kMaxWidth = 900;

}  // namespace

SettingsScreen::SettingsScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("settingsScreen"));
    m_page = new PageScaffold(QStringLiteral("Paramètres"), this);
    m_tabsHost = new QWidget;
    m_tabsLayout = new QVBoxLayout(m_tabsHost);
    // In line with the title above it.
    m_tabsLayout->setContentsMargins(24, 0, 24, 0);
    m_page->setBarBottom(m_tabsHost);

    auto* body = new QWidget;
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 20, 0, 24);
    m_page->setBody(body, PageScaffold::Body::Scroll, kMaxWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    // m_director starts empty, so this first refresh always builds the tabs, for a non-directeur
    // too.
    refresh();
}

// The directeur's two extra tabs go at the end, so indices 0 and 1 mean the same for every role;
// showTab relies on this order.
QStringList SettingsScreen::tabsFor(bool director) {
    QStringList tabs{QStringLiteral("Mon compte"), QStringLiteral("Établissement")};
    if (director) tabs << QStringLiteral("Utilisateurs") << QStringLiteral("Sauvegarde");
    return tabs;
}

int SettingsScreen::currentTab() const {
    return m_tabs ? m_tabs->currentIndex() : 0;
}

void SettingsScreen::refresh() {
    const std::optional<UserModel>& user = m_watch.watch(currentUserProvider);
    // Without a signed-in user the role counts as not directeur.
    const bool director = user && user->role == UserRole::directeur;
    // When only other fields of the user change, the tab row, the chosen tab and its content are
    // left untouched.
    if (m_director == director) return;
    m_director = director;
    rebuildTabs(director);
}

void SettingsScreen::rebuildTabs(bool director) {
    // Read before the old row is deleted; on the first build m_tabs is null and this gives 0.
    const int keep = currentTab();
    delete m_tabs;
    m_tabs = new TabRow(tabsFor(director), m_tabsHost);
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    m_tabsLayout->addWidget(m_tabs);
    connect(m_tabs, &TabRow::currentChanged, this, &SettingsScreen::showTab);
    // A directeur on Sauvegarde (index 3) who loses the role gets a two-tab row, so 3 is out of
    // range and the screen falls back to Mon compte (0).
    const int index = keep < m_tabs->count() ? keep : 0;
    m_tabs->setCurrentIndex(index);
    showTab(index);
}

void SettingsScreen::showTab(int index) {
    // The old content leaves the layout and is hidden at once, but is only deleted once control
    // returns to the event loop.
    if (m_content) {
        m_body->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    // Made in the body that keeps it: a tab moved to another parent is styled again, with all it holds.
    QWidget* body = m_body->parentWidget();
    // Any index other than 1 to 3, including 0, builds Mon compte.
    switch (index) {
        case 1:
            m_content = new SchoolInfoTab(m_container, body);
            break;
        case 2:
            m_content = new UsersTab(m_container, body);
            break;
        case 3:
            m_content = new BackupTab(m_container, body);
            break;
        default:
            m_content = new MyAccountTab(m_container, body);
            break;
    }
    m_body->addWidget(m_content);
}

}  // namespace tav

#include "moc_settings_screen.cpp"
