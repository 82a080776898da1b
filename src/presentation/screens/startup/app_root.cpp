#include "presentation/screens/startup/app_root.h"

#include "presentation/screens/startup/startup_router.h"

#include <QVBoxLayout>

#include <utility>

namespace tav {

AppRoot::AppRoot(QWidget* parent) : AppRoot(std::make_unique<state::Container>(), parent) {}

AppRoot::AppRoot(std::unique_ptr<state::Container> container, QWidget* parent)
    : QWidget(parent), m_container(std::move(container)) {
    m_router = new StartupRouter(*m_container, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_router);
}

AppRoot::~AppRoot() {
    // The screens hold the container: they go first, then the container runs its disposers.
    delete m_router;
}

}  // namespace tav

#include "moc_app_root.cpp"
