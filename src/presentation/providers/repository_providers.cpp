/*
 * Builds one repository of each kind over the database the container holds. Each one watches
 * databaseProvider, so it is remade whenever that entry is. The promotion repository is built over
 * the same database and over the grade and pupil repositories it works through, so it is remade
 * when any of the three changes.
 */
#include "presentation/providers/repository_providers.h"

namespace tav {

// The entry's value is dereferenced, so the repository is handed the database itself rather than
// the pointer to it.
const state::Provider<SchoolConfigRepository> schoolConfigRepositoryProvider{
    [](state::Ref& ref) { return SchoolConfigRepository(*ref.watch(databaseProvider)); }};

// Like every repository here, remade whenever the database entry is.
const state::Provider<UserRepository> userRepositoryProvider{
    [](state::Ref& ref) { return UserRepository(*ref.watch(databaseProvider)); }};

const state::Provider<ClassRepository> classRepositoryProvider{
    [](state::Ref& ref) { return ClassRepository(*ref.watch(databaseProvider)); }};

const state::Provider<StudentRepository> studentRepositoryProvider{
    [](state::Ref& ref) { return StudentRepository(*ref.watch(databaseProvider)); }};

const state::Provider<ParentRepository> parentRepositoryProvider{
    [](state::Ref& ref) { return ParentRepository(*ref.watch(databaseProvider)); }};

const state::Provider<TeacherRepository> teacherRepositoryProvider{
    [](state::Ref& ref) { return TeacherRepository(*ref.watch(databaseProvider)); }};

const state::Provider<GradeRepository> gradeRepositoryProvider{
    [](state::Ref& ref) { return GradeRepository(*ref.watch(databaseProvider)); }};

const state::Provider<TimetableRepository> timetableRepositoryProvider{
    [](state::Ref& ref) { return TimetableRepository(*ref.watch(databaseProvider)); }};

const state::Provider<AttendanceRepository> attendanceRepositoryProvider{
    [](state::Ref& ref) { return AttendanceRepository(*ref.watch(databaseProvider)); }};

const state::Provider<PaymentRepository> paymentRepositoryProvider{
    [](state::Ref& ref) { return PaymentRepository(*ref.watch(databaseProvider)); }};

const state::Provider<ExpenseRepository> expenseRepositoryProvider{
    [](state::Ref& ref) { return ExpenseRepository(*ref.watch(databaseProvider)); }};

const state::Provider<ServiceRepository> serviceRepositoryProvider{
    [](state::Ref& ref) { return ServiceRepository(*ref.watch(databaseProvider)); }};

const state::Provider<AccessCodeRepository> accessCodeRepositoryProvider{
    [](state::Ref& ref) { return AccessCodeRepository(*ref.watch(databaseProvider)); }};

// Arguments in order: the database, the grade repository, then the pupil repository. Each is
// watched, so a change to any of them remakes this one.
const state::Provider<PromotionRepository> promotionRepositoryProvider{[](state::Ref& ref) {
    return PromotionRepository(*ref.watch(databaseProvider), ref.watch(gradeRepositoryProvider),
                               ref.watch(studentRepositoryProvider));
}};

}  // namespace tav
