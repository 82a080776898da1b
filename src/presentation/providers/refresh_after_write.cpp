#include "presentation/providers/refresh_after_write.h"

#include "presentation/providers/account_providers.h"
#include "presentation/providers/backup_providers.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/dashboard_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/summary_providers.h"

namespace tav::refresh {

void pupils(state::Container& container) {
    // Every entry that reads the pupils recomputes with this one.
    container.invalidate(studentListProvider);
}

void guardians(state::Container& container) {
    container.invalidate(parentListProvider);
}

void payments(state::Container& container) {
    // The balances (each pupil's too), the money summaries, the month's cash-in, the trend and the latest
    // payments recompute with it.
    container.invalidate(paymentListProvider);
}

void marks(state::Container&) {}

void subjects(state::Container& container, const QString& classId) {
    container.invalidate(subjectsOfClassProvider(classId));
    // Who teaches a subject gives the teacher their classes: the staff cards' loads and a teacher's classes.
    container.invalidate(staffWorkloadsProvider);
    container.invalidate(visibleClassesProvider);
}

void rollCall(state::Container& container, const QStringList& pupilIds) {
    // Each class's absences recompute with any pupil's.
    for (const QString& pupil : pupilIds) container.invalidate(attendanceSummaryProvider(pupil));
    container.invalidate(todayAbsencesProvider);
}

void classes(state::Container& container) {
    container.invalidate(classListProvider);
}

void timetable(state::Container& container, const QString& classId) {
    container.invalidate(classTimetableProvider(classId));
    // The lessons' teachers, before and after the change, are any.
    container.invalidate(teacherTimetableProvider);
}

void staff(state::Container& container) {
    // The payroll recomputes with the list.
    container.invalidate(teacherListProvider);
    // The record linked to the signed-in account, and so the classes a teacher sees, may be the one written.
    container.invalidate(currentTeacherProvider);
}

void services(state::Container& container, ServiceType kind, const std::optional<QString>& serviceId) {
    // The places of every service of the kind and each pupil's fees recompute with it.
    container.invalidate(servicesByTypeProvider(kind));
    // A capacity changed, or the service gone: its own places.
    if (serviceId) container.invalidate(serviceOccupancyProvider(*serviceId));
    container.invalidate(servicesRevenueProvider);
    // The pupils' lists of services show each service's name and fee.
    container.invalidate(studentServicesProvider);
}

void subscriptions(state::Container& container, const QString& serviceId, const QStringList& pupilIds) {
    // The service's places, its subscribers' names and the pupils' fees recompute with these.
    container.invalidate(serviceSubscriptionsProvider(serviceId));
    for (const QString& pupil : pupilIds) container.invalidate(studentSubscriptionsProvider(pupil));
    container.invalidate(servicesRevenueProvider);
}

void expenses(state::Container& container) {
    // The money summaries, the trend and the latest salaries recompute with it.
    container.invalidate(expenseListProvider);
}

void settings(state::Container& container) {
    container.invalidate(schoolConfigExistsProvider);
    container.invalidate(schoolConfigProvider);
}

void accounts(state::Container& container) {
    container.invalidate(userListProvider);
    container.invalidate(hasAnyUserProvider);
}

void promotions(state::Container& container, const QString& classId) {
    container.invalidate(classPromotionsProvider(classId));
}

void accessCodes(state::Container& container, PortalRole role, const QStringList& holderIds) {
    // The role's count of active codes recomputes with its list.
    container.invalidate(accessCodeListProvider(role));
    for (const QString& holder : holderIds) container.invalidate(codeForTargetProvider(holder));
}

void backups(state::Container& container) {
    // The list of archives and whether one is due follow the newest one's date.
    container.invalidate(lastBackupProvider);
}

}  // namespace tav::refresh
