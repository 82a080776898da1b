/*
 * Builds a guardian contact's display name through the shared person-name rule.
 */
#include "data/models/parent_contact.h"

#include "data/models/person_name.h"

namespace tav {

QString ParentContact::fullName() const {
    return PersonName::fullName(firstName, lastName);
}

}  // namespace tav
