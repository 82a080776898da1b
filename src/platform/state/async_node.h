#pragma once

#include "platform/error/error.h"
#include "platform/state/async_result.h"
#include "platform/state/async_value.h"
#include "platform/state/container.h"
#include "platform/state/equality.h"
#include "platform/state/node.h"
#include "platform/state/ref.h"

#include <QFutureWatcher>

#include <memory>
#include <utility>

namespace tav::state::detail {

// An asynchronous value: runs the computation, follows a QFuture it returns, applies the retry policy.
template <class T>
class AsyncNode : public Node {
public:
    const AsyncValue<T>& get() const noexcept { return m_value; }

    // A state set from outside the computation (a notifier's command, a stream's event): it replaces
    // whatever was pending.
    void replace(AsyncValue<T> next) {
        ++m_generation;
        dropFuture();
        if (next.isData() && m_value.isData() && sameValue(next.value(), m_value.value())) return;
        m_value = std::move(next);
        valueChanged();
    }

    bool waitForPending() override {
        if (m_watcher) {
            if (!m_waitable) return false;
            QFuture<T> future = m_watcher->future();
            const quint64 generation = m_generation;
            dropFuture();
            try {
                future.waitForFinished();
            } catch (...) {
                // A failure is taken in below, as when the watcher tells it.
            }
            complete(std::move(future), generation);
            return true;
        }
        return m_value.isLoading() && Node::waitForPending();
    }

protected:
    explicit AsyncNode(Container& container) : Node(container) {}
    ~AsyncNode() override = default;  // the future's watcher goes with it (never from inside its own signal)

    virtual AsyncResult<T> run(Ref& ref) = 0;

    void compute(Cause cause, Ref& ref) override {
        const quint64 generation = ++m_generation;
        dropFuture();
        if (cause != Cause::Retry) m_retries = 0;
        const LoadingReason reason = reasonFor(cause);
        try {
            AsyncResult<T> result = run(ref);
            if (result.isValue()) {
                settleData(result.takeValue());
            } else if (result.isFuture()) {
                m_waitable = result.isWaitable();
                QFuture<T> future = result.takeFuture();
                if (future.isFinished()) {
                    complete(future, generation);
                } else {
                    toLoading(reason);
                    follow(std::move(future), generation);
                }
            } else {
                toLoading(reason);
            }
        } catch (const PendingDependency&) {
            toLoading(reason);
        } catch (const DependencyFailure& failure) {
            toError(failure.error);
        } catch (...) {
            fail(std::current_exception(), generation);
        }
    }

private:
    LoadingReason reasonFor(Cause cause) const {
        switch (cause) {
            case Cause::First:
                return LoadingReason::FirstLoad;
            case Cause::Refresh:
                return LoadingReason::Refresh;
            case Cause::Retry:
                return LoadingReason::Retry;
            case Cause::Reload:
                break;
        }
        // Still waiting for an earlier round (awaiting an input, say): keep showing what that round showed.
        if (m_value.isLoading() && m_value.loadingReason() != LoadingReason::Retry) return m_value.loadingReason();
        return LoadingReason::Reload;
    }

    // Each change of state is published once; recomputing to equal data, or staying in the same kind of
    // loading, publishes nothing.
    void settleData(T value) {
        if (m_value.isData() && sameValue(m_value.value(), value)) return;
        m_value = AsyncValue<T>::data(std::move(value));
        valueChanged();
    }
    void toLoading(LoadingReason reason) {
        if (m_value.isLoading() && m_value.loadingReason() == reason) return;
        m_value = std::move(m_value).reloading(reason);
        valueChanged();
    }
    void toRetrying(AsyncError error) {
        const bool wasRetrying = m_value.isLoading() && m_value.loadingReason() == LoadingReason::Retry;
        m_value = std::move(m_value).retrying(std::move(error));
        if (!wasRetrying) valueChanged();
    }
    void toError(AsyncError error) {
        m_value = std::move(m_value).failed(std::move(error));
        valueChanged();
    }

    void fail(std::exception_ptr error, quint64 generation) {
        const auto delay = container().retryPolicy()(m_retries, error);
        if (!delay) {
            toError(AsyncError(std::move(error)));
            return;
        }
        toRetrying(AsyncError(std::move(error)));
        container().schedule(*delay, [this, generation] {
            if (generation != m_generation) return;  // recomputed or replaced meanwhile
            ++m_retries;
            retryNow();
        });
    }

    void follow(QFuture<T> future, quint64 generation) {
        m_watcher = std::make_unique<QFutureWatcher<T>>();
        QObject::connect(m_watcher.get(), &QFutureWatcherBase::finished, m_watcher.get(),
                         [this, generation] { complete(m_watcher->future(), generation); });
        m_watcher->setFuture(std::move(future));
    }

    void complete(QFuture<T> future, quint64 generation) {
        if (generation != m_generation) return;
        try {
            if (future.isCanceled()) {
                future.results();  // rethrows the failure it carries, if any
                throw tav::Error(QStringLiteral("Opération interrompue"));
            }
            settleData(future.result());
        } catch (...) {
            fail(std::current_exception(), generation);
        }
    }

    // Never deleted inside its own signal: a retry or a command may replace it from there.
    void dropFuture() {
        if (!m_watcher) return;
        m_watcher->disconnect();
        m_watcher.release()->deleteLater();
    }

    AsyncValue<T> m_value;
    quint64 m_generation = 0;
    int m_retries = 0;
    bool m_waitable = false;  // the future followed is fulfilled by another thread
    std::unique_ptr<QFutureWatcher<T>> m_watcher;
};

}  // namespace tav::state::detail
