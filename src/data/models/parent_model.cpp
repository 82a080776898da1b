/*
 * Gives a guardian's full name through the shared person-name rule.
 */
#include "data/models/parent_model.h"

#include "data/models/person_name.h"

namespace tav {

QString ParentModel::fullName() const {
    return PersonName::fullName(firstName, lastName);
}

}  // namespace tav
