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

extern const state::Provider<SchoolConfigRepository> schoolConfigRepositoryProvider;

extern const state::Provider<UserRepository> userRepositoryProvider;

extern const state::Provider<ClassRepository> classRepositoryProvider;

extern const state::Provider<StudentRepository> studentRepositoryProvider;

extern const state::Provider<ParentRepository> parentRepositoryProvider;

extern const state::Provider<TeacherRepository> teacherRepositoryProvider;

extern const state::Provider<GradeRepository> gradeRepositoryProvider;

extern const state::Provider<TimetableRepository> timetableRepositoryProvider;

extern const state::Provider<AttendanceRepository> attendanceRepositoryProvider;

extern const state::Provider<PaymentRepository> paymentRepositoryProvider;

extern const state::Provider<ExpenseRepository> expenseRepositoryProvider;

extern const state::Provider<ServiceRepository> serviceRepositoryProvider;

extern const state::Provider<AccessCodeRepository> accessCodeRepositoryProvider;

// The promotion repository works through the grade and pupil repositories: it is remade with them.
extern const state::Provider<PromotionRepository> promotionRepositoryProvider;

}  // namespace tav
