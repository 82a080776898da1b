/*
 * Implements lazy, version-based recomputation. publish() bumps a node's version and marks its
 * dependents Check, transitively. ensureFresh() on a Check node refreshes each dependency and
 * recomputes only if a version it saw has moved. invalidate() differs: it marks the node Dirty
 * with a Refresh cause and passes to followers rather than through versions. run() lets the
 * computation remake its links, then drops only those it did not remake.
 */
#include "platform/state/node.h"

#include "platform/state/container.h"
#include "platform/state/ref.h"

#include <algorithm>

namespace tav::state::detail {

Node::Node(Container& container) : m_container(container) {}

Node::~Node() = default;

void Node::ensureFresh() {
    // m_computing means this node's own computation is on the stack, so reading it again is a
    // cycle.
    if (m_computing) throw ProgrammingError("Dépendance circulaire entre entrées d’état");
    if (m_freshness == Freshness::Clean) return;
    if (m_freshness == Freshness::Check) {
        // Indexed: a dependency's recomputation never touches this list, but stay safe against growth.
        for (std::size_t i = 0; i < m_dependencies.size(); ++i) {
            Node* dependency = m_dependencies[i].first;
            dependency->ensureFresh();
            // For example, a dependency seen at version 4 that is now at 5 has changed, so the
            // node recomputes. If every version still matches, the node turns Clean without
            // running.
            if (dependency->version() != m_dependencies[i].second) {
                m_freshness = Freshness::Dirty;
                break;
            }
        }
        if (m_freshness == Freshness::Check) {
            m_freshness = Freshness::Clean;
            return;
        }
    }
    // The first applicable cause wins. A node both invalidated and due for a retry recomputes as
    // Refresh.
    const Cause cause = !m_built     ? Cause::First
                        : m_explicit ? Cause::Refresh
                        : m_retryDue ? Cause::Retry
                                     : Cause::Reload;
    run(cause);
}

void Node::invalidate() {
    // Returns at once if re-entered through a cycle of followers.
    if (m_invalidating) return;
    m_invalidating = true;
    m_explicit = true;
    // During its own computation the node is only marked Dirty. run() has already set Clean, so
    // Dirty survives and the next read recomputes.
    if (m_computing) {
        m_freshness = Freshness::Dirty;
    } else {
        const bool wasClean = m_freshness == Freshness::Clean;
        m_freshness = Freshness::Dirty;
        // When it was already stale, its dependents and listeners know.
        if (wasClean) {
            // Only a Clean node notifies, because a Check or Dirty node told its listeners and
            // dependents when it left Clean.
            notifyListeners();
            for (Node* dependent : m_dependents) dependent->markCheck();
        }
    }
    // Followers go too, whatever this node's state: they may follow an entry never computed.
    std::vector<Node*> followers(m_followers.begin(), m_followers.end());
    if (m_family) {
        const auto& ofFamily = m_container.familyFollowers(m_family);
        followers.insert(followers.end(), ofFamily.begin(), ofFamily.end());
    }
    for (Node* follower : followers) follower->invalidate();
    m_invalidating = false;
}

// Stops at the first dependency that waited, so one call takes in at most one outcome.
// Container::read repeats the call.
bool Node::waitForPending() {
    // Indexed: taking an outcome in recomputes nothing here, but stay safe against growth.
    for (std::size_t i = 0; i < m_dependencies.size(); ++i)
        if (m_dependencies[i].first->waitForPending()) return true;
    return false;
}

void Node::addDependency(Node& dependency) {
    for (auto& [node, seen] : m_dependencies) {
        if (node == &dependency) {
            // A repeated read only updates the version seen, so each dependency appears once.
            seen = dependency.version();
            return;
        }
    }
    m_dependencies.emplace_back(&dependency, dependency.version());
    dependency.m_dependents.insert(this);
}

void Node::followInvalidationsOf(Node& followed) {
    if (&followed == this) return;
    for (Node* known : m_followed)
        if (known == &followed) return;
    m_followed.push_back(&followed);
    followed.m_followers.insert(this);
}

void Node::followInvalidationsOfFamily(const void* family) {
    for (const void* known : m_followedFamilies)
        if (known == family) return;
    m_followedFamilies.push_back(family);
    m_container.addFamilyFollower(family, *this);
}

void Node::valueChanged() {
    if (m_computing)
        m_changedWhileComputing = true;
    else
        publish();
}

void Node::retryNow() {
    // Sets m_retryDue so that ensureFresh() picks Retry, unless the node was never built or was
    // invalidated.
    m_retryDue = true;
    m_freshness = Freshness::Dirty;
    ensureFresh();
}

void Node::run(Cause cause) {
    // Set before compute, so an invalidation that arrives during the computation (marking Dirty)
    // outlasts it.
    m_freshness = Freshness::Clean;
    m_explicit = false;
    m_retryDue = false;
    // The computation makes its links again; those it no longer makes go afterwards. Most recomputations
    // read the same entries, so their links stay in place rather than being undone and remade.
    Links previous{std::move(m_dependencies), std::move(m_followed), std::move(m_followedFamilies)};
    m_dependencies.clear();
    m_followed.clear();
    m_followedFamilies.clear();
    // The previous computation's disposers run before the new computation starts.
    m_container.runDisposersOf(*this);

    m_computing = true;
    m_changedWhileComputing = false;
    Ref ref(m_container, this);
    try {
        compute(cause, ref);
    } catch (...) {
        m_computing = false;
        dropStaleLinks(previous);
        throw;
    }
    m_computing = false;
    dropStaleLinks(previous);
    if (!m_built) {
        m_built = true;
        // Taken when the first build ends. If A reads B, B finishes first (sequence 5) and A gets
        // 6, so at teardown A is destroyed before B.
        m_builtSequence = m_container.nextSequence();
    }
    if (m_changedWhileComputing) publish();
}

void Node::publish() {
    // The version changes only here. Dependents in Check compare against it.
    ++m_version;
    notifyListeners();
    for (Node* dependent : m_dependents) dependent->markCheck();
}

void Node::markCheck() {
    // Stops at nodes that are not Clean, so one change reaches each node at most once.
    if (m_freshness != Freshness::Clean) return;
    m_freshness = Freshness::Check;
    notifyListeners();
    for (Node* dependent : m_dependents) dependent->markCheck();
}

void Node::dropStaleLinks(const Links& previous) {
    auto kept = [](const auto& list, const auto& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    for (const auto& [node, seen] : previous.dependencies) {
        const bool stillRead = std::any_of(m_dependencies.begin(), m_dependencies.end(),
                                           [node = node](const auto& d) { return d.first == node; });
        // Only nodes that were not read again lose this node as a dependent. Nodes still read keep
        // their back-link untouched.
        if (!stillRead) node->m_dependents.erase(this);
    }
    for (Node* followed : previous.followed)
        if (!kept(m_followed, followed)) followed->m_followers.erase(this);
    for (const void* family : previous.families)
        if (!kept(m_followedFamilies, family)) m_container.removeFamilyFollower(family, *this);
}

void Node::notifyListeners() {
    for (Listener* listener : m_listeners) listener->entryChanged();
}

}  // namespace tav::state::detail
