#pragma once

#include "platform/state/container.h"
#include "platform/state/node.h"

#include <QObject>

#include <functional>
#include <utility>
#include <vector>

namespace tav::state {

// The widget side of watching: a screen holds one (as a member, or as a child QObject) and reads entries
// through it inside its refresh; whenever anything it watched changes, refresh runs again, once per
// event-loop turn however many changes came, and not at all when every watched entry recomputed to an
// equal value. Each refresh starts a new set of watched entries.
//   PaymentsScreen::PaymentsScreen(state::Container& c, QWidget* parent)
//       : QWidget(parent), m_watch(c, this, [this] { refresh(); }) { refresh(); }
//   void PaymentsScreen::refresh() { showAsync(m_list, m_watch.watch(paymentListProvider)); }
class Watcher : public QObject, private detail::Listener {
public:
    Watcher(Container& container, QObject* owner, std::function<void()> refresh);
    ~Watcher() override;

    // Reads an entry (same results as Container::read) and watches it.
    template <class E>
    decltype(auto) watch(const E& entry) {
        auto& node = container().nodeFor(entry);
        node.ensureFresh();
        subscribe(node);
        return node.get();
    }

    Container& container() const;

private:
    friend class Container;

    void entryChanged() override;
    void subscribe(detail::Node& node);
    void unsubscribeAll();
    void turn();
    void detach();

    Container* m_container;
    std::function<void()> m_refresh;
    std::vector<std::pair<detail::Node*, quint64>> m_watched;  // with the versions shown
    bool m_scheduled = false;
};

}  // namespace tav::state
