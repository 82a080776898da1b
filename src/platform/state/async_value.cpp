#include "platform/state/async_value.h"

#include "platform/error/error.h"

#include <QException>

namespace tav::state {

namespace {

QString messageOf(const std::exception_ptr& error) {
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const tav::Error& e) {
            return e.message();
        } catch (const QUnhandledException& wrapped) {
            // What a worker threw that is not a QException arrives wrapped: its own message is the one to tell.
            if (wrapped.exception()) return messageOf(wrapped.exception());
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
        }
    }
    return QStringLiteral("Erreur inconnue");
}

}  // namespace

AsyncError::AsyncError(std::exception_ptr error) : m_error(std::move(error)), m_message(messageOf(m_error)) {}

void AsyncError::rethrow() const {
    if (m_error) std::rethrow_exception(m_error);
    throw ProgrammingError("Erreur asynchrone sans exception");
}

Phase displayOf(Phase phase, LoadingReason reason, bool hasValue, bool hasError) {
    if (phase != Phase::Loading) return phase;
    if (reason == LoadingReason::Refresh) {
        // A data settle clears the error, so an error here is what was last shown.
        if (hasError) return Phase::Error;
        if (hasValue) return Phase::Data;
    }
    return Phase::Loading;
}

}  // namespace tav::state
