/*
 * Builds pupil lists as a shared vector of places into shared items, so a copy shares both. Two
 * lists that share the same places and the same items compare equal without reading a single
 * pupil.
 */
#include "presentation/providers/student_lists.h"

#include <algorithm>
#include <numeric>

namespace tav {

StudentList::StudentList(StudentItems items, std::vector<std::uint32_t> places)
    : m_items(std::move(items)), m_places(std::make_shared<const std::vector<std::uint32_t>>(std::move(places))) {}

StudentList::StudentList(std::vector<StudentListItem> pupils) {
    std::vector<std::uint32_t> places(pupils.size());
    // Places 0, 1, 2 and on, so the list shows every pupil given, in their order.
    std::iota(places.begin(), places.end(), std::uint32_t(0));
    m_items = StudentItems(std::move(pupils));
    m_places = std::make_shared<const std::vector<std::uint32_t>>(std::move(places));
}

std::vector<StudentListItem> StudentList::toVector() const {
    return std::vector<StudentListItem>(begin(), end());
}

std::vector<QString> StudentList::ids() const {
    std::vector<QString> ids;
    ids.reserve(size());
    for (const StudentListItem& pupil : *this) ids.push_back(pupil.id);
    return ids;
}

bool StudentList::operator==(const StudentList& other) const {
    if (size() != other.size()) return false;
    // The same places over the same items mean the same pupils. Otherwise each pupil is compared
    // in turn.
    if (m_places == other.m_places && m_items.list().data() == other.m_items.list().data()) return true;
    return std::equal(begin(), end(), other.begin());
}

bool StudentList::operator==(const std::vector<StudentListItem>& pupils) const {
    return size() == pupils.size() && std::equal(begin(), end(), pupils.begin());
}

}  // namespace tav
