#pragma once

#include <concepts>
#include <optional>
#include <utility>

namespace tav {

// An argument of a copy for a field that may hold nothing. It tells three cases apart:
// left out (keep the field), given a value (replace it), given as nothing (clear it).
//   cfg.copyWith({.website = "https://..."})      // replaced
//   cfg.copyWith({.website = std::nullopt})       // cleared
//   cfg.copyWith({.website = form.website()})     // an std::optional: replaced or cleared
//   cfg.copyWith({})                              // kept
template <typename T>
class Maybe {
public:
    Maybe() = default;
    Maybe(std::nullopt_t) : m_given(true) {}
    Maybe(std::optional<T> value) : m_given(true), m_value(std::move(value)) {}
    template <typename U>
    requires(std::constructible_from<T, U&&> && !std::same_as<std::remove_cvref_t<U>, Maybe> &&
             !std::same_as<std::remove_cvref_t<U>, std::optional<T>> &&
             !std::same_as<std::remove_cvref_t<U>, std::nullopt_t>) Maybe(U&& value)
        : m_given(true), m_value(T(std::forward<U>(value))) {}

    bool given() const { return m_given; }
    const std::optional<T>& value() const { return m_value; }

    // The field's new content: the given one, or the current one when left out.
    std::optional<T> applyTo(const std::optional<T>& current) const { return m_given ? m_value : current; }

private:
    bool m_given = false;
    std::optional<T> m_value{};
};

}  // namespace tav
