// Work that needs entries whole waits until every one of them is read.
#include "presentation/providers/when_read.h"

#include "platform/error/error.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace tav {
namespace {

// Each read of the marks hands out a promise that the test fulfils; the name is read at once.
std::vector<std::shared_ptr<QPromise<int>>> g_reads;

const state::AsyncProvider<int> markProvider{[](state::Ref&) {
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    g_reads.push_back(promise);
    return promise->future();
}};
const state::AsyncProvider<QString> nameProvider{[](state::Ref&) { return QStringLiteral("Aïssatou Ndiaye"); }};

class WhenRead : public ::testing::Test {
protected:
    void SetUp() override { g_reads.clear(); }
    void TearDown() override { g_reads.clear(); }
    static void fulfil(int value) {
        g_reads.back()->addResult(value);
        g_reads.back()->finish();
        QCoreApplication::processEvents();
    }

    // A failure is final at once: no retries to wait for.
    state::Container c{
        {.retry = [](int, const std::exception_ptr&) { return std::optional<std::chrono::milliseconds>(); }}};
    QObject context;
};

TEST_F(WhenRead, GivesTheValuesOnceTheLastIsRead) {
    auto ready = whenRead(c, &context, nameProvider);
    ASSERT_TRUE(ready.isFinished()) << "read already: at once";
    EXPECT_EQ(std::get<0>(ready.result()), QStringLiteral("Aïssatou Ndiaye"));

    auto both = whenRead(c, &context, nameProvider, markProvider);
    QCoreApplication::processEvents();
    EXPECT_FALSE(both.isFinished());
    fulfil(17);
    QTRY_VERIFY_WITH_TIMEOUT(both.isFinished(), 30000);
    EXPECT_EQ(both.result(), std::make_tuple(QStringLiteral("Aïssatou Ndiaye"), 17));

    // The work, on a worker, with the values.
    c.invalidate(markProvider);
    auto built = runWhenRead(
        c, &context, [](const QString& name, int mark) { return name + QStringLiteral(" : ") + QString::number(mark); },
        nameProvider, markProvider);
    fulfil(12);
    QTRY_VERIFY_WITH_TIMEOUT(built.isFinished(), 30000);
    EXPECT_EQ(built.result(), QStringLiteral("Aïssatou Ndiaye : 12"));
}

TEST_F(WhenRead, FailsWithAnEntrysErrorAndIsCancelledWithItsContext) {
    auto failing = runWhenRead(
        c, &context, [](int mark) { return mark; }, markProvider);
    g_reads.back()->setException(std::make_exception_ptr(Error(QStringLiteral("Notes illisibles"))));
    g_reads.back()->finish();
    QTRY_VERIFY_WITH_TIMEOUT(failing.isFinished(), 30000);
    try {
        failing.waitForFinished();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Notes illisibles"));
    }

    c.invalidate(markProvider);
    auto* gone = new QObject;
    auto waiting = whenRead(c, gone, markProvider);
    delete gone;
    ASSERT_TRUE(waiting.isFinished());
    EXPECT_TRUE(waiting.isCanceled());
    fulfil(9);  // read after all: nobody to hand it to
}

}  // namespace
}  // namespace tav
