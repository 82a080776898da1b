/*
 * Derives a list row's name, initials, birth day and age with the same helpers StudentModel uses,
 * so the list and the full record agree.
 */
#include "data/models/student_list_item.h"

#include "data/models/person_name.h"

namespace tav {

QString StudentListItem::fullName() const {
    return PersonName::fullName(firstName, lastName);
}

QString StudentListItem::initials() const {
    return PersonName::initials(firstName, lastName);
}

std::optional<QDate> StudentListItem::birthDay() const {
    if (!birthDate) return std::nullopt;
    // The stored date is converted only when asked for, and the date of the resulting QDateTime is
    // the day shown.
    return birthDate->toQDateTime().date();
}

std::optional<int> StudentListItem::age(const QDate& today) const {
    const std::optional<QDate> born = birthDay();
    if (!born) return std::nullopt;
    return StudentModel::yearsSince(*born, today);
}

}  // namespace tav
