/*
 * Tests the display rule that picks which phase to show from the phase, the loading reason and any
 * earlier value or error. Also tests the AsyncValue transitions that keep those earlier results,
 * and how AsyncError draws a message from whatever exception it holds.
 */
#include "platform/state/async_value.h"
#include "platform/error/error.h"
#include "qt_printers.h"

#include <QException>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tav::state {
namespace {

// One row: the inputs to displayOf and the phase expected to be shown.
struct DisplayCase {
    const char* situation;
    Phase phase;
    LoadingReason reason;
    bool hasValue;
    bool hasError;
    Phase shown;
};

TEST(DisplayRule, ShowsLoadingOnlyWithoutEarlierResultOnInputChangeOrPendingRetry) {
    // A Refresh shows the earlier result, an error over a value. A Reload or a pending Retry shows
    // Loading even with a result. A first load has nothing else to show.
    const DisplayCase cases[] = {
        {"data", Phase::Data, LoadingReason::None, true, false, Phase::Data},
        {"error", Phase::Error, LoadingReason::None, false, true, Phase::Error},
        {"error after a value", Phase::Error, LoadingReason::None, true, true, Phase::Error},
        {"first load", Phase::Loading, LoadingReason::FirstLoad, false, false, Phase::Loading},
        {"refresh after data", Phase::Loading, LoadingReason::Refresh, true, false, Phase::Data},
        {"refresh after error", Phase::Loading, LoadingReason::Refresh, false, true, Phase::Error},
        {"refresh after error that followed data", Phase::Loading, LoadingReason::Refresh, true, true, Phase::Error},
        {"refresh during first load", Phase::Loading, LoadingReason::Refresh, false, false, Phase::Loading},
        {"watched input changed", Phase::Loading, LoadingReason::Reload, true, false, Phase::Loading},
        {"retry pending", Phase::Loading, LoadingReason::Retry, true, true, Phase::Loading},
        {"retry pending on first load", Phase::Loading, LoadingReason::Retry, false, true, Phase::Loading},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(displayOf(c.phase, c.reason, c.hasValue, c.hasError), c.shown);
    }
}

TEST(AsyncValue, TransitionsKeepWhatTheDisplayRuleNeeds) {
    auto v = AsyncValue<int>::data(4);
    // Reloading with Refresh keeps 4, so the display stays Data.
    v = std::move(v).reloading(LoadingReason::Refresh);
    EXPECT_TRUE(v.isLoading());
    EXPECT_EQ(v.value(), 4);
    EXPECT_EQ(v.display(), Phase::Data);

    // Retrying keeps the value and records the error, yet displays Loading.
    v = std::move(v).retrying(AsyncError(std::make_exception_ptr(Error("Base occupée"))));
    EXPECT_EQ(v.display(), Phase::Loading);
    ASSERT_NE(v.error(), nullptr);
    EXPECT_EQ(v.error()->message(), "Base occupée");

    v = std::move(v).failed(AsyncError(std::make_exception_ptr(Error("Base illisible"))));
    EXPECT_TRUE(v.isError());
    EXPECT_EQ(v.error()->message(), "Base illisible");
    // A failed value keeps the earlier value, so valueOr gives 4 rather than 0.
    EXPECT_EQ(v.valueOr(0), 4);  // the earlier value stays readable

    v = std::move(v).reloading(LoadingReason::Refresh);
    EXPECT_EQ(v.display(), Phase::Error);
    // when() follows the display, so it takes the error branch while refreshing.
    EXPECT_EQ(v.when([] { return QString("chargement"); }, [](const AsyncError& e) { return e.message(); },
                     [](int n) { return QString::number(n); }),
              "Base illisible");

    const auto empty = AsyncValue<int>::loading();
    EXPECT_EQ(empty.valueOrNull(), nullptr);
    // Without a value, valueOrNull gives null while value() throws ProgrammingError.
    EXPECT_THROW(empty.value(), ProgrammingError);
}

TEST(AsyncError, MessageComesFromTheErrorKind) {
    EXPECT_EQ(AsyncError(std::make_exception_ptr(Error("Élève introuvable"))).message(), "Élève introuvable");
    EXPECT_EQ(AsyncError(std::make_exception_ptr(std::runtime_error("disque plein"))).message(), "disque plein");
    // A thrown non-exception and a null pointer both fall back to the same default message.
    EXPECT_EQ(AsyncError(std::make_exception_ptr(42)).message(), "Erreur inconnue");
    EXPECT_EQ(AsyncError(nullptr).message(), "Erreur inconnue");
    // A worker's error arrives wrapped by QtConcurrent: the message is the wrapped one's.
    EXPECT_EQ(
        AsyncError(std::make_exception_ptr(QUnhandledException(std::make_exception_ptr(Error("Lecture impossible")))))
            .message(),
        "Lecture impossible");
    // rethrow raises the stored exception with its own type.
    EXPECT_THROW(AsyncError(std::make_exception_ptr(Error("x"))).rethrow(), Error);
}

}  // namespace
}  // namespace tav::state
