#include "presentation/screens/shell/app_shell.h"

#include "presentation/providers/account_providers.h"
#include "presentation/providers/restart_providers.h"
#include "presentation/screens/shell/backup_reminder.h"
#include "presentation/screens/shell/leave_guard.h"
#include "presentation/screens/shell/nav_entry.h"
#include "presentation/screens/shell/restart_page.h"
#include "presentation/screens/shell/section_screens.h"
#include "presentation/screens/shell/sidebar.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/keyboard/keyboard_habits.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace tav {

namespace {

// The longest a screen left waits for the next one's first frame before it is destroyed.
constexpr int kLatestTeardownMs = 1000;

}  // namespace

AppShell::AppShell(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("appShell"));
    // What the sidebar and the backup reminder say is the shell's; each section's screen has its own.
    MessageBars::ownBars(this);

    m_sidebar = new Sidebar(container, this);
    connect(m_sidebar, &Sidebar::sectionPicked, this, &AppShell::selectSection);

    auto* right = new QWidget(this);
    m_content = new QVBoxLayout(right);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    m_reminder = new BackupReminder(container, right);
    m_content->addWidget(m_reminder);
    // Under the screen: the message bars' room, kept whether one shows or not, so that a bar covers none of the
    // screen's rows and none moves when it comes or goes.
    m_barRoom = new QWidget(right);
    m_barRoom->setObjectName(QStringLiteral("messageBarRoom"));
    MessageBars::makeRoom(m_barRoom);
    m_content->addWidget(m_barRoom);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sidebar);
    layout->addWidget(right, 1);
    refresh();
}

AppShell::~AppShell() {
    if (m_watchingPaints) qApp->removeEventFilter(this);
    // Signing out: what the last screen said or offered ("Ouvrir le dossier") is not the next user's.
    MessageBars::screenGone(this);
}

void AppShell::refresh() {
    const std::optional<UserModel>& user = m_watch.watch(currentUserProvider);
    m_restartRequired = m_watch.watch(restartRequiredProvider);
    m_visible = user ? UserRoleX::visibleSections(user->role) : QList<int>{0};
    if (!m_visible.contains(m_selected)) m_selected = m_visible.isEmpty() ? 0 : m_visible.first();
    m_sidebar->setSections(m_visible, m_selected);
    showSection(m_selected);
}

void AppShell::selectSection(int section) {
    if (!m_visible.contains(section) || section == m_selected) return;
    // After a restore every section is the same page asking to restart: the sidebar keeps showing the one it was
    // on rather than pretend to open another.
    if (m_restartRequired) return;
    // A screen holding unsaved work decides whether (and when) it may be replaced.
    if (auto* guard = dynamic_cast<LeaveGuard*>(m_screen); guard && !guard->canLeave()) {
        guard->confirmLeave([shell = QPointer<AppShell>(this), section] {
            if (shell) shell->switchTo(section);
        });
        return;
    }
    switchTo(section);
}

void AppShell::switchTo(int section) {
    if (!m_visible.contains(section) || section == m_selected) return;
    m_selected = section;
    m_sidebar->setSections(m_visible, m_selected);
    showSection(m_selected);
}

void AppShell::showSection(int section) {
    if (section == m_shown && m_screen && m_shownRestart == m_restartRequired) return;
    if (m_screen) {
        // The focus in the screen that goes stays with the shell, on the section shown, as when a section is opened
        // from the sidebar: left to Qt, it would go on along the chain to whatever follows ("Se déconnecter").
        if (QWidget* focus = window()->focusWidget(); focus && m_screen->isAncestorOf(focus))
            if (NavEntry* entry = m_sidebar->entry(section)) entry->setFocus(Qt::OtherFocusReason);
        // Its bars go with it, shown or waiting ("Ouvrir le dossier" opens nothing of the next screen's, and a
        // message held behind it would show over another section). What it says as it hides (a mark it could not
        // write) is said over the next one.
        MessageBars::screenGone(m_screen, this);
        m_content->removeWidget(m_screen);
        m_screen->hide();
        MessageBars::screenGone(m_screen);
        m_left.append(m_screen);
    }
    // Once a restore has closed the database, no section may read it: each shows the restart page. Made
    // in the widget that holds it: moving a built screen there would style its whole tree a second time.
    QWidget* host = m_content->parentWidget();
    m_screen = m_restartRequired ? new RestartPage(host) : makeSectionScreen(section, m_container, host);
    MessageBars::ownBars(m_screen);
    m_content->insertWidget(m_content->indexOf(m_barRoom), m_screen, 1);
    // Shown at once rather than when the event loop next turns: laid out in between without it, the shell
    // would give its room to the backup reminder for one pass, move it and paint it twice.
    m_screen->show();
    m_shown = section;
    m_shownRestart = m_restartRequired;
    if (!m_left.isEmpty()) {
        // The screen left goes once this one has painted its first frame; at once when nothing will paint (the
        // window hidden), and after a second at most should no frame come.
        if (isVisible()) {
            // Whichever of its widgets paints first: a screen covered by its own page is never painted itself.
            if (!m_watchingPaints) qApp->installEventFilter(this);
            m_watchingPaints = true;
            QTimer::singleShot(kLatestTeardownMs, this, &AppShell::dropLeftScreens);
        } else {
            dropLeftScreens();
        }
    }
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !m_dropAsked && !m_left.isEmpty() && m_screen && watched->isWidgetType() &&
        (watched == m_screen || m_screen->isAncestorOf(static_cast<QWidget*>(watched)))) {
        // In the turn after this paint: the frame is flushed to the screen first.
        m_dropAsked = true;
        QTimer::singleShot(0, this, &AppShell::dropLeftScreens);
    }
    return QWidget::eventFilter(watched, event);
}

void AppShell::dropLeftScreens() {
    m_dropAsked = false;
    if (m_watchingPaints) qApp->removeEventFilter(this);
    m_watchingPaints = false;
    for (const QPointer<QWidget>& left : std::exchange(m_left, {}))
        if (left) left->deleteLater();
}

void AppShell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Signed in, or the setup done: the focus starts on the section shown, in the sidebar, as every section leaves
    // it, rather than from nowhere (the sign-in page's button is gone with its page) or wherever Qt passed it on to
    // (the dashboard's page, "Se déconnecter"). Ringed when the keyboard brought the user here.
    if (event->spontaneous()) return;
    if (NavEntry* entry = m_sidebar->entry(m_selected))
        entry->setFocus(KeyboardHabits::keyboardInUse() ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
}

void AppShell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::pageBackground);
}

}  // namespace tav

#include "moc_app_shell.cpp"
