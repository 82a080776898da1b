#pragma once

#include <concepts>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace tav::state::detail {

// Whether values of T can be compared, so that an entry recomputed to an equal value notifies nobody.
// std::vector and std::map declare == for any element, so look at what they hold.
template <class T>
struct Comparable : std::bool_constant<std::equality_comparable<T>> {};
template <class T, class A>
struct Comparable<std::vector<T, A>> : Comparable<T> {};
template <class T>
struct Comparable<std::optional<T>> : Comparable<T> {};
template <class A, class B>
struct Comparable<std::pair<A, B>> : std::bool_constant<Comparable<A>::value && Comparable<B>::value> {};
template <class K, class V, class C, class A>
struct Comparable<std::map<K, V, C, A>> : std::bool_constant<Comparable<K>::value && Comparable<V>::value> {};

template <class T>
bool sameValue(const T& a, const T& b) {
    if constexpr (Comparable<T>::value)
        return a == b;
    else
        return false;
}

}  // namespace tav::state::detail
