#pragma once

#include "platform/state/async_node.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tav::state {

namespace detail {
template <class N>
class AsyncNotifierNode;
}

// Asynchronous state owned by an object with commands: build() gives the first value as an asynchronous
// computation would (value, QFuture, or a throw, retried by the policy); commands set the state.
//   class SchoolConfigNotifier : public state::AsyncNotifier<std::optional<SchoolConfigModel>> {
//   public:
//       state::AsyncResult<std::optional<SchoolConfigModel>> build(state::Ref& ref) override { ... }
//       void saveConfig(const SchoolConfigModel& c) {
//           ref().read(schoolConfigRepositoryProvider).saveConfig(c);  // a failure goes to the caller
//           setData(c);
//           ref().invalidate(schoolConfigProvider);
//       }
//   };
//   inline const state::AsyncNotifierProvider<SchoolConfigNotifier> schoolConfigNotifierProvider;
template <class T>
class AsyncNotifier {
public:
    using Value = T;

    AsyncNotifier() = default;
    virtual ~AsyncNotifier() = default;
    AsyncNotifier(const AsyncNotifier&) = delete;
    AsyncNotifier& operator=(const AsyncNotifier&) = delete;

    virtual AsyncResult<T> build(Ref& ref) = 0;

    const AsyncValue<T>& state() const;
    // Replaces the state (and drops a pending build or retry).
    void setState(AsyncValue<T> state);
    void setData(T value) { setState(AsyncValue<T>::data(std::move(value))); }

protected:
    Ref& ref() { return *m_ref; }

private:
    template <class N>
    friend class detail::AsyncNotifierNode;

    detail::AsyncNode<T>* m_node = nullptr;
    std::optional<Ref> m_ref;
};

namespace detail {

template <class N>
class AsyncNotifierNode final : public AsyncNode<typename N::Value> {
public:
    using T = typename N::Value;

    AsyncNotifierNode(Container& container, std::unique_ptr<N> notifier)
        : AsyncNode<T>(container), m_notifier(std::move(notifier)) {
        auto& base = static_cast<AsyncNotifier<T>&>(*m_notifier);
        base.m_node = this;
        base.m_ref.emplace(container, this);
    }

    N& notifier() noexcept { return *m_notifier; }

protected:
    AsyncResult<T> run(Ref& ref) override { return m_notifier->build(ref); }

private:
    std::unique_ptr<N> m_notifier;
};

}  // namespace detail

template <class T>
const AsyncValue<T>& AsyncNotifier<T>::state() const {
    return m_node->get();
}

template <class T>
void AsyncNotifier<T>::setState(AsyncValue<T> state) {
    m_node->replace(std::move(state));
}

template <class N>
class AsyncNotifierProvider {
public:
    using Value = typename N::Value;
    using Compute = std::function<std::unique_ptr<N>()>;  // the notifier's factory
    using NodeType = detail::AsyncNotifierNode<N>;

    AsyncNotifierProvider() : m_factory([] { return std::make_unique<N>(); }), m_make(&make) {}
    explicit AsyncNotifierProvider(Compute factory) : m_factory(std::move(factory)), m_make(&make) {}
    AsyncNotifierProvider(const AsyncNotifierProvider&) = delete;
    AsyncNotifierProvider& operator=(const AsyncNotifierProvider&) = delete;

    std::unique_ptr<detail::Node> makeNode(Container& container) const { return m_make(*this, container); }

private:
    // Made where the entry is defined: a unit that only reads the entry compiles none of the node's code.
    static std::unique_ptr<detail::Node> make(const AsyncNotifierProvider& self, Container& container) {
        return std::make_unique<NodeType>(container, container.computationFor(&self, self.m_factory)());
    }

    Compute m_factory;
    std::unique_ptr<detail::Node> (*m_make)(const AsyncNotifierProvider&, Container&);
};

}  // namespace tav::state
