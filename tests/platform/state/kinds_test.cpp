/*
 * Checks that every kind of entry (plain, async, async returning a ready future, keyed family,
 * stream, notifier and async notifier) is built at its first read in a Container, kept for later
 * reads, and rebuilt only at the next read after an invalidation. Each kind bumps its own slot of
 * g_builds when built, and each test zeroes the slot it checks before making a fresh Container.
 * Further tests cover per-container values, notifier commands, keyed instances, notifiers rebuilt
 * when something they watch changes, and commands that fail. Compile-time checks at the end pin
 * down which value types count as comparable and which keys as hashable.
 */
#include "platform/error/error.h"
#include "platform/state/state.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QFuture>

#include <functional>

namespace tav::state {
namespace {

// Kinds is the number of kinds and sizes g_builds, so it must stay the last enumerator.
enum Kind { PlainKind, AsyncKind, ReadyFutureKind, FamilyKind, StreamKind, NotifierKind, AsyncNotifierKind, Kinds };
// Shared by every test in this file and zero at start as a namespace-scope array; a test sets its
// own slot to 0 before counting, since an earlier test may have built the same entry.
int g_builds[Kinds];

const Provider<int> plainEntry{[](Ref&) {
    ++g_builds[PlainKind];
    return 1;
}};
const AsyncProvider<int> asyncEntry{[](Ref&) {
    ++g_builds[AsyncKind];
    return 2;
}};
const AsyncProvider<int> readyFutureEntry{[](Ref&) {
    ++g_builds[ReadyFutureKind];
    return QtFuture::makeReadyFuture(3);
}};
// The built value is the key times ten, so the key 4 used in the table gives 40.
const AsyncFamily<int, int> familyEntry{[](Ref&, const int& n) {
    ++g_builds[FamilyKind];
    return n * 10;
}};
// The event is pushed during setup, so the first read already holds 5 instead of waiting for a
// later event.
const StreamProvider<int> streamEntry{[](Ref&, StreamSink<int> sink) {
    ++g_builds[StreamKind];
    sink.push(5);
}};

class CounterNotifier : public Notifier<int> {
public:
    int build(Ref&) override {
        ++g_builds[NotifierKind];
        return 6;
    }
    // Reads the current state and replaces it, so after build's 6 one call gives 7.
    void increment() { setState(state() + 1); }
};
const NotifierProvider<CounterNotifier> notifierEntry;

class AsyncCounterNotifier : public AsyncNotifier<int> {
public:
    AsyncResult<int> build(Ref&) override {
        ++g_builds[AsyncNotifierKind];
        return 7;
    }
    // Reads the built data through value(), so after build's 7 one call stores 8.
    void increment() { setData(state().value() + 1); }
};
const AsyncNotifierProvider<AsyncCounterNotifier> asyncNotifierEntry;

// One row of the table: read hands back a plain int for every kind (async rows unwrap it with
// value()) and invalidate drops the cached value, so one loop drives all kinds.
struct KindCase {
    const char* kind;
    Kind counter;
    int value;
    std::function<int(Container&)> read;
    std::function<void(Container&)> invalidate;
};

// The lambdas capture the entry by reference; every call passes a namespace-scope entry, which
// lives until the program ends.
template <class E>
KindCase asyncCase(const char* kind, Kind counter, int value, const E& entry) {
    return {kind, counter, value, [&entry](Container& c) { return c.read(entry).value(); },
            [&entry](Container& c) { c.invalidate(entry); }};
}

TEST(EntryKinds, CreatedAtFirstUseKeptAndRecomputedLazilyAfterInvalidation) {
    const KindCase cases[] = {
        {"plain", PlainKind, 1, [](Container& c) { return c.read(plainEntry); },
         [](Container& c) { c.invalidate(plainEntry); }},
        asyncCase("async", AsyncKind, 2, asyncEntry),
        asyncCase("async with a ready future", ReadyFutureKind, 3, readyFutureEntry),
        {"keyed", FamilyKind, 40, [](Container& c) { return c.read(familyEntry(4)).value(); },
         [](Container& c) { c.invalidate(familyEntry(4)); }},
        asyncCase("stream", StreamKind, 5, streamEntry),
        {"notifier", NotifierKind, 6, [](Container& c) { return c.read(notifierEntry); },
         [](Container& c) { c.invalidate(notifierEntry); }},
        asyncCase("async notifier", AsyncNotifierKind, 7, asyncNotifierEntry),
    };
    // A fresh Container per row, so each kind starts unbuilt; SCOPED_TRACE names the kind in any
    // failure.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        g_builds[k.counter] = 0;
        Container c;
        k.invalidate(c);  // nothing to do before the first use
        EXPECT_EQ(g_builds[k.counter], 0);

        EXPECT_EQ(k.read(c), k.value);
        EXPECT_EQ(k.read(c), k.value);
        // Two reads and a single build show that the value is kept.
        EXPECT_EQ(g_builds[k.counter], 1);

        k.invalidate(c);
        EXPECT_EQ(g_builds[k.counter], 1) << "recomputes at the next read, not before";
        EXPECT_EQ(k.read(c), k.value);
        EXPECT_EQ(g_builds[k.counter], 2);
    }
}

// Only a's notifier is incremented, to 7; b builds its own instance and still reads build's 6.
TEST(EntryKinds, EachContainerHasItsOwnValues) {
    Container a;
    Container b;
    a.notifier(notifierEntry).increment();
    EXPECT_EQ(a.read(notifierEntry), 7);
    EXPECT_EQ(b.read(notifierEntry), 6);
}

TEST(EntryKinds, NotifierCommandsChangeTheState) {
    Container c;
    c.notifier(notifierEntry).increment();
    c.notifier(notifierEntry).increment();
    // Two increments from 6 give 8, then setState overwrites it outright.
    EXPECT_EQ(c.read(notifierEntry), 8);
    c.notifier(notifierEntry).setState(1);  // a screen may replace the state
    EXPECT_EQ(c.read(notifierEntry), 1);

    c.notifier(asyncNotifierEntry).increment();
    EXPECT_EQ(c.read(asyncNotifierEntry).value(), 8);
    // Invalidating the async notifier throws away the commanded 8; the next read runs build again
    // and gives 7.
    c.invalidate(asyncNotifierEntry);
    EXPECT_EQ(c.read(asyncNotifierEntry).value(), 7) << "rebuilt";
}

TEST(EntryKinds, KeyedInstancesAreOnePerArgumentValue) {
    struct Key {
        QString text;
        bool operator==(const Key&) const = default;  // equality only: found by comparison
    };
    // The key has only == and no hash, so instances are found by comparison. Reading "ab", "cd",
    // "ab" builds twice; invalidating one instance makes 3 builds; invalidating the family object
    // itself rebuilds both, making 5.
    static const AsyncFamily<Key, QString> upper{[](Ref&, const Key& k) {
        ++g_builds[FamilyKind];
        return k.text.toUpper();
    }};
    g_builds[FamilyKind] = 0;
    Container c;
    EXPECT_EQ(c.read(upper(Key{"ab"})).value(), "AB");
    EXPECT_EQ(c.read(upper(Key{"cd"})).value(), "CD");
    EXPECT_EQ(c.read(upper(Key{"ab"})).value(), "AB");
    EXPECT_EQ(g_builds[FamilyKind], 2);

    c.invalidate(upper(Key{"ab"}));
    c.read(upper(Key{"ab"}));
    c.read(upper(Key{"cd"}));
    EXPECT_EQ(g_builds[FamilyKind], 3) << "only the invalidated instance";

    c.invalidate(upper);
    c.read(upper(Key{"ab"}));
    c.read(upper(Key{"cd"}));
    EXPECT_EQ(g_builds[FamilyKind], 5) << "the whole family";
}

TEST(EntryKinds, NotifiersRebuildWhenWhatTheirBuildWatchesChanges) {
    // A selection reset whenever the year changes.
    class YearNotifier : public Notifier<QString> {
    public:
        QString build(Ref&) override { return "2025-2026"; }
    };
    static const NotifierProvider<YearNotifier> yearProvider;
    class SelectionNotifier : public Notifier<int> {
    public:
        // Watching the year ties this notifier to it: the year's setState below discards the
        // selection's commanded 3 and the next read runs build again, giving 1.
        int build(Ref& ref) override {
            ref.watch(yearProvider);
            return 1;
        }
    };
    static const NotifierProvider<SelectionNotifier> selectionProvider;

    Container c;
    c.notifier(selectionProvider).setState(3);
    EXPECT_EQ(c.read(selectionProvider), 3);
    c.notifier(yearProvider).setState("2026-2027");
    EXPECT_EQ(c.read(selectionProvider), 1);
}

TEST(EntryKinds, AnAsyncNotifierCommandMayFailWithoutTouchingTheState) {
    class SavingNotifier : public AsyncNotifier<QString> {
    public:
        AsyncResult<QString> build(Ref&) override { return QString("ancien"); }
        void save(const QString& text) {
            // Throwing before setData leaves the old "ancien" in place. On success the command
            // also invalidates plainEntry through ref(), so the next read of plainEntry is its
            // second build.
            if (text.isEmpty()) throw Error("Nom obligatoire");
            setData(text);
            ref().invalidate(plainEntry);
        }
    };
    static const AsyncNotifierProvider<SavingNotifier> savingProvider;

    g_builds[PlainKind] = 0;
    Container c;
    c.read(plainEntry);
    EXPECT_THROW(c.notifier(savingProvider).save(""), Error);
    EXPECT_EQ(c.read(savingProvider).value(), "ancien");
    c.notifier(savingProvider).save("nouveau");
    EXPECT_EQ(c.read(savingProvider).value(), "nouveau");
    c.read(plainEntry);
    EXPECT_EQ(g_builds[PlainKind], 2);
}

// Values without == are always taken as changed instead of failing to compile.
struct NoEquality {};
// Comparable is false whenever a type has no ==, even nested inside std::vector, QList or
// std::optional, and true when every level has one.
static_assert(!detail::Comparable<NoEquality>::value);
static_assert(!detail::Comparable<std::vector<NoEquality>>::value);
static_assert(!detail::Comparable<QList<NoEquality>>::value);
static_assert(!detail::Comparable<std::optional<std::vector<NoEquality>>>::value);
static_assert(detail::Comparable<std::optional<QList<QString>>>::value);

// Family keys that can be hashed are found by hash (thousands of pupils); the others by order or equality.
static_assert(detail::Hashable<QString>);
// std::optional<int> is hashable, while a struct with neither == nor a hash is not.
static_assert(detail::Hashable<std::optional<int>>);
static_assert(!detail::Hashable<NoEquality>);

}  // namespace
}  // namespace tav::state
