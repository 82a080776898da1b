#pragma once

#include "data/models/class_model.h"
#include "data/models/expense_model.h"
#include "data/models/parent_contact.h"
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/student_model.h"
#include "data/models/teacher_model.h"
#include "platform/state/state.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/providers/student_lists.h"

#include <optional>
#include <vector>

namespace tav {

// The lists of the school's records. Year-scoped lists follow the academic year; without one the class
// and pupil lists show every year's records and the payment and expense lists are empty. After a write a
// screen invalidates the list it changed, and what is built on the list follows.

// The classes of the year (of every year without one), by name.
extern const state::AsyncProvider<std::vector<ClassModel>> classListProvider;

// The pupils screen's list: the year's pupils narrowed by its search text (held by the first name, the last
// name or the matricule, whatever the case; a blank text narrows nothing) and class filter, in their order,
// with only what the list shows (StudentListItem). Only the pupils screen shows it; every other screen and
// entry works on yearStudentsProvider. Screens invalidate it after a pupil is saved, imported or promoted,
// which also reloads the year's pupils, the head counts and the guardians' children. The list points into
// studentItemsProvider's items, which it keeps alive.
StudentList studentList(state::Ref& ref);
extern const state::AsyncProvider<StudentList> studentListProvider;

// The year's pupils as the pupils screen's list shows them: the pupils and order of yearStudentsProvider,
// read without the rest of their records. Reloaded whenever studentListProvider is invalidated, not when the
// search or the filter changes (a keystroke reads nothing).
extern const state::AsyncProvider<StudentItems> studentItemsProvider;

// The year's pupils: every pupil of the year (of every year without one), whatever their status, by last
// name then first name, never narrowed by the pupils screen. Reloaded whenever studentListProvider is
// invalidated, not when the pupils screen's search or filter changes.
extern const state::AsyncProvider<StudentRoll> yearStudentsProvider;

// The active staff, by last name.
extern const state::AsyncProvider<std::vector<TeacherModel>> teacherListProvider;

// Every guardian, by last name; guardians belong to no year.
extern const state::AsyncProvider<std::vector<ParentModel>> parentListProvider;
// The same guardians with only what a list of all of them shows (names, relationship, phone); reloaded
// whenever parentListProvider is invalidated.
extern const state::AsyncProvider<std::vector<ParentContact>> parentContactsProvider;

// The payments of the year, latest first; empty without a year. Invalidating it (a payment saved)
// recomputes the pupils' payments, every balance, the money summaries, the month's cash-in and the trend.
extern const state::AsyncProvider<std::vector<PaymentModel>> paymentListProvider;

// The expenses of the year, latest first; empty without a year.
extern const state::AsyncProvider<std::vector<ExpenseModel>> expenseListProvider;

// The staff record linked to the signed-in account (by the record's user id), whatever the role; nothing
// when nobody is signed in or no record is linked.
extern const state::AsyncProvider<std::optional<TeacherModel>> currentTeacherProvider;

// The classes the signed-in user works with: the class list, narrowed for a teacher with a load in the
// year to the classes of that load (matched by name).
std::vector<ClassModel> visibleClasses(state::Ref& ref);
extern const state::AsyncProvider<std::vector<ClassModel>> visibleClassesProvider;

// The monthly salaries of the active permanent staff, in FCFA; follows the staff list.
extern const state::AsyncProvider<qint64> monthlyPayrollProvider;

}  // namespace tav
