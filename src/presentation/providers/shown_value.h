#pragma once

#include "platform/state/async_value.h"

namespace tav {

// What a card or figure shows of an asynchronous entry whose failure is not its to report: the value, the
// previous one while the entry recomputes, and `fallback` (zero, an empty list) before the first value and
// after a failure.
//   const FinancialSummary summary = shownOr(m_watch.watch(monthlySummaryProvider), FinancialSummary::empty());
template <class T>
T shownOr(const state::AsyncValue<T>& value, T fallback) {
    if (value.isError() || !value.hasValue()) return fallback;
    return value.value();
}

// The same for a list, without copying it: an empty one before the first value and after a failure. Read it at
// once: the reference lasts until the entry next recomputes.
template <class T>
const T& shownRef(const state::AsyncValue<T>& value) {
    static const T empty{};
    if (value.isError() || !value.hasValue()) return empty;
    return value.value();
}

}  // namespace tav
