#pragma once

#include <QString>

namespace tav {

// Names shared by pupils, guardians, staff and user accounts.
struct PersonName {
    // First name, one space, last name, with blanks trimmed at both ends of the whole.
    static QString fullName(const QString& firstName, const QString& lastName);

    // First character of each name (nothing for an empty one), upper-cased.
    static QString initials(const QString& firstName, const QString& lastName);
};

}  // namespace tav
