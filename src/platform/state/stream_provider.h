#pragma once

#include "platform/state/async_node.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tav::state {

namespace detail {
template <class T>
class StreamNode;

template <class T>
struct StreamChannel {
    StreamNode<T>* node = nullptr;  // null once the stream is closed (recomputed or container gone)
};
}  // namespace detail

// Where a stream's source delivers its events. Cheap to copy into signal handlers; events sent after the
// stream was closed are dropped.
template <class T>
class StreamSink {
public:
    explicit StreamSink(std::shared_ptr<detail::StreamChannel<T>> channel) : m_channel(std::move(channel)) {}

    void push(T value) const {
        if (m_channel->node) m_channel->node->onValue(std::move(value));
    }
    void fail(std::exception_ptr error) const {
        if (m_channel->node) m_channel->node->onError(std::move(error));
    }
    template <class E>
    void fail(E error) const {
        fail(std::make_exception_ptr(std::move(error)));
    }
    bool isOpen() const noexcept { return m_channel->node != nullptr; }

private:
    std::shared_ptr<detail::StreamChannel<T>> m_channel;
};

namespace detail {

template <class T>
class StreamNode final : public AsyncNode<T> {
public:
    using Setup = std::function<void(Ref&, StreamSink<T>)>;

    StreamNode(Container& container, Setup setup) : AsyncNode<T>(container), m_setup(std::move(setup)) {}
    ~StreamNode() override { close(); }

    void onValue(T value) {
        if (this->isComputing())
            m_early = std::move(value);
        else
            this->replace(AsyncValue<T>::data(std::move(value)));
    }
    void onError(std::exception_ptr error) {
        if (this->isComputing())
            m_earlyError = std::move(error);
        else
            this->replace(AsyncValue<T>(this->get()).failed(AsyncError(std::move(error))));
    }

protected:
    AsyncResult<T> run(Ref& ref) override {
        close();
        m_channel = std::make_shared<StreamChannel<T>>();
        m_channel->node = this;
        m_early.reset();
        m_earlyError = nullptr;
        m_setup(ref, StreamSink<T>(m_channel));
        // A stream's error is its event, not a failed attempt: it is not retried.
        if (m_earlyError) throw DependencyFailure{AsyncError(m_earlyError)};
        if (m_early) return AsyncResult<T>(std::move(*m_early));
        return AsyncResult<T>::later();
    }

private:
    void close() {
        if (m_channel) m_channel->node = nullptr;
    }

    Setup m_setup;
    std::shared_ptr<StreamChannel<T>> m_channel;
    std::optional<T> m_early;  // events sent while the source was being set up
    std::exception_ptr m_earlyError;
};

}  // namespace detail

// A stream entry: the latest event as data, loading before the first one, error on a stream error (the
// previous value stays readable). The setup connects a source to the sink and registers its disconnection
// with ref.onDispose; it reruns (closing the old sink) when an entry it watches changes.
//   inline const state::StreamProvider<NetworkStatus> networkStatusProvider{
//       [](state::Ref& ref, state::StreamSink<NetworkStatus> sink) {
//           auto& service = ref.watch(connectivityServiceProvider);
//           const auto c = QObject::connect(&service, &ConnectivityService::statusChanged,
//                                           [sink](NetworkStatus s) { sink.push(s); });
//           ref.onDispose([c] { QObject::disconnect(c); });
//       }};
template <class T>
class StreamProvider {
public:
    using Value = T;
    using Compute = typename detail::StreamNode<T>::Setup;
    using NodeType = detail::StreamNode<T>;

    StreamProvider(Compute setup) : m_setup(std::move(setup)), m_make(&make) {}
    StreamProvider(const StreamProvider&) = delete;
    StreamProvider& operator=(const StreamProvider&) = delete;

    std::unique_ptr<detail::Node> makeNode(Container& container) const { return m_make(*this, container); }

private:
    // Made where the entry is defined: a unit that only reads the entry compiles none of the node's code.
    static std::unique_ptr<detail::Node> make(const StreamProvider& self, Container& container) {
        return std::make_unique<NodeType>(container, container.computationFor(&self, self.m_setup));
    }

    Compute m_setup;
    std::unique_ptr<detail::Node> (*m_make)(const StreamProvider&, Container&);
};

}  // namespace tav::state
