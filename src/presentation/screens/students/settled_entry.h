#pragma once

#include "platform/state/state.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <type_traits>
#include <utility>

namespace tav {

// Waits for an asynchronous entry to settle, from outside any computation (a dialog about to build a
// document): `then` runs with the entry's value once it holds data or an error, at once when it already
// does, else when it settles. Nothing runs once `context` is gone.
//
//   whenSettled(m_container, schoolConfigProvider, this, [this](const auto& config) { ... });
template <class E, class F>
void whenSettled(state::Container& container, const E& entry, QObject* context, F then) {
    const auto& now = container.read(entry);
    if (!now.isLoading()) {
        then(now);
        return;
    }
    // A family's instance is a small value; a plain entry is a global that outlives everything.
    using Held = std::conditional_t<std::is_copy_constructible_v<E>, E, const E*>;
    Held held = [&]() -> Held {
        if constexpr (std::is_copy_constructible_v<E>)
            return entry;
        else
            return &entry;
    }();
    auto self = std::make_shared<QPointer<state::Watcher>>();
    auto* watcher = new state::Watcher(container, context, [self, held, then = std::move(then)]() mutable {
        state::Watcher* w = *self;
        if (!w) return;
        const auto& value = [&]() -> decltype(auto) {
            if constexpr (std::is_copy_constructible_v<E>)
                return w->watch(held);
            else
                return w->watch(*held);
        }();
        if (value.isLoading()) return;
        w->deleteLater();
        *self = nullptr;
        then(value);
    });
    *self = watcher;
    watcher->watch(entry);
}

}  // namespace tav
