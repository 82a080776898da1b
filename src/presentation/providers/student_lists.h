#pragma once

#include "data/models/student_model.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace tav {

// The year's pupils as their entry holds them: one list made once and shared, so that what shows rows of
// it (the pupils screen's list and table) points into it and keeps it alive instead of copying 20,000
// records. Reads like a const std::vector<StudentModel>, to which it converts.
class StudentRoll {
public:
    StudentRoll() = default;
    explicit StudentRoll(std::vector<StudentModel> pupils)
        : m_pupils(std::make_shared<const std::vector<StudentModel>>(std::move(pupils))) {}

    const std::vector<StudentModel>& list() const { return m_pupils ? *m_pupils : none(); }
    // NOLINTNEXTLINE(google-explicit-constructor): read wherever the plain list is taken
    operator const std::vector<StudentModel>&() const { return list(); }

    std::size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    const StudentModel& operator[](std::size_t at) const { return list()[at]; }
    std::vector<StudentModel>::const_iterator begin() const { return list().begin(); }
    std::vector<StudentModel>::const_iterator end() const { return list().end(); }

    // The same pupils in the same order, whether or not the same list.
    bool operator==(const StudentRoll& other) const { return m_pupils == other.m_pupils || list() == other.list(); }

private:
    static const std::vector<StudentModel>& none();

    std::shared_ptr<const std::vector<StudentModel>> m_pupils;
};

// Some pupils of a StudentRoll, by their places in it, in the order given; the roll is kept alive as long
// as the list (or a copy of it: copies share everything) exists, so that references into it stay valid.
class StudentList {
public:
    StudentList() = default;
    StudentList(StudentRoll roll, std::vector<std::uint32_t> places);
    // Every pupil given, in their order (a list made by hand).
    StudentList(std::vector<StudentModel> pupils);  // NOLINT(google-explicit-constructor)

    std::size_t size() const { return m_places ? m_places->size() : 0; }
    bool empty() const { return size() == 0; }
    const StudentModel& operator[](std::size_t at) const { return m_roll[(*m_places)[at]]; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = StudentModel;
        using difference_type = std::ptrdiff_t;
        using pointer = const StudentModel*;
        using reference = const StudentModel&;

        const_iterator() = default;
        const_iterator(const StudentList* list, std::size_t at) : m_list(list), m_at(at) {}
        reference operator*() const { return (*m_list)[m_at]; }
        pointer operator->() const { return &(*m_list)[m_at]; }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++m_at;
            return was;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }

    private:
        const StudentList* m_list = nullptr;
        std::size_t m_at = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // A copy of the pupils, for work that outlives the list's entry or leaves the thread.
    std::vector<StudentModel> toVector() const;

    // The same pupils in the same order.
    bool operator==(const StudentList& other) const;
    bool operator==(const std::vector<StudentModel>& pupils) const;

private:
    StudentRoll m_roll;
    std::shared_ptr<const std::vector<std::uint32_t>> m_places;
};

}  // namespace tav
