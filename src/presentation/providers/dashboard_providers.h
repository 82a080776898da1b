#pragma once

#include "data/models/attendance_model.h"
#include "data/models/dashboard_stats.h"
#include "data/models/student_model.h"
#include "platform/state/state.h"
#include "presentation/providers/clock_providers.h"
#include "presentation/providers/list_providers.h"

#include <vector>

namespace tav {

// The dashboard's figures on the school: over the year's pupils, whatever the pupils screen shows.

// Enrolled pupils, classes, boys and girls (boys and girls of every status).
DashboardStats dashboardStats(state::Ref& ref);
inline const state::AsyncProvider<DashboardStats> dashboardStatsProvider{dashboardStats};

// The six pupils of the year enrolled last, latest first.
std::vector<StudentModel> recentStudents(state::Ref& ref);
inline const state::AsyncProvider<std::vector<StudentModel>> recentStudentsProvider{recentStudents};

// The year's absences ("absent" and "excuse") of the day it is computed on; empty without a year. It
// follows only the year: it is computed once a run.
inline const state::AsyncProvider<std::vector<AttendanceModel>> todayAbsencesProvider{
    [](state::Ref& ref) -> std::vector<AttendanceModel> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        return ref.watch(attendanceRepositoryProvider).absentsOfDay(*year, ref.watch(clockProvider)());
    }};

}  // namespace tav
