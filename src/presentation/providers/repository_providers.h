#pragma once

#include "data/repositories/access_code_repository.h"
#include "data/repositories/attendance_repository.h"
#include "data/repositories/class_repository.h"
#include "data/repositories/expense_repository.h"
#include "data/repositories/grade_repository.h"
#include "data/repositories/parent_repository.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/promotion_repository.h"
#include "data/repositories/school_config_repository.h"
#include "data/repositories/service_repository.h"
#include "data/repositories/student_repository.h"
#include "data/repositories/teacher_repository.h"
#include "data/repositories/timetable_repository.h"
#include "data/repositories/user_repository.h"
#include "platform/state/state.h"
#include "presentation/providers/database_providers.h"

namespace tav {

// One repository of each kind over the one database, shared by every screen: a repository holds nothing
// but the database, so sharing it is free.

inline const state::Provider<SchoolConfigRepository> schoolConfigRepositoryProvider{
    [](state::Ref& ref) { return SchoolConfigRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<UserRepository> userRepositoryProvider{
    [](state::Ref& ref) { return UserRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<ClassRepository> classRepositoryProvider{
    [](state::Ref& ref) { return ClassRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<StudentRepository> studentRepositoryProvider{
    [](state::Ref& ref) { return StudentRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<ParentRepository> parentRepositoryProvider{
    [](state::Ref& ref) { return ParentRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<TeacherRepository> teacherRepositoryProvider{
    [](state::Ref& ref) { return TeacherRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<GradeRepository> gradeRepositoryProvider{
    [](state::Ref& ref) { return GradeRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<TimetableRepository> timetableRepositoryProvider{
    [](state::Ref& ref) { return TimetableRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<AttendanceRepository> attendanceRepositoryProvider{
    [](state::Ref& ref) { return AttendanceRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<PaymentRepository> paymentRepositoryProvider{
    [](state::Ref& ref) { return PaymentRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<ExpenseRepository> expenseRepositoryProvider{
    [](state::Ref& ref) { return ExpenseRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<ServiceRepository> serviceRepositoryProvider{
    [](state::Ref& ref) { return ServiceRepository(*ref.watch(databaseProvider)); }};

inline const state::Provider<AccessCodeRepository> accessCodeRepositoryProvider{
    [](state::Ref& ref) { return AccessCodeRepository(*ref.watch(databaseProvider)); }};

// The promotion repository works through the grade and pupil repositories: it is remade with them.
inline const state::Provider<PromotionRepository> promotionRepositoryProvider{[](state::Ref& ref) {
    return PromotionRepository(*ref.watch(databaseProvider), ref.watch(gradeRepositoryProvider),
                               ref.watch(studentRepositoryProvider));
}};

}  // namespace tav
