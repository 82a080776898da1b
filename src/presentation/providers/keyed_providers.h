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

#include <QString>

#include <optional>
#include <vector>

namespace tav {

// Values that belong to one record, one instance per key; each instance is kept once created. Screens
// invalidate the instance their write changed (or the whole family).

// The class's subjects, by position then name.
inline const state::AsyncFamily<QString, std::vector<SubjectModel>> subjectsOfClassProvider{
    [](state::Ref& ref, const QString& classId) {
        return ref.watch(gradeRepositoryProvider).subjectsOfClass(classId);
    }};

// The class's subjects the signed-in user may mark: for a teacher linked to a staff record, the subjects
// that record teaches, or all of them when it teaches none; everyone else all of them.
std::vector<SubjectModel> visibleSubjects(state::Ref& ref, const QString& classId);
inline const state::AsyncFamily<QString, std::vector<SubjectModel>> visibleSubjectsProvider{visibleSubjects};

// The class's lesson slots of the year, by weekday then start; empty without a year.
inline const state::AsyncFamily<QString, std::vector<TimetableSlot>> classTimetableProvider{
    [](state::Ref& ref, const QString& classId) -> std::vector<TimetableSlot> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        return ref.watch(timetableRepositoryProvider).ofClass(*year, classId);
    }};

// The staff member's slots of the year in every class; no slot without a year.
inline const state::AsyncFamily<QString, TeacherSchedule> teacherTimetableProvider{
    [](state::Ref& ref, const QString& staffId) -> TeacherSchedule {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        const auto lessons = ref.watch(timetableRepositoryProvider).ofTeacher(*year, staffId);
        return TeacherSchedule{.timetableSlots = QList<TimetableSlot>(lessons.begin(), lessons.end())};
    }};

// The class's pupils whose status is "inscrit"; counted again whenever the pupil list is invalidated.
inline const state::AsyncFamily<QString, qint64> classHeadcountProvider{[](state::Ref& ref, const QString& classId) {
    ref.recomputeWith(studentListProvider);
    return ref.watch(classRepositoryProvider).countStudents(classId);
}};

// A class's pupils: the year's pupils of the class whose status is "inscrit", by last then first name (the
// marks, report cards, roll call, promotion and publication work on them).
inline const state::AsyncFamily<QString, std::vector<StudentModel>> classStudentsProvider{
    [](state::Ref& ref, const QString& classId) {
        std::vector<StudentModel> pupils;
        for (const StudentModel& s : ref.await(yearStudentsProvider))
            if (s.classId == classId && s.status == StudentStatus::inscrit) pupils.push_back(s);
        return pupils;
    }};

// The year's end-of-year decisions for the pupils leaving the class; empty without a year.
inline const state::AsyncFamily<QString, std::vector<PromotionModel>> classPromotionsProvider{
    [](state::Ref& ref, const QString& classId) -> std::vector<PromotionModel> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        return ref.watch(promotionRepositoryProvider).ofClass(*year, classId);
    }};

// The pupil's absences of the year; nothing without a year.
inline const state::AsyncFamily<QString, std::optional<AttendanceSummary>> attendanceSummaryProvider{
    [](state::Ref& ref, const QString& studentId) -> std::optional<AttendanceSummary> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return std::nullopt;
        return ref.watch(attendanceRepositoryProvider).summaryOf(*year, studentId);
    }};

// The staff member's load of the year; the empty load without a year or for an unknown id. Recomputed
// when the class list is invalidated.
TeacherWorkload teacherWorkload(state::Ref& ref, const QString& staffId);
inline const state::AsyncFamily<QString, TeacherWorkload> teacherWorkloadProvider{teacherWorkload};

// The pupils whose first or second guardian is this parent, of every year and status; reloaded whenever
// the pupil list is invalidated.
inline const state::AsyncFamily<QString, std::vector<StudentModel>> siblingsProvider{
    [](state::Ref& ref, const QString& parentId) {
        ref.recomputeWith(studentListProvider);
        return ref.watch(studentRepositoryProvider).getByParent(parentId);
    }};

// The pupil's payments of the year, latest first (of every year without one); follows the payment list.
inline const state::AsyncFamily<QString, std::vector<PaymentModel>> studentPaymentsProvider{
    [](state::Ref& ref, const QString& studentId) {
        ref.recomputeWith(paymentListProvider);
        const auto year = ref.watch(currentAcademicYearProvider);
        return ref.watch(paymentRepositoryProvider).getByStudent(studentId, year);
    }};

// All the pupil's subscriptions, every status, in the store's order.
inline const state::AsyncFamily<QString, std::vector<SubscriptionModel>> studentSubscriptionsProvider{
    [](state::Ref& ref, const QString& studentId) {
        return ref.watch(serviceRepositoryProvider).subscriptionsOf({.studentId = studentId});
    }};

// All the service's subscriptions, every status.
inline const state::AsyncFamily<QString, std::vector<SubscriptionModel>> serviceSubscriptionsProvider{
    [](state::Ref& ref, const QString& serviceId) {
        return ref.watch(serviceRepositoryProvider).subscriptionsOf({.serviceId = serviceId});
    }};

// How full the stored service is; 0 of 0 once the service is gone. Follows the service's subscriptions.
inline const state::AsyncFamily<QString, ServiceOccupancy> serviceOccupancyProvider{
    [](state::Ref& ref, const QString& serviceId) -> ServiceOccupancy {
        ref.recomputeWith(serviceSubscriptionsProvider(serviceId));
        auto& services = ref.watch(serviceRepositoryProvider);
        const auto service = services.getById(serviceId);
        if (!service) return ServiceOccupancy{};
        return services.occupancy(*service);
    }};

// The year's active services of one kind, by name; empty without a year.
inline const state::AsyncFamily<ServiceType, std::vector<ServiceModel>> servicesByTypeProvider{
    [](state::Ref& ref, const ServiceType& type) -> std::vector<ServiceModel> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        return ref.watch(serviceRepositoryProvider).getAll(*year, type);
    }};

// The year's access codes of one role (of every role for the key nothing), newest first; empty without a
// year. Invalidating one key recomputes only that key.
inline const state::AsyncFamily<std::optional<PortalRole>, std::vector<AccessCode>> accessCodeListProvider{
    [](state::Ref& ref, const std::optional<PortalRole>& role) -> std::vector<AccessCode> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        return ref.watch(accessCodeRepositoryProvider).getAll(*year, role);
    }};

// The holder's (guardian or staff member) valid code of the year, or nothing; nothing without a year.
// Invalidating the codes of every role (the key nothing) recomputes every holder's code.
inline const state::AsyncFamily<QString, std::optional<AccessCode>> codeForTargetProvider{
    [](state::Ref& ref, const QString& targetId) -> std::optional<AccessCode> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return std::nullopt;
        ref.recomputeWith(accessCodeListProvider(std::nullopt));
        return ref.watch(accessCodeRepositoryProvider).forTarget(*year, targetId);
    }};

}  // namespace tav
