/*
 * Derives the signed-in account's name and id from the in-memory current-user state, and asks the
 * user repository whether any account exists and for the account list; each entry recomputes when
 * what it watches changes.
 */
#include "presentation/providers/account_providers.h"

namespace tav {

const state::NotifierProvider<CurrentUserNotifier> currentUserProvider;

const state::Provider<std::optional<QString>> currentUserNameProvider{
    [](state::Ref& ref) -> std::optional<QString> {
        const auto& user = ref.watch(currentUserProvider);
        if (!user) return std::nullopt;
        // Trimmed so that an empty first or last name leaves no stray space: "" and "Martin" give
        // "Martin".
        return (user->firstName + QLatin1Char(' ') + user->lastName).trimmed();
    }};

const state::Provider<std::optional<QString>> currentUserIdProvider{
    [](state::Ref& ref) -> std::optional<QString> {
        const auto& user = ref.watch(currentUserProvider);
        return user ? std::optional<QString>(user->id) : std::nullopt;
    }};

const state::AsyncProvider<bool> hasAnyUserProvider{
    [](state::Ref& ref) { return ref.watch(userRepositoryProvider).hasAnyUser(); }};

const state::AsyncProvider<std::vector<UserModel>> userListProvider{
    [](state::Ref& ref) { return ref.watch(userRepositoryProvider).getAll(); }};

}  // namespace tav
