#include "presentation/providers/selection_providers.h"

#include "data/repositories/attendance_repository.h"

namespace tav {

QDateTime AttendanceDateNotifier::build(state::Ref&) {
    return AttendanceRepository::dayOf(QDateTime::currentDateTime());
}

QDateTime AttendanceDateNotifier::set(const QDateTime& moment) {
    const QDateTime day = AttendanceRepository::dayOf(moment);
    setState(day);
    return day;
}

const state::NotifierProvider<TermNotifier> selectedTermProvider;

const state::NotifierProvider<StudentSearchNotifier> studentSearchProvider;

const state::NotifierProvider<StudentClassFilterNotifier> studentClassFilterProvider;

const state::NotifierProvider<AttendanceDateNotifier> attendanceDateProvider;

}  // namespace tav
