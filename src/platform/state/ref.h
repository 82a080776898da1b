#pragma once

#include "platform/state/container.h"
#include "platform/state/node.h"

#include <functional>

namespace tav::state {

// What a computation (or a notifier) uses to reach other entries. Valid only while its computation runs,
// except read, invalidate and notifier, which a notifier's commands may use at any time.
class Ref {
public:
    Ref(Container& container, detail::Node* node) : m_container(&container), m_node(node) {}

    // Reads an entry and recomputes this one whenever it changes. Same results as Container::read.
    template <class E>
    decltype(auto) watch(const E& entry) {
        auto& node = m_container->nodeFor(entry);
        node.ensureFresh();
        if (!inComputation()) throw ProgrammingError("Ref::watch hors d’un calcul d’entrée d’état");
        m_node->addDependency(node);
        return valueOf(node);
    }

    // Reads an entry once, without watching it.
    template <class E>
    decltype(auto) read(const E& entry) {
        auto& node = m_container->nodeFor(entry);
        node.ensureFresh();
        return valueOf(node);
    }

    // Watches an asynchronous entry and gives its data. While it is loading, this computation stops and its
    // own entry reads as loading until the awaited one settles (then it reruns); if it failed, this one
    // fails with the same error, at once and without retry. Do not catch-all around it.
    template <class E>
    const auto& await(const E& entry) {
        const auto& value = watch(entry);
        if (value.isData()) return value.value();
        if (value.isError()) throw detail::DependencyFailure{*value.error()};
        throw detail::PendingDependency{};
    }

    // Recomputes this entry whenever `entry` is invalidated, even when `entry` then comes back equal, without
    // reading it (an entry "recomputed with" another). Given a whole AsyncFamily, whenever any of its
    // instances is. Call it before anything that may await, so that a pending computation keeps the link.
    template <class E>
    void recomputeWith(const E& entry) {
        if (!inComputation()) throw ProgrammingError("Ref::recomputeWith hors d’un calcul d’entrée d’état");
        if constexpr (detail::WholeFamily<E>)
            m_node->followInvalidationsOfFamily(&entry);
        else
            m_node->followInvalidationsOf(m_container->nodeFor(entry));
    }

    template <class E>
    void invalidate(const E& entry) {
        m_container->invalidate(entry);
    }

    template <class E>
    auto& notifier(const E& entry) {
        return m_container->notifier(entry);
    }

    // Runs when this entry's value is discarded: before it recomputes, or when the container is destroyed.
    void onDispose(std::function<void()> disposer) {
        if (!inComputation()) throw ProgrammingError("Ref::onDispose hors d’un calcul d’entrée d’état");
        m_container->addDisposer(*m_node, std::move(disposer));
    }

    Container& container() const noexcept { return *m_container; }

private:
    bool inComputation() const noexcept { return m_node && m_node->isComputing(); }

    template <class N>
    decltype(auto) valueOf(N& node) {
        // A failed plain entry counts as a dependency failure for the computation that reads it.
        if constexpr (requires { node.failure(); }) {
            if (inComputation() && node.failure()) throw detail::DependencyFailure{AsyncError(node.failure())};
        }
        return node.get();
    }

    Container* m_container;
    detail::Node* m_node;
};

}  // namespace tav::state
