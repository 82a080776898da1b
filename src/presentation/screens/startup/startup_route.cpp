#include "presentation/screens/startup/startup_route.h"

#include <optional>

namespace tav {

namespace {

// The route a boolean read calls for while it is not plainly true; nothing when it reads true.
std::optional<StartupRoute> unlessTrue(const state::AsyncValue<bool>& value, StartupTarget whenFalse) {
    return value.when(
        [] { return std::optional<StartupRoute>(StartupRoute{StartupTarget::Loading}); },
        [](const state::AsyncError& error) {
            return std::optional<StartupRoute>(StartupRoute{StartupTarget::Error, error.message()});
        },
        [whenFalse](bool yes) { return yes ? std::nullopt : std::optional<StartupRoute>(StartupRoute{whenFalse}); });
}

}  // namespace

StartupRoute chooseStartupRoute(const state::AsyncValue<bool>& configExists, const state::AsyncValue<bool>& hasAnyUser,
                                bool signedIn) {
    if (auto route = unlessTrue(configExists, StartupTarget::SetupWizard)) return *route;
    if (auto route = unlessTrue(hasAnyUser, StartupTarget::FirstUser)) return *route;
    return {signedIn ? StartupTarget::Shell : StartupTarget::SignIn};
}

}  // namespace tav
