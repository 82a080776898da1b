#pragma once

#include "platform/state/container.h"
#include "platform/state/equality.h"
#include "platform/state/node.h"
#include "platform/state/ref.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tav::state {

namespace detail {

// A plain value. A computation that throws stores the exception, rethrown to every reader.
template <class T>
class PlainNode : public Node {
public:
    using Compute = std::function<T(Ref&)>;

    PlainNode(Container& container, Compute compute) : Node(container), m_compute(std::move(compute)) {}

    T& get() {
        if (m_failure) std::rethrow_exception(m_failure);
        return *m_value;
    }
    const std::exception_ptr& failure() const noexcept { return m_failure; }

    // A value set from outside the computation (a notifier's state); equal values notify nobody.
    void replace(T value) { store(std::move(value)); }

protected:
    void compute(Cause, Ref& ref) override {
        try {
            store(m_compute(ref));
        } catch (const PendingDependency&) {
            fail(std::make_exception_ptr(
                ProgrammingError("Une entrée simple ne peut pas attendre une entrée asynchrone : qu’elle la "
                                 "surveille et lise son état")));
        } catch (const DependencyFailure& failure) {
            fail(failure.error.exception());
        } catch (...) {
            fail(std::current_exception());
        }
    }

private:
    void store(T&& value) {
        if (!m_failure && m_value && sameValue(*m_value, value)) return;
        m_failure = nullptr;
        m_value.reset();
        m_value.emplace(std::move(value));
        valueChanged();
    }
    void fail(std::exception_ptr failure) {
        m_failure = std::move(failure);
        valueChanged();
    }

    Compute m_compute;
    std::optional<T> m_value;
    std::exception_ptr m_failure;
};

}  // namespace detail

// A plain entry: a value computed from other entries (a repository, a derived figure). For a service that
// cannot move, hold it in a std::unique_ptr or std::shared_ptr.
//   inline const state::Provider<std::optional<QString>> currentAcademicYearProvider{
//       [](state::Ref& ref) -> std::optional<QString> { ... }};
template <class T>
class Provider {
public:
    using Value = T;
    using Compute = std::function<T(Ref&)>;
    using NodeType = detail::PlainNode<T>;

    Provider(Compute compute) : m_compute(std::move(compute)), m_make(&make) {}
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    std::unique_ptr<detail::Node> makeNode(Container& container) const { return m_make(*this, container); }

private:
    // Made where the entry is defined: a unit that only reads the entry compiles none of the node's code.
    static std::unique_ptr<detail::Node> make(const Provider& self, Container& container) {
        return std::make_unique<NodeType>(container, container.computationFor(&self, self.m_compute));
    }

    Compute m_compute;
    std::unique_ptr<detail::Node> (*m_make)(const Provider&, Container&);
};

}  // namespace tav::state
