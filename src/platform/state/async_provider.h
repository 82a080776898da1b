#pragma once

#include "platform/state/async_node.h"

#include <functional>
#include <memory>
#include <utility>

namespace tav::state {

namespace detail {

template <class T>
class ComputedAsyncNode final : public AsyncNode<T> {
public:
    using Compute = std::function<AsyncResult<T>(Ref&)>;

    ComputedAsyncNode(Container& container, Compute compute) : AsyncNode<T>(container), m_compute(std::move(compute)) {}

protected:
    AsyncResult<T> run(Ref& ref) override { return m_compute(ref); }

private:
    Compute m_compute;
};

}  // namespace detail

// An asynchronous entry: loading, error or data. The computation returns the value (or throws), or a
// QFuture<T> that delivers it later; failures are retried by the container's policy.
//   inline const state::AsyncProvider<QList<UserModel>> userListProvider{
//       [](state::Ref& ref) { return ref.watch(userRepositoryProvider).getAll(); }};
template <class T>
class AsyncProvider {
public:
    using Value = T;
    using Compute = std::function<AsyncResult<T>(Ref&)>;
    using NodeType = detail::AsyncNode<T>;

    AsyncProvider(Compute compute) : m_compute(std::move(compute)), m_make(&make) {}
    AsyncProvider(const AsyncProvider&) = delete;
    AsyncProvider& operator=(const AsyncProvider&) = delete;

    std::unique_ptr<detail::Node> makeNode(Container& container) const { return m_make(*this, container); }

private:
    // Made where the entry is defined: a unit that only reads the entry compiles none of the node's code.
    static std::unique_ptr<detail::Node> make(const AsyncProvider& self, Container& container) {
        return std::make_unique<detail::ComputedAsyncNode<T>>(container,
                                                              container.computationFor(&self, self.m_compute));
    }

    Compute m_compute;
    std::unique_ptr<detail::Node> (*m_make)(const AsyncProvider&, Container&);
};

// A keyed asynchronous entry: one instance per argument value (compared with ==), each kept once created.
//   inline const state::AsyncFamily<QString, std::optional<StudentBalance>> studentBalanceProvider{
//       [](state::Ref& ref, const QString& studentId) -> std::optional<StudentBalance> { ... }};
//   ref.watch(studentBalanceProvider(id)); container.invalidate(studentBalanceProvider(id));
template <class Arg, class T>
class AsyncFamily {
public:
    using Value = T;
    using Compute = std::function<AsyncResult<T>(Ref&, const Arg&)>;
    static constexpr bool isFamily = true;

    // One instance of the family: what watch, read and invalidate take.
    class Instance {
    public:
        using Value = T;
        using Compute = AsyncFamily::Compute;
        using NodeType = detail::AsyncNode<T>;

        Instance(const AsyncFamily* family, Arg arg) : m_family(family), m_arg(std::move(arg)) {}
        const void* family() const noexcept { return m_family; }
        const Arg& arg() const noexcept { return m_arg; }

        std::unique_ptr<detail::Node> makeNode(Container& container) const {
            return m_family->m_make(*m_family, container, m_arg);
        }

    private:
        const AsyncFamily* m_family;
        Arg m_arg;
    };

    AsyncFamily(Compute compute) : m_compute(std::move(compute)), m_make(&make) {}
    AsyncFamily(const AsyncFamily&) = delete;
    AsyncFamily& operator=(const AsyncFamily&) = delete;

    Instance operator()(Arg arg) const { return Instance(this, std::move(arg)); }

private:
    // Made where the entry is defined, as for AsyncProvider.
    static std::unique_ptr<detail::Node> make(const AsyncFamily& self, Container& container, const Arg& arg) {
        return std::make_unique<detail::ComputedAsyncNode<T>>(
            container, [compute = container.computationFor(&self, self.m_compute), arg](Ref& ref) {
                return compute(ref, arg);
            });
    }

    Compute m_compute;
    std::unique_ptr<detail::Node> (*m_make)(const AsyncFamily&, Container&, const Arg&);
};

}  // namespace tav::state
