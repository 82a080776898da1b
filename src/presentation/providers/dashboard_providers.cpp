#include "presentation/providers/dashboard_providers.h"

#include <QSet>

namespace tav {

namespace {

constexpr int kRecent = 6;

}  // namespace

DashboardStats dashboardStats(state::Ref& ref) {
    ref.recomputeWith(studentListProvider);
    // Counted, not read: the dashboard shows no class but the latest pupils' (see recentClassNamesProvider).
    ref.recomputeWith(classListProvider);
    const auto year = ref.watch(currentAcademicYearProvider);
    DashboardStats stats = ref.watch(studentRepositoryProvider).headcounts(year);
    stats.classCount = ref.watch(classRepositoryProvider).count(year);
    return stats;
}

std::vector<StudentModel> recentStudents(state::Ref& ref) {
    ref.recomputeWith(studentListProvider);
    return ref.watch(studentRepositoryProvider).latestEnrolled(ref.watch(currentAcademicYearProvider), kRecent);
}

const state::AsyncProvider<DashboardStats> dashboardStatsProvider{dashboardStats};

const state::AsyncProvider<std::vector<StudentModel>> recentStudentsProvider{recentStudents};

const state::AsyncProvider<QHash<QString, QString>> recentClassNamesProvider{
    [](state::Ref& ref) -> QHash<QString, QString> {
        ref.recomputeWith(classListProvider);
        QSet<QString> ids;
        for (const StudentModel& pupil : ref.await(recentStudentsProvider))
            if (pupil.classId) ids.insert(*pupil.classId);
        return ref.watch(classRepositoryProvider).namesAmong(ids.values(), ref.watch(currentAcademicYearProvider));
    }};

const state::NotifierProvider<AbsencesDayNotifier> absencesDayProvider;

const state::AsyncProvider<std::vector<DayAbsence>> todayAbsencesProvider{
    [](state::Ref& ref) -> std::vector<DayAbsence> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        const QDate day = ref.watch(absencesDayProvider);
        return ref.watch(attendanceRepositoryProvider).absencesOfDay(*year, day.startOfDay());
    }};

const state::AsyncProvider<QHash<QString, QString>> todayAbsenteesProvider{
    [](state::Ref& ref) -> QHash<QString, QString> {
        ref.recomputeWith(studentListProvider);
        QSet<QString> ids;
        for (const DayAbsence& absence : ref.await(todayAbsencesProvider)) ids.insert(absence.studentId);
        return ref.watch(studentRepositoryProvider).namesAmong(ids.values(), ref.watch(currentAcademicYearProvider));
    }};

}  // namespace tav
