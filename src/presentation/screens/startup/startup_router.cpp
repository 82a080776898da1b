#include "presentation/screens/startup/startup_router.h"

#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/database_providers.h"
#include "presentation/providers/restart_providers.h"
#include "presentation/screens/auth/first_user_screen.h"
#include "presentation/screens/auth/login_screen.h"
#include "presentation/screens/setup/setup_wizard_screen.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/shell/restart_page.h"
#include "presentation/screens/startup/error_page.h"
#include "presentation/screens/startup/loading_page.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QVBoxLayout>

namespace tav {

StartupRouter::StartupRouter(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    refresh();
}

void StartupRouter::refresh() {
    // All three are watched on every pass, so a change of any one of them reroutes, and the account count
    // is ready by the time the wizard finishes.
    const auto& configExists = m_watch.watch(schoolConfigExistsProvider);
    const auto& hasAnyUser = m_watch.watch(hasAnyUserProvider);
    const bool signedIn = m_watch.watch(currentUserProvider).has_value();
    StartupRoute route = chooseStartupRoute(configExists, hasAnyUser, signedIn);
    // After a restore the database stays closed: signing out leads to the restart page, never to a sign-in
    // that could only fail. The shell shows that page in its sections itself.
    if (m_watch.watch(restartRequiredProvider) && route.target != StartupTarget::Shell)
        route = {StartupTarget::Restart, {}};
    showRoute(route);
}

void StartupRouter::showRoute(const StartupRoute& route) {
    if (m_screen && route.target == m_route.target) {
        if (auto* page = qobject_cast<ErrorPage*>(m_screen.data())) page->setMessage(route.errorMessage);
        m_route = route;
        return;
    }
    m_route = route;
    if (m_screen) {
        // Its bars go with it; what it says as it hides (a mark it could not write) is said over the next one.
        MessageBars::screenGone(m_screen, this);
        // Later, not now: the old screen may be the one whose click led here.
        m_layout->removeWidget(m_screen);
        m_screen->hide();
        MessageBars::screenGone(m_screen);
        m_screen->deleteLater();
    }
    m_screen = makeScreen(route);
    MessageBars::ownBars(m_screen);
    m_layout->addWidget(m_screen);
    m_screen->show();
    emit screenChanged(route.target);
}

QWidget* StartupRouter::makeScreen(const StartupRoute& route) {
    switch (route.target) {
        case StartupTarget::Loading:
            return new LoadingPage(this);
        case StartupTarget::Error: {
            auto* page = new ErrorPage(route.errorMessage, this);
            connect(page, &ErrorPage::retryRequested, this, &StartupRouter::retry);
            return page;
        }
        case StartupTarget::SetupWizard:
            return new SetupWizardScreen(m_container, this);
        case StartupTarget::FirstUser:
            return new FirstUserScreen(m_container, this);
        case StartupTarget::SignIn:
            return new LoginScreen(m_container, this);
        case StartupTarget::Shell:
            return new AppShell(m_container, this);
        case StartupTarget::Restart:
            return new RestartPage(this);
    }
    return new LoadingPage(this);
}

void StartupRouter::retry() {
    // A fresh connection: a database that failed to open keeps failing until it is made anew.
    m_container.invalidate(databaseProvider);
}

}  // namespace tav

#include "moc_startup_router.cpp"
