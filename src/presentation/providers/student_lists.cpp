#include "presentation/providers/student_lists.h"

#include <algorithm>
#include <numeric>

namespace tav {

const std::vector<StudentModel>& StudentRoll::none() {
    static const std::vector<StudentModel> empty;
    return empty;
}

StudentList::StudentList(StudentRoll roll, std::vector<std::uint32_t> places)
    : m_roll(std::move(roll)), m_places(std::make_shared<const std::vector<std::uint32_t>>(std::move(places))) {}

StudentList::StudentList(std::vector<StudentModel> pupils) {
    std::vector<std::uint32_t> places(pupils.size());
    std::iota(places.begin(), places.end(), std::uint32_t(0));
    m_roll = StudentRoll(std::move(pupils));
    m_places = std::make_shared<const std::vector<std::uint32_t>>(std::move(places));
}

std::vector<StudentModel> StudentList::toVector() const {
    return std::vector<StudentModel>(begin(), end());
}

bool StudentList::operator==(const StudentList& other) const {
    if (size() != other.size()) return false;
    if (m_places == other.m_places && m_roll.list().data() == other.m_roll.list().data()) return true;
    return std::equal(begin(), end(), other.begin());
}

bool StudentList::operator==(const std::vector<StudentModel>& pupils) const {
    return size() == pupils.size() && std::equal(begin(), end(), pupils.begin());
}

}  // namespace tav
