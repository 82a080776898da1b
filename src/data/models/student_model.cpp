/*
 * Computes a pupil's name forms and age in whole years. It also makes copies that change only the
 * academic year, class, repeating flag or status.
 */
#include "data/models/student_model.h"

#include "data/models/person_name.h"

namespace tav {

QString StudentModel::fullName() const {
    return PersonName::fullName(firstName, lastName);
}

QString StudentModel::initials() const {
    return PersonName::initials(firstName, lastName);
}

std::optional<int> StudentModel::age(const QDate& today) const {
    if (!birthDate) return std::nullopt;
    return yearsSince(birthDate->date(), today);
}

int StudentModel::yearsSince(const QDate& born, const QDate& today) {
    int years = today.year() - born.year();
    // Compared by month then day, so a 29 February birthday falls on 1 March in common years.
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day())) --years;
    // Born 2010-05-20: on 2026-05-19 this gives 16 - 1 = 15, and on 2026-05-20 it gives 16.
    return years;
}

StudentModel StudentModel::copyWith(const Changes& changes) const {
    StudentModel copy = *this;
    if (changes.academicYear) copy.academicYear = *changes.academicYear;
    // classId is itself optional, so the whole optional is copied. A change holding no class keeps
    // the current one, so this copy cannot unset a class.
    if (changes.classId) copy.classId = changes.classId;
    if (changes.isRepeating) copy.isRepeating = *changes.isRepeating;
    if (changes.status) copy.status = *changes.status;
    return copy;
}

}  // namespace tav
