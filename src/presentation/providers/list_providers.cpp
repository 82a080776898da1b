#include "presentation/providers/list_providers.h"

#include <QSet>

#include <algorithm>

namespace tav {

std::vector<StudentModel> studentList(state::Ref& ref) {
    auto& students = ref.watch(studentRepositoryProvider);
    const auto year = ref.watch(currentAcademicYearProvider);
    const QString search = ref.watch(studentSearchProvider);
    const auto classFilter = ref.watch(studentClassFilterProvider);
    if (search.trimmed().isEmpty()) return students.getAll(year, classFilter);

    // The text as typed, trailing blanks included; the filter applies after the search, keeping its order.
    std::vector<StudentModel> found = students.search(search, year);
    if (classFilter) std::erase_if(found, [&](const StudentModel& s) { return s.classId != classFilter; });
    return found;
}

std::vector<ClassModel> visibleClasses(state::Ref& ref) {
    const std::vector<ClassModel>& classes = ref.await(classListProvider);
    const auto& user = ref.watch(currentUserProvider);
    if (!user || user->role != UserRole::enseignant) return classes;
    const auto& teacher = ref.await(currentTeacherProvider);
    if (!teacher) return classes;
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return classes;

    const TeacherWorkload load = ref.watch(teacherRepositoryProvider).workload(*year, *teacher);
    // A teacher without any load sees every class rather than none.
    if (load.classCount <= 0 && load.subjectCount <= 0) return classes;
    const QSet<QString> names(load.classNames.cbegin(), load.classNames.cend());
    std::vector<ClassModel> visible;
    for (const ClassModel& c : classes)
        if (names.contains(c.name)) visible.push_back(c);
    return visible;
}

}  // namespace tav
