#pragma once

#include "platform/state/async_value.h"

#include <QString>

namespace tav {

// The screens the start-up router chooses between.
// Restart: a restore has closed the database and nobody is in the shell (see StartupRouter).
enum class StartupTarget { Loading, Error, SetupWizard, FirstUser, SignIn, Shell, Restart };

struct StartupRoute {
    StartupTarget target = StartupTarget::Loading;
    QString errorMessage{};  // for Error: the failure's text
};

// The router's rule: no settings -> setup wizard; settings without any account -> first account; accounts
// and nobody signed in -> sign-in; a signed-in user -> shell. A read still loading shows the loading page
// and a failed one the error page, under the display rule (an explicit re-read keeps the previous page).
StartupRoute chooseStartupRoute(const state::AsyncValue<bool>& configExists, const state::AsyncValue<bool>& hasAnyUser,
                                bool signedIn);

}  // namespace tav
