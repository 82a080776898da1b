#pragma once

#include "platform/state/programming_error.h"

#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace tav::state {

// A failure held by an asynchronous value: the exception itself and its text for the user.
class AsyncError {
public:
    explicit AsyncError(std::exception_ptr error);

    const std::exception_ptr& exception() const noexcept { return m_error; }
    // tav::Error's French message, else what() read as UTF-8, else "Erreur inconnue".
    const QString& message() const noexcept { return m_message; }
    [[noreturn]] void rethrow() const;

private:
    std::exception_ptr m_error;
    QString m_message;
};

enum class Phase { Loading, Error, Data };

// Why an asynchronous value is loading; it decides what a screen shows meanwhile.
enum class LoadingReason {
    None,       // not loading
    FirstLoad,  // no earlier value or error
    Refresh,    // the entry itself was invalidated: the previous value or error stays on screen
    Reload,     // an entry it watches changed: show loading
    Retry,      // a retry after a failure is pending: show loading
};

// The display rule, as a pure function: what a screen shows for a value in this state. Loading shows only
// while there is no earlier value or error, while recomputing because a watched input changed, or while a
// retry is pending; after an explicit invalidation the previous value (or error) stays until the new one.
Phase displayOf(Phase phase, LoadingReason reason, bool hasValue, bool hasError);

// The state of an asynchronous entry: loading, error or data. A loading value keeps the previous value and
// error (if any); an error keeps the previous value; data stands alone.
template <class T>
class AsyncValue {
public:
    AsyncValue() = default;  // loading, first load

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) {
        AsyncValue v;
        v.m_phase = Phase::Data;
        v.m_reason = LoadingReason::None;
        v.m_value.emplace(std::move(value));
        return v;
    }
    static AsyncValue failure(AsyncError error) { return AsyncValue().failed(std::move(error)); }

    Phase phase() const noexcept { return m_phase; }
    LoadingReason loadingReason() const noexcept { return m_reason; }
    bool isLoading() const noexcept { return m_phase == Phase::Loading; }
    bool isError() const noexcept { return m_phase == Phase::Error; }
    bool isData() const noexcept { return m_phase == Phase::Data; }

    // The latest value: the data, or the previous value kept while loading or after a failure.
    bool hasValue() const noexcept { return m_value.has_value(); }
    const T* valueOrNull() const noexcept { return m_value ? &*m_value : nullptr; }
    const T& value() const {
        if (!m_value) throw ProgrammingError("Valeur asynchrone lue sans valeur disponible");
        return *m_value;
    }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    // The error: the failure, the one carried while a retry is pending, or the previous one while refreshing.
    const AsyncError* error() const noexcept { return m_error ? &*m_error : nullptr; }

    Phase display() const { return displayOf(m_phase, m_reason, hasValue(), m_error.has_value()); }

    // Calls the branch that the display rule picks: loading(), error(const AsyncError&) or data(const T&).
    template <class OnLoading, class OnError, class OnData>
    decltype(auto) when(OnLoading&& loading, OnError&& error, OnData&& data) const {
        switch (display()) {
            case Phase::Data:
                return std::forward<OnData>(data)(*m_value);
            case Phase::Error:
                return std::forward<OnError>(error)(*m_error);
            case Phase::Loading:
                break;
        }
        return std::forward<OnLoading>(loading)();
    }

    // Transitions, used by the container.
    AsyncValue reloading(LoadingReason reason) && {
        m_phase = Phase::Loading;
        m_reason = reason;
        return std::move(*this);
    }
    AsyncValue retrying(AsyncError error) && {
        m_phase = Phase::Loading;
        m_reason = LoadingReason::Retry;
        m_error.emplace(std::move(error));
        return std::move(*this);
    }
    AsyncValue failed(AsyncError error) && {
        m_phase = Phase::Error;
        m_reason = LoadingReason::None;
        m_error.emplace(std::move(error));
        return std::move(*this);
    }

private:
    Phase m_phase = Phase::Loading;
    LoadingReason m_reason = LoadingReason::FirstLoad;
    std::optional<T> m_value;
    std::optional<AsyncError> m_error;
};

}  // namespace tav::state
