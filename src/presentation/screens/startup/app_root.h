#pragma once

#include "platform/state/state.h"

#include <QWidget>

#include <memory>

namespace tav {

class StartupRouter;

// The application's content: it owns the application-wide state container and shows the start-up
// router. Destroying it disposes the container, which closes the database.
class AppRoot : public QWidget {
    Q_OBJECT

public:
    explicit AppRoot(QWidget* parent = nullptr);
    // For tests: a container prepared beforehand (entries overridden).
    explicit AppRoot(std::unique_ptr<state::Container> container, QWidget* parent = nullptr);
    ~AppRoot() override;

    state::Container& container() { return *m_container; }
    StartupRouter& router() { return *m_router; }

private:
    std::unique_ptr<state::Container> m_container;
    StartupRouter* m_router = nullptr;
};

}  // namespace tav
