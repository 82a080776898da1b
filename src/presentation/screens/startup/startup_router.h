#pragma once

#include "platform/state/state.h"
#include "presentation/screens/startup/startup_route.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tav {

// Shows the screen that the state calls for and switches by itself when the settings, the accounts or the
// signed-in user change: the screens it shows never navigate, they only change state. A screen is made
// anew only when the target changes, so a re-read never disturbs what the user is typing.
class StartupRouter : public QWidget {
    Q_OBJECT

public:
    explicit StartupRouter(state::Container& container, QWidget* parent = nullptr);

    StartupTarget target() const { return m_route.target; }
    QWidget* currentScreen() const { return m_screen; }

signals:
    // A new screen is shown (not sent when a re-read keeps the same one).
    void screenChanged(tav::StartupTarget target);

private:
    void refresh();
    void showRoute(const StartupRoute& route);
    QWidget* makeScreen(const StartupRoute& route);
    void retry();

    state::Container& m_container;
    state::Watcher m_watch;
    QVBoxLayout* m_layout = nullptr;
    StartupRoute m_route;
    QPointer<QWidget> m_screen;
};

}  // namespace tav
