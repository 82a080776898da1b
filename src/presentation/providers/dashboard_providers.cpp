/*
 * Builds the dashboard's figures and short lists for the current academic year, each read by a
 * repository on the database inside readInBackground with the year captured when the entry is
 * built. Two pairs chain through ref.await: recentStudentsProvider gives the pupils whose class
 * names recentClassNamesProvider reads, and todayAbsencesProvider gives the absences whose pupils'
 * names todayAbsenteesProvider reads, so each second read asks only for the ids the first
 * produced. absencesDayProvider picks the day the absences belong to.
 */
#include "presentation/providers/dashboard_providers.h"

#include "presentation/providers/background_reads.h"

#include <QSet>

namespace tav {

namespace {

// How many pupils recentStudents asks latestEnrolled for.
constexpr int kRecent = 6;

}  // namespace

state::AsyncResult<DashboardStats> dashboardStats(state::Ref& ref) {
    // Ties the figures to the pupil list: invalidating it recomputes them.
    ref.recomputeWith(studentListProvider);
    // Counted, not read: the dashboard shows no class but the latest pupils' (see recentClassNamesProvider).
    ref.recomputeWith(classListProvider);
    // The year is passed as an optional, so the headcounts and class count are also read when no
    // year is configured.
    return readInBackground(ref, [year = ref.watch(currentAcademicYearProvider)](AppDatabase& db) {
        DashboardStats stats = StudentRepository(db).headcounts(year);
        stats.classCount = ClassRepository(db).count(year);
        return stats;
    });
}

state::AsyncResult<std::vector<StudentModel>> recentStudents(state::Ref& ref) {
    ref.recomputeWith(studentListProvider);
    return readInBackground(ref, [year = ref.watch(currentAcademicYearProvider)](AppDatabase& db) {
        // The year is passed as it stands here too, set or not.
        return StudentRepository(db).latestEnrolled(year, kRecent);
    });
}

const state::AsyncProvider<DashboardStats> dashboardStatsProvider{dashboardStats};

const state::AsyncProvider<std::vector<StudentModel>> recentStudentsProvider{recentStudents};

const state::AsyncProvider<QHash<QString, QString>> recentClassNamesProvider{
    [](state::Ref& ref) -> state::AsyncResult<QHash<QString, QString>> {
        ref.recomputeWith(classListProvider);
        QSet<QString> ids;
        // The set drops repeats and pupils without a class: six recent pupils spread over two
        // classes give two ids to read.
        for (const StudentModel& pupil : ref.await(recentStudentsProvider))
            if (pupil.classId) ids.insert(*pupil.classId);
        return readInBackground(ref, [ids = ids.values(), year = ref.watch(currentAcademicYearProvider)](
                                         AppDatabase& db) { return ClassRepository(db).namesAmong(ids, year); });
    }};

const state::NotifierProvider<AbsencesDayNotifier> absencesDayProvider;

const state::AsyncProvider<std::vector<DayAbsence>> todayAbsencesProvider{
    [](state::Ref& ref) -> state::AsyncResult<std::vector<DayAbsence>> {
        const auto year = ref.watch(currentAcademicYearProvider);
        // Without a year the list is empty at once and nothing is read.
        if (!year) return std::vector<DayAbsence>();
        const QDate day = ref.watch(absencesDayProvider);
        return readInBackground(ref, [year = *year, day](AppDatabase& db) {
            // The day is handed to the repository as its first moment, midnight local time.
            return AttendanceRepository(db).absencesOfDay(year, day.startOfDay());
        });
    }};

const state::AsyncProvider<QHash<QString, QString>> todayAbsenteesProvider{
    [](state::Ref& ref) -> state::AsyncResult<QHash<QString, QString>> {
        ref.recomputeWith(studentListProvider);
        QSet<QString> ids;
        // A pupil with several absences that day is asked for once.
        for (const DayAbsence& absence : ref.await(todayAbsencesProvider)) ids.insert(absence.studentId);
        return readInBackground(ref, [ids = ids.values(), year = ref.watch(currentAcademicYearProvider)](
                                         AppDatabase& db) { return StudentRepository(db).namesAmong(ids, year); });
    }};

}  // namespace tav
