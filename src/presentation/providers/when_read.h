#pragma once

#include "platform/state/state.h"
#include "platform/state/watcher.h"
#include "platform/workers/worker_pool.h"

#include <QFuture>
#include <QObject>
#include <QPromise>

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

namespace tav {

namespace detail {

// Watches entries until `check` says it is done with them, then goes.
class ReadWaiter : public QObject {
public:
    ReadWaiter(state::Container& container, QObject* context, std::function<bool(state::Watcher&)> check)
        : QObject(context), m_watch(container, this, [this] { run(); }), m_check(std::move(check)) {}
    // Whether it was done at once.
    bool runNow() { return m_check(m_watch); }

private:
    void run() {
        if (m_check(m_watch)) deleteLater();
    }

    state::Watcher m_watch;
    std::function<bool(state::Watcher&)> m_check;
};

// How an entry is held while waited for: a provider (one of the program's, never copied: it is the entry) by its
// address, a family's entry (a family and its argument) by value.
template <class Entry>
auto hold(const Entry& entry) {
    if constexpr (std::is_copy_constructible_v<Entry>)
        return entry;
    else
        return &entry;
}
template <class Entry>
const Entry& held(const Entry& entry) {
    return entry;
}
template <class Entry>
const Entry& held(const Entry* entry) {
    return *entry;
}

}  // namespace detail

template <class Entry>
using EntryValue = std::decay_t<decltype(std::declval<state::Container&>().read(std::declval<const Entry&>()).value())>;

// The values of asynchronous entries once every one of them is read, for work that needs them whole (an export):
// at once when they are, else when the last read ends, so that a list still being read (the screen just opened,
// a payment just written) is waited for rather than taken for empty or as it was. The future fails with an entry's
// error when one cannot be read, and is cancelled if `context` goes first. The entries: the program's providers,
// or a family's entries.
template <class... Entries>
auto whenRead(state::Container& container, QObject* context, const Entries&... entries) {
    using Values = std::tuple<EntryValue<Entries>...>;
    auto promise = std::make_shared<QPromise<Values>>();
    promise->start();
    QFuture<Values> future = promise->future();
    auto check = [promise, watched = std::make_tuple(detail::hold(entries)...)](state::Watcher& watch) {
        return std::apply(
            [&](const auto&... entry) {
                const auto read = std::forward_as_tuple(watch.watch(detail::held(entry))...);
                return std::apply(
                    [&](const auto&... value) {
                        const state::AsyncError* error = nullptr;
                        ((error = error ? error : (value.isError() ? value.error() : nullptr)), ...);
                        if (error) {
                            promise->setException(error->exception());
                        } else if ((value.isData() && ...)) {
                            promise->addResult(Values(value.value()...));
                        } else {
                            return false;
                        }
                        promise->finish();
                        return true;
                    },
                    read);
            },
            watched);
    };
    auto* waiter = new detail::ReadWaiter(container, context, std::move(check));
    if (waiter->runNow()) delete waiter;
    return future;
}

// `work` on the program's workers with the entries' values once they are read (whenRead): its future, which fails
// as whenRead's does.
//   runWhenRead(m_container, this, [](const std::vector<PaymentModel>& payments, const StudentRoll& pupils) {
//       return ExcelExport::payments(payments, pupils);
//   }, paymentListProvider, yearStudentsProvider);
template <class Work, class... Entries>
auto runWhenRead(state::Container& container, QObject* context, Work work, const Entries&... entries) {
    using Values = std::tuple<EntryValue<Entries>...>;
    return whenRead(container, context, entries...).then(workerPool(), [work = std::move(work)](const Values& values) {
        lowerWorkerPriority();
        return std::apply(work, values);
    });
}

}  // namespace tav
