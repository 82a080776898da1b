#include "data/models/user_model.h"

#include "data/models/person_name.h"

#include <array>

namespace tav {

namespace {

constexpr int kSectionCount = 14;

// Which shell section each role may open: one row per section, one column per role
// in declared order (directeur, secretaire, comptable, enseignant).
constexpr std::array<std::array<bool, 4>, kSectionCount> kSectionsByRole{{
    {true, true, true, true},     // 0 Tableau de bord
    {true, true, true, true},     // 1 Élèves
    {true, false, false, true},   // 2 Classes
    {true, false, false, false},  // 3 Personnel
    {true, false, false, true},   // 4 Notes
    {true, true, true, true},     // 5 Emploi du temps
    {true, true, true, false},    // 6 Paiements
    {true, false, true, false},   // 7 Comptabilité
    {true, true, true, false},    // 8 Services
    {true, true, false, true},    // 9 Présences
    {true, false, false, true},   // 10 Bulletins
    {true, false, false, false},  // 11 Fin d'année
    {true, false, false, false},  // 12 Portail
    {true, true, true, true},     // 13 Paramètres
}};

}  // namespace

QList<int> UserRoleX::visibleSections(UserRole role) {
    const int column = index(role);
    QList<int> sections;
    for (int section = 0; section < kSectionCount; ++section) {
        if (kSectionsByRole[section][column]) sections.append(section);
    }
    return sections;
}

QString UserModel::fullName() const {
    return PersonName::fullName(firstName, lastName);
}

QString UserModel::initials() const {
    return PersonName::initials(firstName, lastName);
}

UserModel UserModel::copyWith(const Changes& changes) const {
    UserModel copy = *this;
    if (changes.pinHash) copy.pinHash = *changes.pinHash;
    return copy;
}

}  // namespace tav
