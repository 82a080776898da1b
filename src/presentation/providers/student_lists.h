#pragma once

#include "data/models/student_list_item.h"
#include "data/models/student_model.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace tav {

// A list of records as an entry holds it: made once and shared, so that what shows rows of it points into
// it and keeps it alive instead of copying 20,000 records. Reads like a const std::vector<T>, to which it
// converts.
template <class T>
class SharedRecords {
public:
    SharedRecords() = default;
    explicit SharedRecords(std::vector<T> records)
        : m_records(std::make_shared<const std::vector<T>>(std::move(records))) {}

    const std::vector<T>& list() const { return m_records ? *m_records : none(); }
    // NOLINTNEXTLINE(google-explicit-constructor): read wherever the plain list is taken
    operator const std::vector<T>&() const { return list(); }

    std::size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    const T& operator[](std::size_t at) const { return list()[at]; }
    typename std::vector<T>::const_iterator begin() const { return list().begin(); }
    typename std::vector<T>::const_iterator end() const { return list().end(); }

    // The same records in the same order, whether or not the same list.
    bool operator==(const SharedRecords& other) const { return m_records == other.m_records || list() == other.list(); }

private:
    static const std::vector<T>& none() {
        static const std::vector<T> empty;
        return empty;
    }

    std::shared_ptr<const std::vector<T>> m_records;
};

// The year's pupils, whole records.
using StudentRoll = SharedRecords<StudentModel>;
// The year's pupils as their list shows them.
using StudentItems = SharedRecords<StudentListItem>;

// Some pupils of a StudentItems, by their places in it, in the order given; the items are kept alive as
// long as the list (or a copy of it: copies share everything) exists, so that references into it stay valid.
class StudentList {
public:
    StudentList() = default;
    StudentList(StudentItems items, std::vector<std::uint32_t> places);
    // Every pupil given, in their order (a list made by hand).
    StudentList(std::vector<StudentListItem> pupils);  // NOLINT(google-explicit-constructor)

    std::size_t size() const { return m_places ? m_places->size() : 0; }
    bool empty() const { return size() == 0; }
    const StudentListItem& operator[](std::size_t at) const { return m_items[(*m_places)[at]]; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = StudentListItem;
        using difference_type = std::ptrdiff_t;
        using pointer = const StudentListItem*;
        using reference = const StudentListItem&;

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
    std::vector<StudentListItem> toVector() const;
    // Their ids, in order.
    std::vector<QString> ids() const;

    // The same pupils in the same order.
    bool operator==(const StudentList& other) const;
    bool operator==(const std::vector<StudentListItem>& pupils) const;

private:
    StudentItems m_items;
    std::shared_ptr<const std::vector<std::uint32_t>> m_places;
};

}  // namespace tav
