#pragma once

#include "data/models/user_model.h"

#include <QString>

#include <optional>
#include <vector>

namespace tav {

// The school must keep at least one active directeur: without one, nobody could manage the accounts or
// the backups again. Each gives the French refusal when the change would leave none among `active` (the
// stored active accounts), or none when the change may go ahead.
struct DirectorGuard {
    // The account `id` is saved with `newRole`.
    static std::optional<QString> roleChange(const std::vector<UserModel>& active, const QString& id, UserRole newRole);
    // The account `id` is deactivated.
    static std::optional<QString> deactivation(const std::vector<UserModel>& active, const QString& id);
};

}  // namespace tav
