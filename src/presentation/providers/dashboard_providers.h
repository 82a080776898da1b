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
extern const state::AsyncProvider<DashboardStats> dashboardStatsProvider;

// The six pupils of the year enrolled last, latest first.
std::vector<StudentModel> recentStudents(state::Ref& ref);
extern const state::AsyncProvider<std::vector<StudentModel>> recentStudentsProvider;

// The year's absences ("absent" and "excuse") of the day it is computed on; empty without a year. It
// follows only the year: it is computed once a run.
extern const state::AsyncProvider<std::vector<AttendanceModel>> todayAbsencesProvider;

}  // namespace tav
