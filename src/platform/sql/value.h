#pragma once

#include <concepts>
#include <optional>
#include <utility>

namespace tav::sql {

// A field of a partial row: present with a value to write, or absent (the write leaves the column
// alone, or an insert gives it its default). For a nullable column T is std::optional<...>, so a
// present null stays distinct from an absent field.
template <class T>
class Value {
public:
    Value() = default;
    template <class U>
    requires std::constructible_from<T, U&&> &&(!std::same_as<std::remove_cvref_t<U>, Value>)Value(U&& v)
        : m_value(std::in_place, std::forward<U>(v)) {}  // NOLINT(google-explicit-constructor)

    static Value absent() { return Value(); }

    bool present() const { return m_value.has_value(); }
    const T& value() const { return *m_value; }

private:
    std::optional<T> m_value;
};

}  // namespace tav::sql
