#include "presentation/providers/keyed_providers.h"

namespace tav {

std::vector<SubjectModel> visibleSubjects(state::Ref& ref, const QString& classId) {
    const std::vector<SubjectModel>& subjects = ref.await(subjectsOfClassProvider(classId));
    const auto& user = ref.watch(currentUserProvider);
    if (!user || user->role != UserRole::enseignant) return subjects;
    const auto& teacher = ref.await(currentTeacherProvider);
    if (!teacher) return subjects;
    std::vector<SubjectModel> own;
    for (const SubjectModel& s : subjects)
        if (s.teacher == teacher->id) own.push_back(s);
    // A teacher who teaches none of the class's subjects sees them all rather than none.
    return own.empty() ? subjects : own;
}

TeacherWorkload teacherWorkload(state::Ref& ref, const QString& staffId) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return TeacherWorkload::empty();
    ref.recomputeWith(classListProvider);
    auto& teachers = ref.watch(teacherRepositoryProvider);
    const auto member = teachers.getById(staffId);
    if (!member) return TeacherWorkload::empty();
    return teachers.workload(*year, *member);
}

}  // namespace tav
