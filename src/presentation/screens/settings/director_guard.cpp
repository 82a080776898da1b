/*
 * Refuses account changes that would leave no active directeur. Both checks come down to one
 * question: is the account the only active directeur in the list given?
 */
#include "presentation/screens/settings/director_guard.h"

#include <algorithm>

namespace tav {
namespace {

// Whether `id` is an active directeur and the only one.
bool isLastDirector(const std::vector<UserModel>& active, const QString& id) {
    // isActive is tested again even though the list is named active, so an inactive entry passed
    // in never counts as a directeur.
    const auto isDirector = [](const UserModel& user) { return user.isActive && user.role == UserRole::directeur; };
    const bool itIs = std::any_of(active.begin(), active.end(),
                                  [&](const UserModel& user) { return user.id == id && isDirector(user); });
    const bool another = std::any_of(active.begin(), active.end(),
                                     [&](const UserModel& user) { return user.id != id && isDirector(user); });
    // With A as directeur and B as secretaire, asking about A gives true, so A is the last one.
    // With two directeurs it gives false. An id missing from the list also gives false, so the
    // change may go ahead.
    return itIs && !another;
}

}  // namespace

std::optional<QString> DirectorGuard::roleChange(const std::vector<UserModel>& active, const QString& id,
                                                 UserRole newRole) {
    // A change that keeps the role directeur removes no directeur, so it passes even for the last
    // one.
    if (newRole == UserRole::directeur || !isLastDirector(active, id)) return std::nullopt;
    return QStringLiteral(
        "Impossible de retirer le rôle Directeur au seul directeur actif : nommez d'abord un autre directeur.");
}

std::optional<QString> DirectorGuard::deactivation(const std::vector<UserModel>& active, const QString& id) {
    if (!isLastDirector(active, id)) return std::nullopt;
    return QStringLiteral("Impossible de désactiver le seul directeur actif : nommez d'abord un autre directeur.");
}

}  // namespace tav
