#include "presentation/providers/dashboard_providers.h"

#include <algorithm>

namespace tav {

DashboardStats dashboardStats(state::Ref& ref) {
    const std::vector<StudentModel>& pupils = ref.await(yearStudentsProvider);
    const std::vector<ClassModel>& classes = ref.await(classListProvider);
    DashboardStats stats{.classCount = qint64(classes.size())};
    for (const StudentModel& s : pupils) {
        if (s.status == StudentStatus::inscrit) ++stats.enrolledStudents;
        (s.gender == Gender::f ? stats.girls : stats.boys) += 1;
    }
    return stats;
}

std::vector<StudentModel> recentStudents(state::Ref& ref) {
    std::vector<StudentModel> pupils = ref.await(yearStudentsProvider);
    // Stable: pupils enrolled on the same day stay in name order.
    std::stable_sort(pupils.begin(), pupils.end(),
                     [](const StudentModel& a, const StudentModel& b) { return a.enrollmentDate > b.enrollmentDate; });
    if (pupils.size() > 6) pupils.resize(6);
    return pupils;
}

const state::AsyncProvider<DashboardStats> dashboardStatsProvider{dashboardStats};

const state::AsyncProvider<std::vector<StudentModel>> recentStudentsProvider{recentStudents};

const state::AsyncProvider<std::vector<AttendanceModel>> todayAbsencesProvider{
    [](state::Ref& ref) -> std::vector<AttendanceModel> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        return ref.watch(attendanceRepositoryProvider).absentsOfDay(*year, ref.watch(clockProvider)());
    }};

}  // namespace tav
