#pragma once

#include "platform/state/async_value.h"

#include <QtGlobal>

#include <unordered_set>
#include <utility>
#include <vector>

namespace tav::state {

class Container;
class Ref;

namespace detail {

// Thrown by Ref::await while the awaited entry is loading: the computation stops and its entry reads as
// loading until the awaited one settles. Not an std::exception, so a computation's own handlers miss it.
struct PendingDependency {};

// Thrown inside a computation when an entry it reads has failed: final at once, never retried.
struct DependencyFailure {
    AsyncError error;
};

// Told that something it watched may have changed (it checks later, on its own turn).
class Listener {
public:
    virtual void entryChanged() = 0;

protected:
    ~Listener() = default;
};

enum class Cause { First, Refresh, Reload, Retry };

// One live entry in a container: its place in the dependency graph and its freshness. Subclasses hold the
// value and run the computation.
//
// Recomputation is lazy and glitch-free: a change marks the dependents "to check" and tells their listeners;
// an entry recomputes when next read, and only if one of the entries it read last time really changed
// (each entry carries a version that moves only when its value does).
class Node {
public:
    explicit Node(Container& container);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Brings the value up to date, recomputing if it was invalidated or a dependency changed.
    void ensureFresh();
    // Explicit invalidation: recompute at next read, keeping the previous value on screen meanwhile.
    void invalidate();

    quint64 version() const noexcept { return m_version; }
    quint64 builtSequence() const noexcept { return m_builtSequence; }
    bool isComputing() const noexcept { return m_computing; }
    Container& container() const noexcept { return m_container; }

    void addDependency(Node& dependency);
    // Recompute this node whenever `followed` is invalidated, even if it then recomputes to an equal
    // value; this node does not read it. Kept until this node next recomputes.
    void followInvalidationsOf(Node& followed);
    // The same for every instance of a keyed family, present or future.
    void followInvalidationsOfFamily(const void* family);
    // Set once by the container for an instance of a keyed family.
    void setFamily(const void* family) noexcept { m_family = family; }
    void addListener(Listener* listener) { m_listeners.insert(listener); }
    void removeListener(Listener* listener) { m_listeners.erase(listener); }

    // Waits for the work whose outcome this value is loading for (a future of its own, or one of an entry it
    // read) and takes that outcome in; false when nothing is pending. Blocks the calling thread: for a read
    // that wants a value now (Container::read), never for what a screen watches.
    virtual bool waitForPending();

protected:
    // Runs the computation; must not throw (each kind turns failures into its own state).
    virtual void compute(Cause cause, Ref& ref) = 0;
    // The value changed: published at once, or at the end of the running computation.
    void valueChanged();
    // Recompute now because a retry is due.
    void retryNow();

private:
    enum class Freshness { Clean, Check, Dirty };

    // What a computation linked this node to: the entries it read, those whose invalidations it follows.
    struct Links {
        std::vector<std::pair<Node*, quint64>> dependencies;
        std::vector<Node*> followed;
        std::vector<const void*> families;
    };

    void run(Cause cause);
    void dropStaleLinks(const Links& previous);
    void publish();
    void markCheck();
    void notifyListeners();

    Container& m_container;
    const void* m_family = nullptr;  // the keyed family this node is an instance of
    Freshness m_freshness = Freshness::Dirty;
    bool m_built = false;
    bool m_explicit = false;
    bool m_retryDue = false;
    bool m_computing = false;
    bool m_changedWhileComputing = false;
    bool m_invalidating = false;  // breaks cycles of followers
    quint64 m_version = 0;
    quint64 m_builtSequence = 0;
    std::vector<std::pair<Node*, quint64>> m_dependencies;  // read by the last computation, with versions seen
    std::unordered_set<Node*> m_dependents;
    std::vector<Node*> m_followed;  // nodes whose invalidation this one follows
    std::vector<const void*> m_followedFamilies;
    std::unordered_set<Node*> m_followers;  // nodes invalidated along with this one
    std::unordered_set<Listener*> m_listeners;
};

}  // namespace detail
}  // namespace tav::state
