#pragma once

#include "data/models/attendance_model.h"
#include "data/models/dashboard_stats.h"
#include "data/models/student_model.h"
#include "platform/state/state.h"
#include "presentation/providers/clock_providers.h"
#include "presentation/providers/list_providers.h"

#include <QDate>
#include <QHash>

#include <vector>

namespace tav {

// The dashboard's figures on the school: over the year's pupils, whatever the pupils screen shows. Each is
// counted or summed by SQLite, so the dashboard reads a handful of figures and short lists, never the
// year's rows; they follow the lists they summarise (invalidating the pupil list recomputes them).

// Enrolled pupils, classes, boys and girls (boys and girls of every status).
state::AsyncResult<DashboardStats> dashboardStats(state::Ref& ref);
extern const state::AsyncProvider<DashboardStats> dashboardStatsProvider;

// The six pupils of the year enrolled last, latest first.
state::AsyncResult<std::vector<StudentModel>> recentStudents(state::Ref& ref);
extern const state::AsyncProvider<std::vector<StudentModel>> recentStudentsProvider;

// The names of those pupils' classes of the year, by class id.
extern const state::AsyncProvider<QHash<QString, QString>> recentClassNamesProvider;

// The day whose absences the dashboard shows: today when first read. The dashboard sets it to today each
// time it opens, which reads the absences again only when the day has changed.
class AbsencesDayNotifier : public state::Notifier<QDate> {
public:
    QDate build(state::Ref& ref) override { return ref.watch(clockProvider)().date(); }
};
extern const state::NotifierProvider<AbsencesDayNotifier> absencesDayProvider;

// The year's absences ("absent" and "excuse") of that day, absent before excused; empty without a year. A
// saved roll call invalidates it.
extern const state::AsyncProvider<std::vector<DayAbsence>> todayAbsencesProvider;

// The full names of the year's pupils among those absent that day, by id: the names on the absence chips.
extern const state::AsyncProvider<QHash<QString, QString>> todayAbsenteesProvider;

}  // namespace tav
