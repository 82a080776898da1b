/*
 * watch records each node with the version it showed and listens to that node. A change notice
 * queues one turn on the event loop. The turn brings every watched node up to date. If any version
 * moved, it drops all subscriptions and calls refresh, which subscribes again through watch.
 * detach clears the subscriptions and the container pointer, after which the destructor and turn
 * return early.
 */
#include "platform/state/watcher.h"

#include <QMetaObject>

namespace tav::state {

Watcher::Watcher(Container& container, QObject* owner, std::function<void()> refresh)
    : QObject(owner), m_container(&container), m_refresh(std::move(refresh)) {
    m_container->addWatcher(this);
}

Watcher::~Watcher() {
    if (!m_container) return;
    unsubscribeAll();
    m_container->removeWatcher(this);
}

Container& Watcher::container() const {
    if (!m_container) throw ProgrammingError("Watcher utilisé après la destruction de son conteneur d’état");
    return *m_container;
}

void Watcher::entryChanged() {
    // A change already queued absorbs later ones, so many changes in one turn give one refresh.
    if (m_scheduled) return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { turn(); }, Qt::QueuedConnection);
}

void Watcher::subscribe(detail::Node& node) {
    for (auto& [watched, shown] : m_watched) {
        if (watched == &node) {
            // Watching a node again keeps its single listener and only moves the shown version
            // forward.
            shown = node.version();
            return;
        }
    }
    m_watched.emplace_back(&node, node.version());
    node.addListener(this);
}

void Watcher::unsubscribeAll() {
    for (auto& [node, shown] : m_watched) node->removeListener(this);
    m_watched.clear();
}

void Watcher::turn() {
    m_scheduled = false;
    if (!m_container) return;
    bool changed = false;
    for (std::size_t i = 0; i < m_watched.size(); ++i) {
        detail::Node* node = m_watched[i].first;
        try {
            node->ensureFresh();
        } catch (...) {
            // Only a computation in progress can refuse; none runs from the event loop.
        }
        if (node->version() != m_watched[i].second) changed = true;
    }
    if (!changed) return;
    // Dropped before refresh so that the new watched set holds exactly what refresh reads.
    unsubscribeAll();
    m_refresh();  // may destroy this watcher: nothing after it
}

void Watcher::detach() {
    unsubscribeAll();
    m_container = nullptr;
}

}  // namespace tav::state
