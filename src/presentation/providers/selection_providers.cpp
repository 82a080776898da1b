#include "presentation/providers/selection_providers.h"

#include "data/repositories/attendance_repository.h"
#include "presentation/providers/account_providers.h"

namespace tav {

int TermNotifier::build(state::Ref& ref) {
    ref.watch(currentUserIdProvider);  // a teacher signing in after the director starts on the first term
    return 1;
}

QString StudentSearchNotifier::build(state::Ref& ref) {
    ref.watch(currentUserIdProvider);  // a sign-in or sign-out starts it again
    return {};
}

std::optional<QString> StudentClassFilterNotifier::build(state::Ref& ref) {
    ref.watch(currentUserIdProvider);
    return std::nullopt;
}

QDateTime AttendanceDateNotifier::build(state::Ref& ref) {
    ref.watch(currentUserIdProvider);  // the next person takes the roll call of today, not of the day left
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
