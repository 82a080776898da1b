/*
 * Checks what a Container does with values it owns: disposers registered with onDispose and the
 * values themselves are released when the container is destroyed or an entry is recomputed, and
 * overrides change how entries are computed. Providers log their disposers to g_log and Resource
 * logs its destruction there too, so the order of the log records the order of teardown. The
 * fixture clears the log before each test, and the tests compare the whole log against the
 * expected order.
 */
#include "platform/state/state.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace tav::state {
namespace {

// Filled by disposers and Resource destructors, and cleared in SetUp.
QStringList g_log;

// Stands for a resource such as the database: logs its closing and its destruction.
struct Resource {
    explicit Resource(QString n) : name(std::move(n)) {}
    ~Resource() { g_log << "détruit " + name; }
    QString name;
};

const Provider<std::shared_ptr<Resource>> databaseProvider{[](Ref& ref) {
    auto db = std::make_shared<Resource>("base");
    ref.onDispose([] { g_log << "ferme base"; });
    return db;
}};
const Provider<std::shared_ptr<Resource>> repositoryProvider{[](Ref& ref) {
    auto repo = std::make_shared<Resource>("dépôt de " + ref.watch(databaseProvider)->name);
    ref.onDispose([] { g_log << "ferme dépôt"; });
    return repo;
}};
const StreamProvider<int> serviceProvider{[](Ref& ref, StreamSink<int>) {
    // Registered first, so with newest-first order it runs after "arrête service"; its exception
    // must not stop the remaining disposers.
    ref.onDispose([] { throw std::runtime_error("arrêt raté"); });
    ref.onDispose([] { g_log << "arrête service"; });
}};

class Lifetime : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

TEST_F(Lifetime, DisposersRunAtDestructionMostRecentFirstThenValuesGoDependentsFirst) {
    {
        Container c;
        EXPECT_EQ(c.read(repositoryProvider)->name, "dépôt de base");
        c.read(serviceProvider);
        EXPECT_TRUE(g_log.isEmpty()) << "nothing is disposed while unwatched";
    }
    // Expected order: the service's disposers, then the repository's and the database's; only then
    // are the values destroyed, the repository before the database.
    EXPECT_EQ(g_log,
              (QStringList{"arrête service", "ferme dépôt", "ferme base", "détruit dépôt de base", "détruit base"}))
        << "a failing disposer does not stop the others";
}

TEST_F(Lifetime, ARecomputedEntryDisposesItsPreviousValueFirst) {
    Container c;
    c.read(repositoryProvider);
    // Invalidating the database also reaches the repository that watches it; at the next read the
    // old database is closed and destroyed before the old repository, then both are rebuilt.
    c.invalidate(databaseProvider);
    c.read(repositoryProvider);
    EXPECT_EQ(g_log, (QStringList{"ferme base", "détruit base", "ferme dépôt", "détruit dépôt de base"}));
}

TEST_F(Lifetime, OverridesReplaceComputationsInOneContainer) {
    static const AsyncProvider<int> countProvider{[](Ref&) { return 1; }};
    static const AsyncFamily<QString, int> lengthProvider{[](Ref&, const QString& s) { return int(s.size()); }};
    class FakeTerm : public Notifier<int> {
    public:
        int build(Ref&) override { return 3; }
    };
    static const NotifierProvider<FakeTerm> termProvider;

    Container c;
    // overrideWithValue gives an async entry a fixed 7, and overrideWith swaps the computation of
    // a family ("abc" gives 300) and of a plain provider; termProvider is left alone and keeps its
    // build.
    c.overrideWithValue(countProvider, 7);
    c.overrideWith(lengthProvider, [](Ref&, const QString& s) { return int(s.size()) * 100; });
    c.overrideWith(repositoryProvider, [](Ref&) { return std::make_shared<Resource>("faux dépôt"); });
    EXPECT_EQ(c.read(countProvider).value(), 7);
    EXPECT_EQ(c.read(lengthProvider("abc")).value(), 300);
    EXPECT_EQ(c.read(repositoryProvider)->name, "faux dépôt");
    EXPECT_EQ(c.read(termProvider), 3);

    Container other;
    EXPECT_EQ(other.read(countProvider).value(), 1);
    // Overrides must come before any read of the entry in that container. For a family, reading
    // one instance is enough to block overriding the whole family.
    EXPECT_THROW(other.overrideWithValue(countProvider, 2), ProgrammingError) << "only before first use";
    other.read(lengthProvider("a"));
    EXPECT_THROW(other.overrideWithValue(lengthProvider, 2), ProgrammingError);
}

}  // namespace
}  // namespace tav::state
