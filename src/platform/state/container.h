#pragma once

#include "platform/state/node.h"
#include "platform/state/programming_error.h"
#include "platform/state/retry_policy.h"
#include "platform/state/scheduler.h"

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tav::state {

class Watcher;

struct ContainerOptions {
    std::shared_ptr<Scheduler> scheduler;  // default: TimerScheduler
    RetryPolicy retry;                     // default: defaultRetryDelay
};

namespace detail {

// Keyed instances of one family, found by argument equality: hashed when the argument can be hashed
// (texts, enumerations: thousands of pupils' balances), else ordered when it has <, else by comparison.
class FamilyTableBase {
public:
    virtual ~FamilyTableBase() = default;
    virtual std::vector<Node*> nodes() const = 0;
};

template <class Arg>
concept Hashable = requires(const Arg& a) {
    { std::hash<Arg>{}(a) } -> std::convertible_to<std::size_t>;
};

template <class Arg>
class FamilyTable final : public FamilyTableBase {
public:
    Node* find(const Arg& arg) const {
        if constexpr (isListed) {
            for (const auto& [key, node] : m_table)
                if (key == arg) return node;
            return nullptr;
        } else {
            const auto it = m_table.find(arg);
            return it == m_table.end() ? nullptr : it->second;
        }
    }
    void add(const Arg& arg, Node* node) {
        if constexpr (isListed)
            m_table.emplace_back(arg, node);
        else
            m_table.emplace(arg, node);
    }
    std::vector<Node*> nodes() const override {
        std::vector<Node*> out;
        for (const auto& entry : m_table) out.push_back(entry.second);
        return out;
    }

private:
    static constexpr bool isListed = !Hashable<Arg> && !std::totally_ordered<Arg>;
    using Table = std::conditional_t<
        Hashable<Arg>, std::unordered_map<Arg, Node*>,
        std::conditional_t<std::totally_ordered<Arg>, std::map<Arg, Node*>, std::vector<std::pair<Arg, Node*>>>>;
    Table m_table;
};

template <class E>
concept KeyedInstance = requires(const E& e) {
    e.family();
    e.arg();
};

template <class E>
concept WholeFamily = requires {
    E::isFamily;
};

}  // namespace detail

// Holds every entry's live value for the application (or a test). Entries are created at first use and
// kept until the container is destroyed; then the disposers that computations registered run, the most
// recent first, before the values are destroyed.
//
// What read() gives, by kind of entry (Ref::watch and Watcher::watch give the same):
//   Provider<T>                    T&  (a failed computation's exception is rethrown)
//   AsyncProvider<T>, StreamProvider<T>, AsyncNotifierProvider<N>, AsyncFamily<A, T>(arg)
//                                  const AsyncValue<T>&
//   NotifierProvider<N>            const N::State&
class Container {
public:
    explicit Container(ContainerOptions options = {});
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Reads the current value once, computing it first if needed. An asynchronous value whose computation
    // waits for a future (a read on a worker) is waited for: a caller that wants the value now (an export,
    // a command) gets it as when it was computed in place. Screens watch instead, and never wait.
    template <class E>
    decltype(auto) read(const E& entry) {
        auto& node = nodeFor(entry);
        node.ensureFresh();
        if constexpr (requires { node.get().isLoading(); }) {
            // Bounded: each round takes in one outcome, and a chain of entries is short.
            for (int round = 0; round < kWaitRounds && node.get().isLoading() && node.waitForPending(); ++round)
                node.ensureFresh();
        }
        return node.get();
    }

    // The value as it stands, computing it first if needed but never waiting for a future: what a screen
    // reads outside its refresh (a row's paint) while the entry may be reading.
    template <class E>
    decltype(auto) peek(const E& entry) {
        auto& node = nodeFor(entry);
        node.ensureFresh();
        return node.get();
    }

    // Discards an entry's value: it recomputes at its next read (at the next event-loop turn when something
    // on screen watches it, through its Watcher) and everything that watched it follows, as does every entry
    // that recomputes with it (Ref::recomputeWith), even when it comes back equal. An entry not yet used has
    // no value to discard: only those that recompute with it are told. Given a whole AsyncFamily,
    // invalidates every instance.
    template <class E>
    void invalidate(const E& entry) {
        if constexpr (detail::WholeFamily<E>) {
            const auto it = m_families.find(&entry);
            if (it != m_families.end())
                for (detail::Node* node : it->second->nodes()) node->invalidate();
            invalidateFamilyFollowers(&entry);
        } else if (detail::Node* node = findNode(entry)) {
            node->invalidate();
        } else if constexpr (detail::KeyedInstance<E>) {
            invalidateFamilyFollowers(entry.family());
        }
    }

    // The notifier object of a notifier entry, to call its commands.
    template <class E>
    auto& notifier(const E& entry) {
        auto& node = nodeFor(entry);
        node.ensureFresh();
        return node.notifier();
    }

    // Test support: replaces an entry's computation (a family's, for every argument; a notifier entry's
    // factory) in this container. Only before the entry's first use.
    template <class E, class F>
    void overrideWith(const E& entry, F&& computation) {
        const void* id = identityOf(entry);
        if (isUsed(id)) throw ProgrammingError("Entrée d’état remplacée après sa première utilisation");
        m_overrides[id] = std::make_shared<typename E::Compute>(std::forward<F>(computation));
    }

    // Test support: a fixed value in place of a plain or asynchronous entry (or of every instance of a family).
    template <class E, class V>
    void overrideWithValue(const E& entry, V value) {
        if constexpr (detail::WholeFamily<E>)
            overrideWith(entry, [value = std::move(value)](Ref&, const auto&) { return value; });
        else
            overrideWith(entry, [value = std::move(value)](Ref&) { return value; });
    }

    // Internal: used by entries, Ref and Watcher.
    template <class E>
    typename E::NodeType& nodeFor(const E& entry) {
        using N = typename E::NodeType;
        if constexpr (detail::KeyedInstance<E>) {
            using Arg = std::remove_cvref_t<decltype(entry.arg())>;
            auto& table = familyTable<Arg>(entry.family());
            if (detail::Node* node = table.find(entry.arg())) return static_cast<N&>(*node);
            std::unique_ptr<detail::Node> created = entry.makeNode(*this);
            N& node = static_cast<N&>(*created);
            node.setFamily(entry.family());
            table.add(entry.arg(), &node);
            m_nodes.push_back(std::move(created));
            return node;
        } else {
            const auto it = m_entries.find(&entry);
            if (it != m_entries.end()) return static_cast<N&>(*it->second);
            std::unique_ptr<detail::Node> created = entry.makeNode(*this);
            N& node = static_cast<N&>(*created);
            m_entries.emplace(&entry, &node);
            m_nodes.push_back(std::move(created));
            return node;
        }
    }

    template <class E>
    detail::Node* findNode(const E& entry) const {
        if constexpr (detail::KeyedInstance<E>) {
            using Arg = std::remove_cvref_t<decltype(entry.arg())>;
            const auto it = m_families.find(entry.family());
            return it == m_families.end() ? nullptr
                                          : static_cast<detail::FamilyTable<Arg>&>(*it->second).find(entry.arg());
        } else {
            const auto it = m_entries.find(&entry);
            return it == m_entries.end() ? nullptr : it->second;
        }
    }

    // The computation to use for an entry: its override in this container, or its own.
    template <class C>
    const C& computationFor(const void* id, const C& own) const {
        const auto it = m_overrides.find(id);
        return it == m_overrides.end() ? own : *static_cast<const C*>(it->second.get());
    }

    const RetryPolicy& retryPolicy() const noexcept { return m_retry; }
    // Schedules a task that is dropped if the container is gone when it comes due.
    void schedule(std::chrono::milliseconds delay, std::function<void()> task);
    void addDisposer(detail::Node& owner, std::function<void()> disposer);
    void runDisposersOf(detail::Node& owner);
    quint64 nextSequence() noexcept { return ++m_sequence; }
    void addWatcher(Watcher* watcher) { m_watchers.insert(watcher); }
    // Nodes invalidated whenever any instance of a keyed family is.
    void addFamilyFollower(const void* family, detail::Node& follower) { m_familyFollowers[family].insert(&follower); }
    void removeFamilyFollower(const void* family, detail::Node& follower);
    const std::unordered_set<detail::Node*>& familyFollowers(const void* family) const;
    void removeWatcher(Watcher* watcher) { m_watchers.erase(watcher); }

private:
    static constexpr int kWaitRounds = 64;

    template <class E>
    static const void* identityOf(const E& entry) {
        if constexpr (detail::KeyedInstance<E>)
            return entry.family();
        else
            return &entry;
    }

    template <class Arg>
    detail::FamilyTable<Arg>& familyTable(const void* family) {
        auto& table = m_families[family];
        if (!table) table = std::make_unique<detail::FamilyTable<Arg>>();
        return static_cast<detail::FamilyTable<Arg>&>(*table);
    }

    bool isUsed(const void* id) const;
    void invalidateFamilyFollowers(const void* family);

    struct Disposer {
        detail::Node* owner;
        std::function<void()> run;
    };

    std::shared_ptr<Scheduler> m_scheduler;
    RetryPolicy m_retry;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::vector<std::unique_ptr<detail::Node>> m_nodes;
    std::unordered_map<const void*, detail::Node*> m_entries;
    std::unordered_map<const void*, std::unique_ptr<detail::FamilyTableBase>> m_families;
    std::unordered_map<const void*, std::shared_ptr<void>> m_overrides;
    std::map<quint64, Disposer> m_disposers;  // by registration order
    std::unordered_set<Watcher*> m_watchers;
    std::unordered_map<const void*, std::unordered_set<detail::Node*>> m_familyFollowers;
    quint64 m_sequence = 0;
};

}  // namespace tav::state
