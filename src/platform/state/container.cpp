/*
 * Implements the container's non-template work: defaults, teardown, tasks that expire with the
 * container, disposers for each node, and the followers of keyed families. Disposers are kept in a
 * map keyed by sequence number, so map order is registration order. Teardown cuts off scheduled
 * tasks first, detaches watchers, runs every disposer newest first, and only then destroys the
 * values.
 */
#include "platform/state/container.h"

#include "platform/state/watcher.h"

#include <QDebug>

#include <algorithm>

namespace tav::state {

namespace {

// Logs the exception and swallows it, so nothing escapes from teardown or from a recomputation.
void runGuarded(const std::function<void()>& disposer) {
    // One failing disposer must not keep the others (closing the database...) from running.
    try {
        disposer();
    } catch (const std::exception& e) {
        qWarning("Nettoyage d’une entrée d’état en échec : %s", e.what());
    } catch (...) {
        qWarning("Nettoyage d’une entrée d’état en échec");
    }
}

}  // namespace

// If no scheduler or retry policy is given, a TimerScheduler and defaultRetryDelay are used.
Container::Container(ContainerOptions options)
    : m_scheduler(options.scheduler ? std::move(options.scheduler) : std::make_shared<TimerScheduler>()),
      m_retry(options.retry ? std::move(options.retry) : RetryPolicy(&defaultRetryDelay)) {}

Container::~Container() {
    // Every task given to the scheduler holds a weak pointer to this object; once it is reset,
    // those tasks do nothing when they fire.
    m_alive.reset();
    // Loops over a copy, so the loop is unaffected if detach() removes the watcher from the set.
    for (Watcher* watcher : std::vector<Watcher*>(m_watchers.begin(), m_watchers.end())) watcher->detach();
    m_watchers.clear();

    while (!m_disposers.empty()) {
        // Takes the newest disposer out before running it, so each one runs once. Sequences 3, 7
        // and 9 run as 9, 7, 3.
        const auto last = std::prev(m_disposers.end());
        const std::function<void()> disposer = std::move(last->second.run);
        m_disposers.erase(last);
        runGuarded(disposer);
    }

    // Values go in reverse order of their first computation: a value before those it was built from.
    std::stable_sort(m_nodes.begin(), m_nodes.end(),
                     [](const auto& a, const auto& b) { return a->builtSequence() < b->builtSequence(); });
    while (!m_nodes.empty()) m_nodes.pop_back();
}

void Container::schedule(std::chrono::milliseconds delay, std::function<void()> task) {
    // Captures a weak pointer rather than this, so a task that comes due after the container is
    // gone is skipped.
    m_scheduler->schedule(delay, [alive = std::weak_ptr<int>(m_alive), task = std::move(task)] {
        if (alive.lock()) task();
    });
}

void Container::addDisposer(detail::Node& owner, std::function<void()> disposer) {
    // nextSequence() only grows, so later registrations sort after earlier ones.
    m_disposers.emplace(nextSequence(), Disposer{&owner, std::move(disposer)});
}

void Container::runDisposersOf(detail::Node& owner) {
    std::vector<std::function<void()>> own;
    for (auto it = m_disposers.begin(); it != m_disposers.end();) {
        if (it->second.owner == &owner) {
            own.push_back(std::move(it->second.run));
            it = m_disposers.erase(it);
        } else {
            ++it;
        }
    }
    // All are removed before any runs, then they run newest first, the same order as at teardown.
    for (auto it = own.rbegin(); it != own.rend(); ++it) runGuarded(*it);
}

void Container::removeFamilyFollower(const void* family, detail::Node& follower) {
    const auto it = m_familyFollowers.find(family);
    if (it != m_familyFollowers.end()) it->second.erase(&follower);
}

const std::unordered_set<detail::Node*>& Container::familyFollowers(const void* family) const {
    // An unknown family gets a shared empty set, so the lookup never inserts into the map.
    static const std::unordered_set<detail::Node*> none;
    const auto it = m_familyFollowers.find(family);
    return it == m_familyFollowers.end() ? none : it->second;
}

void Container::invalidateFamilyFollowers(const void* family) {
    const auto& followers = familyFollowers(family);
    for (detail::Node* follower : std::vector<detail::Node*>(followers.begin(), followers.end()))
        follower->invalidate();
}

// A family counts as used once it has an instance. overrideWith checks this to refuse late
// overrides.
bool Container::isUsed(const void* id) const {
    if (m_entries.count(id)) return true;
    const auto it = m_families.find(id);
    return it != m_families.end() && !it->second->nodes().empty();
}

}  // namespace tav::state
