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

}  // namespace tav
