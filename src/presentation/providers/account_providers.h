#pragma once

#include "data/models/user_model.h"
#include "platform/state/state.h"
#include "presentation/providers/repository_providers.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tav {

// The signed-in account, held in memory only: every launch starts signed out. Sign-in and the first
// account set it; the change of PIN replaces it with the same account and its new digest.
class CurrentUserNotifier : public state::Notifier<std::optional<UserModel>> {
public:
    std::optional<UserModel> build(state::Ref&) override { return std::nullopt; }
    void signIn(UserModel user) { setState(std::move(user)); }
    void signOut() { setState(std::nullopt); }
};
extern const state::NotifierProvider<CurrentUserNotifier> currentUserProvider;

// "Prénom Nom" of the signed-in account (the author stamped on what screens record), or nothing.
extern const state::Provider<std::optional<QString>> currentUserNameProvider;

// The id of the signed-in account, or nothing. What belongs to one person's session watches it: it changes
// at sign-in and sign-out, not when the same account changes its name or PIN.
extern const state::Provider<std::optional<QString>> currentUserIdProvider;

// Whether any account exists, deactivated ones included: it decides between the first-account screen and
// the sign-in screen.
extern const state::AsyncProvider<bool> hasAnyUserProvider;

// The active accounts by last name.
extern const state::AsyncProvider<std::vector<UserModel>> userListProvider;

}  // namespace tav
