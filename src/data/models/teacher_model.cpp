/*
 * Gives a staff member's name forms, a courtesy title chosen from gender, and whether a user
 * account is linked. The empty workload is one shared static instance.
 */
#include "data/models/teacher_model.h"

#include "data/models/person_name.h"

namespace tav {

QString TeacherModel::fullName() const {
    return PersonName::fullName(firstName, lastName);
}

QString TeacherModel::initials() const {
    return PersonName::initials(firstName, lastName);
}

QString TeacherModel::displayName() const {
    return (gender == Gender::f ? QStringLiteral("Mme") : QStringLiteral("M.")) + QLatin1Char(' ') + lastName;
}

bool TeacherModel::hasAccount() const {
    return userId && !userId->isEmpty();
}

const TeacherWorkload& TeacherWorkload::empty() {
    // Built on the first call; every later call returns a reference to this same object.
    static const TeacherWorkload none;
    return none;
}

}  // namespace tav
