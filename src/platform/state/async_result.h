#pragma once

#include <QFuture>

#include <concepts>
#include <type_traits>
#include <utility>
#include <variant>

namespace tav::state {

// What an asynchronous computation returns: the value now (most computations: repositories answer at
// once), or a QFuture that delivers it later (a network look-up, an HTTP reply through a QPromise).
// Throwing is how a computation fails.
template <class T>
class AsyncResult {
public:
    AsyncResult(T value) : m_result(std::in_place_index<1>, std::move(value)) {}
    template <class U>
    requires(std::convertible_to<U&&, T> && !std::same_as<std::remove_cvref_t<U>, T> &&
             !std::same_as<std::remove_cvref_t<U>, QFuture<T>> && !std::same_as<std::remove_cvref_t<U>, AsyncResult>)
        AsyncResult(U&& value)
        : m_result(std::in_place_index<1>, T(std::forward<U>(value))) {}
    AsyncResult(QFuture<T> future) : m_result(std::in_place_index<2>, std::move(future)) {}

    // Nothing yet: the value comes later by other means (a stream's events).
    static AsyncResult later() { return AsyncResult(); }
    // A future that work on another thread fulfils, whatever this thread does: one that a reader wanting the
    // value now may wait for (Container::read). A future fulfilled by this thread's event loop (a network
    // reply) must never be waited for here, and is given plainly.
    static AsyncResult onOtherThread(QFuture<T> future) {
        AsyncResult result(std::move(future));
        result.m_waitable = true;
        return result;
    }

    bool isValue() const noexcept { return m_result.index() == 1; }
    bool isFuture() const noexcept { return m_result.index() == 2; }
    T takeValue() { return std::move(std::get<1>(m_result)); }
    QFuture<T> takeFuture() { return std::move(std::get<2>(m_result)); }
    bool isWaitable() const noexcept { return m_waitable; }

private:
    AsyncResult() = default;

    std::variant<std::monostate, T, QFuture<T>> m_result;
    bool m_waitable = false;
};

}  // namespace tav::state
