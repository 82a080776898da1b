#include "presentation/providers/dashboard_providers.h"

#include <QSet>

namespace tav {

namespace {

constexpr int kRecent = 6;

}  // namespace

DashboardStats dashboardStats(state::Ref& ref) {
    ref.recomputeWith(studentListProvider);
    const std::vector<ClassModel>& classes = ref.await(classListProvider);
    DashboardStats stats = ref.watch(studentRepositoryProvider).headcounts(ref.watch(currentAcademicYearProvider));
    stats.classCount = qint64(classes.size());
    return stats;
}

std::vector<StudentModel> recentStudents(state::Ref& ref) {
    ref.recomputeWith(studentListProvider);
    return ref.watch(studentRepositoryProvider).latestEnrolled(ref.watch(currentAcademicYearProvider), kRecent);
}

const state::AsyncProvider<DashboardStats> dashboardStatsProvider{dashboardStats};

const state::AsyncProvider<std::vector<StudentModel>> recentStudentsProvider{recentStudents};

const state::NotifierProvider<AbsencesDayNotifier> absencesDayProvider;

const state::AsyncProvider<std::vector<AttendanceModel>> todayAbsencesProvider{
    [](state::Ref& ref) -> std::vector<AttendanceModel> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        const QDate day = ref.watch(absencesDayProvider);
        return ref.watch(attendanceRepositoryProvider).absentsOfDay(*year, day.startOfDay());
    }};

const state::AsyncProvider<QHash<QString, StudentModel>> todayAbsenteesProvider{
    [](state::Ref& ref) -> QHash<QString, StudentModel> {
        ref.recomputeWith(studentListProvider);
        QSet<QString> ids;
        for (const AttendanceModel& record : ref.await(todayAbsencesProvider)) ids.insert(record.studentId);
        QHash<QString, StudentModel> pupils;
        for (StudentModel& pupil :
             ref.watch(studentRepositoryProvider).getAmong(ids.values(), ref.watch(currentAcademicYearProvider)))
            pupils.insert(pupil.id, std::move(pupil));
        return pupils;
    }};

}  // namespace tav
