/*
 * Checks chooseStartupRoute, the pure decision that turns the settings-exist flag, the any-user
 * flag and the sign-in flag into a startup page. Small helpers build the AsyncValue states the
 * table needs. The table shows that settings are decided first and that missing settings send to
 * the wizard even while accounts are still loading. It also shows that a refresh keeps the page of
 * the previous value, while a reload or a pending retry shows loading. A second test checks that
 * the text of a failure reaches errorMessage.
 */
#include "presentation/screens/startup/startup_route.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tav {
namespace {

using state::AsyncError;
using state::AsyncValue;
using state::LoadingReason;

AsyncValue<bool> yes() {
    return AsyncValue<bool>::data(true);
}
AsyncValue<bool> no() {
    return AsyncValue<bool>::data(false);
}
// The text is wrapped in a runtime_error inside an exception_ptr, so ErrorCarriesTheFailureText
// can compare it with errorMessage later.
AsyncValue<bool> failed(const char* what = "disque illisible") {
    return AsyncValue<bool>::failure(AsyncError(std::make_exception_ptr(std::runtime_error(what))));
}
AsyncValue<bool> loading() {
    return AsyncValue<bool>::loading();
}
// Re-read after an explicit invalidation: the previous value stays on screen.
AsyncValue<bool> refreshing(AsyncValue<bool> previous) {
    return std::move(previous).reloading(LoadingReason::Refresh);
}
// Recomputing because something it watches changed: loading shows.
AsyncValue<bool> reloading(AsyncValue<bool> previous) {
    return std::move(previous).reloading(LoadingReason::Reload);
}
// This is a loading value that carries a failed attempt; the table expects it to show loading, not
// the error page.
AsyncValue<bool> retrying() {
    return AsyncValue<bool>::loading().retrying(AsyncError(std::make_exception_ptr(std::runtime_error("occupé"))));
}

struct Case {
    const char* name;
    AsyncValue<bool> configExists;
    AsyncValue<bool> hasAnyUser;
    bool signedIn;
    StartupTarget expected;
};

TEST(StartupRoute, DecisionTable) {
    // Read in order, the rows show the precedence: settings loading or failing wins over
    // everything, settings read false wins over accounts, and only then do accounts and the
    // sign-in flag decide.
    const Case cases[] = {
        {"settings loading", loading(), no(), false, StartupTarget::Loading},
        {"settings unreadable", failed(), yes(), true, StartupTarget::Error},
        {"no settings, whatever the accounts", no(), yes(), true, StartupTarget::SetupWizard},
        {"no settings, accounts loading", no(), loading(), false, StartupTarget::SetupWizard},
        {"settings, accounts loading", yes(), loading(), false, StartupTarget::Loading},
        {"settings, accounts unreadable", yes(), failed(), false, StartupTarget::Error},
        {"settings, no account", yes(), no(), true, StartupTarget::FirstUser},
        {"accounts, nobody signed in", yes(), yes(), false, StartupTarget::SignIn},
        {"accounts, signed in", yes(), yes(), true, StartupTarget::Shell},
        {"settings re-read after a save: the previous page stays", refreshing(no()), no(), false,
         StartupTarget::SetupWizard},
        {"accounts re-read after the first one: the form stays until they read true", yes(), refreshing(no()), true,
         StartupTarget::FirstUser},
        {"a failure re-read keeps its page", refreshing(failed()), no(), false, StartupTarget::Error},
        {"an input changed: loading", reloading(yes()), yes(), false, StartupTarget::Loading},
        {"a retry pending: loading", retrying(), yes(), false, StartupTarget::Loading},
    };
    // Each row is checked on its own, and its name is streamed so that a failure says which case
    // broke.
    for (const Case& c : cases) {
        EXPECT_EQ(chooseStartupRoute(c.configExists, c.hasAnyUser, c.signedIn).target, c.expected) << c.name;
    }
}

// Whichever input failed, settings or accounts, its exception text becomes errorMessage unchanged.
TEST(StartupRoute, ErrorCarriesTheFailureText) {
    EXPECT_EQ(chooseStartupRoute(failed("base verrouillée"), no(), false).errorMessage,
              QStringLiteral("base verrouillée"));
    EXPECT_EQ(chooseStartupRoute(yes(), failed("table absente"), false).errorMessage, QStringLiteral("table absente"));
}

}  // namespace
}  // namespace tav
