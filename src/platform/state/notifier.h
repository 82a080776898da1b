#pragma once

#include "platform/state/provider.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tav::state {

namespace detail {
template <class N>
class NotifierNode;
}

// State owned by an object whose commands change it. build() gives the first state (and runs again,
// resetting it, when an entry it watches changes); setState() replaces it and tells the watchers (not when
// equal). Screens may call setState() directly for entries without commands of their own.
//   class TermNotifier : public state::Notifier<int> {
//   public:
//       int build(state::Ref&) override { return 1; }
//   };
//   inline const state::NotifierProvider<TermNotifier> selectedTermProvider;
//   container.notifier(selectedTermProvider).setState(2);
template <class S>
class Notifier {
public:
    using State = S;

    Notifier() = default;
    virtual ~Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    virtual S build(Ref& ref) = 0;

    const S& state() const { return m_node->get(); }
    void setState(S state) { m_node->replace(std::move(state)); }

protected:
    // For commands: read and invalidate other entries.
    Ref& ref() { return *m_ref; }

private:
    template <class N>
    friend class detail::NotifierNode;

    detail::PlainNode<S>* m_node = nullptr;
    std::optional<Ref> m_ref;
};

namespace detail {

template <class N>
class NotifierNode final : public PlainNode<typename N::State> {
public:
    using State = typename N::State;
    using Base = PlainNode<State>;

    NotifierNode(Container& container, std::unique_ptr<N> notifier)
        : Base(container, [this](Ref& ref) { return m_notifier->build(ref); }), m_notifier(std::move(notifier)) {
        static_cast<Notifier<State>&>(*m_notifier).m_node = this;
        static_cast<Notifier<State>&>(*m_notifier).m_ref.emplace(container, this);
    }

    const State& get() { return Base::get(); }
    N& notifier() noexcept { return *m_notifier; }

private:
    std::unique_ptr<N> m_notifier;
};

}  // namespace detail

template <class N>
class NotifierProvider {
public:
    using State = typename N::State;
    using Compute = std::function<std::unique_ptr<N>()>;  // the notifier's factory
    using NodeType = detail::NotifierNode<N>;

    NotifierProvider() : m_factory([] { return std::make_unique<N>(); }), m_make(&make) {}
    explicit NotifierProvider(Compute factory) : m_factory(std::move(factory)), m_make(&make) {}
    NotifierProvider(const NotifierProvider&) = delete;
    NotifierProvider& operator=(const NotifierProvider&) = delete;

    std::unique_ptr<detail::Node> makeNode(Container& container) const { return m_make(*this, container); }

private:
    // Made where the entry is defined: a unit that only reads the entry compiles none of the node's code.
    static std::unique_ptr<detail::Node> make(const NotifierProvider& self, Container& container) {
        return std::make_unique<NodeType>(container, container.computationFor(&self, self.m_factory)());
    }

    Compute m_factory;
    std::unique_ptr<detail::Node> (*m_make)(const NotifierProvider&, Container&);
};

}  // namespace tav::state
