/*
 * Provides the year's lists (classes, pupils, staff, parents, contacts, payments, expenses,
 * payroll) and the views screens derive from them. The pupils screen's list is narrowed in memory:
 * studentItemsProvider reads the year's items once, and studentList keeps the positions matching
 * the search text and class filter, so typing recomputes only the narrowing. The year's items and
 * roll follow studentListProvider, so invalidating the shown list reads them again. visibleClasses
 * narrows the class list for a signed-in teacher through the repository's workload of their staff
 * record.
 */
#include "presentation/providers/list_providers.h"

#include "presentation/providers/background_reads.h"

#include <QSet>

#include <algorithm>

namespace tav {

namespace {

// Whether the pupil's first name, last name or matricule holds the text, whatever the case of any letter
// (an "É" typed finds an "é"); the text is taken as typed, blanks included.
bool matchesSearch(const StudentListItem& s, const QString& text) {
    // A match in any one of the three fields is enough.
    return s.firstName.contains(text, Qt::CaseInsensitive) || s.lastName.contains(text, Qt::CaseInsensitive) ||
           s.matricule.contains(text, Qt::CaseInsensitive);
}

}  // namespace

StudentList studentList(state::Ref& ref) {
    // Narrowed in memory from the year's pupils, already read: a keystroke reads nothing from the database.
    // The list keeps places in the year's items rather than copies of them.
    const StudentItems& year = ref.await(studentItemsProvider);
    const QString search = ref.watch(studentSearchProvider);
    const auto classFilter = ref.watch(studentClassFilterProvider);
    // A search of only blanks counts as no search and shows every pupil of the class filter.
    const bool searching = !search.trimmed().isEmpty();
    std::vector<std::uint32_t> shown;
    // Room for the case where every pupil is shown, so pushing never reallocates.
    shown.reserve(year.size());
    for (std::size_t at = 0; at < year.size(); ++at) {
        const StudentListItem& s = year[at];
        // With a class filter set, pupils of any other class, or of none, are left out.
        if (classFilter && s.classId != classFilter) continue;
        if (searching && !matchesSearch(s, search)) continue;
        // Positions are stored as 32-bit indexes into the year's items.
        shown.push_back(std::uint32_t(at));
    }
    // The list is built from the year's items and the positions kept, in the year's order.
    return StudentList(year, std::move(shown));
}

std::vector<ClassModel> visibleClasses(state::Ref& ref) {
    const std::vector<ClassModel>& classes = ref.await(classListProvider);
    const auto& user = ref.watch(currentUserProvider);
    // Signed out or any role but enseignant: every class.
    if (!user || user->role != UserRole::enseignant) return classes;
    const auto& teacher = ref.await(currentTeacherProvider);
    if (!teacher) return classes;
    const auto year = ref.watch(currentAcademicYearProvider);
    // A teacher with no staff record, or no year set, also sees every class.
    if (!year) return classes;

    // The workload is read in place for this teacher; its class names decide what is visible.
    const TeacherWorkload load = ref.watch(teacherRepositoryProvider).workload(*year, *teacher);
    // A teacher without any load sees every class rather than none.
    if (load.classCount <= 0 && load.subjectCount <= 0) return classes;
    // Classes are matched by name, not id: a class whose name is in the load is shown.
    const QSet<QString> names(load.classNames.cbegin(), load.classNames.cend());
    std::vector<ClassModel> visible;
    for (const ClassModel& c : classes)
        if (names.contains(c.name)) visible.push_back(c);
    return visible;
}

const state::AsyncProvider<std::vector<ClassModel>> classListProvider{[](state::Ref& ref) {
    auto& classes = ref.watch(classRepositoryProvider);
    // The optional year is passed unchanged, so classes are read even without a year.
    return classes.getAll(ref.watch(currentAcademicYearProvider));
}};

const state::AsyncProvider<StudentList> studentListProvider{studentList};

const state::AsyncProvider<StudentItems> studentItemsProvider{[](state::Ref& ref) {
    // Invalidating the shown pupil list also reads the year's items again.
    ref.recomputeWith(studentListProvider);
    return readInBackground(ref, [year = ref.watch(currentAcademicYearProvider)](AppDatabase& db) {
        return StudentItems(StudentRepository(db).listItems(year));
    });
}};

const state::AsyncProvider<StudentRoll> yearStudentsProvider{[](state::Ref& ref) {
    ref.recomputeWith(studentListProvider);
    auto& students = ref.watch(studentRepositoryProvider);
    // Read in place for the year, set or not, and wrapped in a StudentRoll.
    return StudentRoll(students.getAll(ref.watch(currentAcademicYearProvider)));
}};

const state::AsyncProvider<std::vector<TeacherModel>> teacherListProvider{
    [](state::Ref& ref) { return ref.watch(teacherRepositoryProvider).getAll(); }};

const state::AsyncProvider<std::vector<ParentModel>> parentListProvider{
    [](state::Ref& ref) { return ref.watch(parentRepositoryProvider).getAll(); }};

const state::AsyncProvider<std::vector<ParentContact>> parentContactsProvider{[](state::Ref& ref) {
    ref.recomputeWith(parentListProvider);
    // Contacts follow the parent list and are read in the background.
    return readInBackground(ref, [](AppDatabase& db) { return ParentRepository(db).contacts(); });
}};

const state::AsyncProvider<std::vector<PaymentModel>> paymentListProvider{
    [](state::Ref& ref) -> std::vector<PaymentModel> {
        const auto year = ref.watch(currentAcademicYearProvider);
        // Without a year the payments are empty and no read is made.
        if (!year) return {};
        return ref.watch(paymentRepositoryProvider).getAll(*year);
    }};

const state::AsyncProvider<std::vector<ExpenseModel>> expenseListProvider{
    [](state::Ref& ref) -> state::AsyncResult<std::vector<ExpenseModel>> {
        const auto year = ref.watch(currentAcademicYearProvider);
        // Without a year the expenses are empty and nothing is read.
        if (!year) return std::vector<ExpenseModel>();
        return readInBackground(ref, [year = *year](AppDatabase& db) { return ExpenseRepository(db).getAll(year); });
    }};

const state::AsyncProvider<std::optional<TeacherModel>> currentTeacherProvider{
    [](state::Ref& ref) -> std::optional<TeacherModel> {
        const auto& user = ref.watch(currentUserProvider);
        if (!user) return std::nullopt;
        // Nothing when signed out; otherwise whatever staff record the repository links to this
        // user's id.
        return ref.watch(teacherRepositoryProvider).byUserId(user->id);
    }};

const state::AsyncProvider<std::vector<ClassModel>> visibleClassesProvider{visibleClasses};

const state::AsyncProvider<qint64> monthlyPayrollProvider{[](state::Ref& ref) {
    ref.recomputeWith(teacherListProvider);
    // The payroll follows the staff list and takes no year.
    return readInBackground(ref, [](AppDatabase& db) { return TeacherRepository(db).monthlyPayroll(); });
}};

}  // namespace tav
