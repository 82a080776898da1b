/*
 * Defines application accounts: the four user roles with their EnumTable, UserRoleX adding which
 * shell sections a role may open, and UserModel. The only field copyWith can change in a UserModel
 * is the PIN hash.
 */
#pragma once

#include "data/models/enum_table.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tav {

// The declared order is the column order of the section table behind visibleSections, so
// reordering the roles changes which sections each role sees.
enum class UserRole { directeur, secretaire, comptable, enseignant };

template <>
struct EnumTable<UserRole> {
    static constexpr const char* typeName = "UserRole";
    // The fallback is secretaire, not the first entry directeur, matching UserModel's default
    // role.
    static constexpr UserRole fallback = UserRole::secretaire;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<UserRole>, 4> entries{{
        {UserRole::directeur, "directeur", "directeur", "Directeur"},
        {UserRole::secretaire, "secretaire", "secretaire", "Secrétaire"},
        {UserRole::comptable, "comptable", "comptable", "Comptable"},
        {UserRole::enseignant, "enseignant", "enseignant", "Enseignant"},
    }};
};

struct UserRoleX : EnumX<UserRole> {
    // The shell sections (0 "Tableau de bord" to 13 "Paramètres") the role may open,
    // ascending; a new list each call.
    static QList<int> visibleSections(UserRole role);
};

// An account of the application (users_table).
struct UserModel {
    QString id{};
    QString firstName{};
    QString lastName{};
    QString username{};  // lower-cased and trimmed
    // Only this field can change through copyWith; a Changes holding no hash keeps the current
    // one.
    QString pinHash{};
    UserRole role = UserRole::secretaire;
    std::optional<QString> phone{};
    std::optional<QString> recoveryHash{};
    bool isActive = true;
    std::optional<QDateTime> lastLoginAt{};
    QDateTime createdAt{};

    QString fullName() const;
    QString initials() const;

    struct Changes {
        std::optional<QString> pinHash{};
    };
    UserModel copyWith(const Changes& changes) const;
};

}  // namespace tav
