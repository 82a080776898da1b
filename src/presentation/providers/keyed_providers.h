#pragma once

#include "data/models/access_code_model.h"
#include "data/models/attendance_model.h"
#include "data/models/payment_model.h"
#include "data/models/promotion_model.h"
#include "data/models/service_model.h"
#include "data/models/student_model.h"
#include "data/models/subject_model.h"
#include "data/models/teacher_model.h"
#include "data/models/timetable_model.h"
#include "platform/state/state.h"
#include "presentation/providers/list_providers.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tav {

// Values that belong to one record, one instance per key; each instance is kept once created. Screens
// invalidate the instance their write changed (or the whole family).

// The class's subjects, by position then name.
extern const state::AsyncFamily<QString, std::vector<SubjectModel>> subjectsOfClassProvider;

// The class's subjects the signed-in user may mark: for a teacher linked to a staff record, the subjects
// that record teaches, or all of them when it teaches none; everyone else all of them.
std::vector<SubjectModel> visibleSubjects(state::Ref& ref, const QString& classId);
extern const state::AsyncFamily<QString, std::vector<SubjectModel>> visibleSubjectsProvider;

// The class's lesson slots of the year, by weekday then start; empty without a year.
extern const state::AsyncFamily<QString, std::vector<TimetableSlot>> classTimetableProvider;

// The staff member's slots of the year in every class; no slot without a year.
extern const state::AsyncFamily<QString, TeacherSchedule> teacherTimetableProvider;

// Every class's pupils whose status is "inscrit", by class id, counted in one read; counted again whenever
// the pupil list is invalidated.
extern const state::AsyncProvider<QHash<QString, qint64>> classHeadcountsProvider;

// The class's pupils whose status is "inscrit": its figure of classHeadcountsProvider.
extern const state::AsyncFamily<QString, qint64> classHeadcountProvider;

// A class's pupils: the year's pupils of the class whose status is "inscrit", by last then first name (the
// marks, report cards, roll call, promotion and publication work on them). Read by the class alone; read
// again whenever the pupil list is invalidated.
extern const state::AsyncFamily<QString, std::vector<StudentModel>> classStudentsProvider;

// The year's absences of each of the class's pupils, by pupil id (a pupil without any is absent), counted
// in one read: the figures of attendanceSummaryProvider for a whole roll call. Invalidating any pupil's
// summary counts them again.
extern const state::AsyncFamily<QString, QHash<QString, qint64>> classAbsencesProvider;

// The year's end-of-year decisions for the pupils leaving the class; empty without a year.
extern const state::AsyncFamily<QString, std::vector<PromotionModel>> classPromotionsProvider;

// The pupil's absences of the year; nothing without a year.
extern const state::AsyncFamily<QString, std::optional<AttendanceSummary>> attendanceSummaryProvider;

// Every staff member's load of the year, by id, counted together; recomputed with the class and pupil lists.
// The classes a member heads and the subjects they teach make it: a subject written invalidates it.
extern const state::AsyncProvider<QHash<QString, TeacherWorkload>> staffWorkloadsProvider;

// The staff member's load of the year: their figure of staffWorkloadsProvider, or the empty load without a
// year or for an unknown id. Recomputed when the class list is invalidated.
TeacherWorkload teacherWorkload(state::Ref& ref, const QString& staffId);
extern const state::AsyncFamily<QString, TeacherWorkload> teacherWorkloadProvider;

// The pupils whose first or second guardian is this parent, of every year and status; reloaded whenever
// the pupil list is invalidated.
extern const state::AsyncFamily<QString, std::vector<StudentModel>> siblingsProvider;

// The pupil's payments of the year, latest first (of every year without one); follows the payment list.
extern const state::AsyncFamily<QString, std::vector<PaymentModel>> studentPaymentsProvider;

// All the pupil's subscriptions, every status, in the store's order.
extern const state::AsyncFamily<QString, std::vector<SubscriptionModel>> studentSubscriptionsProvider;

// All the service's subscriptions, every status.
extern const state::AsyncFamily<QString, std::vector<SubscriptionModel>> serviceSubscriptionsProvider;

// The full names of the service's subscribers who are among the year's pupils, by pupil id: only they are
// read, never the whole year.
extern const state::AsyncFamily<QString, QHash<QString, QString>> serviceSubscriberNamesProvider;

// How full the stored service is; 0 of 0 once the service is gone. Follows the service's subscriptions.
extern const state::AsyncFamily<QString, ServiceOccupancy> serviceOccupancyProvider;

// How full each of the year's active services of one kind is, by id, read at once (a screen of tiles).
// Follows every service's subscriptions and occupancy, and the services.
extern const state::AsyncFamily<ServiceType, QHash<QString, ServiceOccupancy>> servicesOccupancyProvider;

// The year's active services of one kind, by name; empty without a year.
extern const state::AsyncFamily<ServiceType, std::vector<ServiceModel>> servicesByTypeProvider;

// The year's access codes of one role (of every role for the key nothing), newest first; empty without a
// year. Invalidating one key recomputes only that key.
extern const state::AsyncFamily<std::optional<PortalRole>, std::vector<AccessCode>> accessCodeListProvider;

// How many of the year's codes of one role are active (neither withdrawn nor expired), counted without reading
// them; 0 without a year. Recomputed whenever that role's codes, or every role's, are invalidated.
extern const state::AsyncFamily<PortalRole, qint64> activeCodeCountProvider;

// The holder's (guardian or staff member) valid code of the year, or nothing; nothing without a year.
// Invalidating the codes of every role (the key nothing) recomputes every holder's code.
extern const state::AsyncFamily<QString, std::optional<AccessCode>> codeForTargetProvider;

}  // namespace tav
