/*
 * Keeps the values that belong to one record, one family instance per key: a class, staff member,
 * pupil, parent, service, kind of service, portal role or code holder. Some read through
 * readInBackground with a repository on the database; others call the repository given by a
 * repository provider directly within the build. recomputeWith ties each to the lists or families
 * whose invalidation must recompute it, and most return an empty value without a configured year
 * before reading anything.
 */
#include "presentation/providers/keyed_providers.h"

#include "presentation/providers/background_reads.h"

#include <QDateTime>
#include <QSet>

namespace tav {

// Awaits the class's subjects first, then narrows them for a teacher: a class of five subjects
// where the teacher's record teaches two gives those two.
std::vector<SubjectModel> visibleSubjects(state::Ref& ref, const QString& classId) {
    const std::vector<SubjectModel>& subjects = ref.await(subjectsOfClassProvider(classId));
    const auto& user = ref.watch(currentUserProvider);
    // Signed out or any role but enseignant: every subject.
    if (!user || user->role != UserRole::enseignant) return subjects;
    const auto& teacher = ref.await(currentTeacherProvider);
    // A teacher account with no linked staff record also sees every subject.
    if (!teacher) return subjects;
    std::vector<SubjectModel> own;
    for (const SubjectModel& s : subjects)
        if (s.teacher == teacher->id) own.push_back(s);
    // A teacher who teaches none of the class's subjects sees them all rather than none.
    return own.empty() ? subjects : own;
}

// Every member's load, computed together: a staff list of hundreds reads three statements, not a few per card.
const state::AsyncProvider<QHash<QString, TeacherWorkload>> staffWorkloadsProvider{
    [](state::Ref& ref) -> state::AsyncResult<QHash<QString, TeacherWorkload>> {
        // Any class or pupil list invalidation recomputes every member's load at once.
        ref.recomputeWith(classListProvider);
        ref.recomputeWith(studentListProvider);
        const auto year = ref.watch(currentAcademicYearProvider);
        // Without a year no statement is run and every lookup below falls back to the empty load.
        if (!year) return QHash<QString, TeacherWorkload>();
        return readInBackground(ref, [year = *year](AppDatabase& db) { return TeacherRepository(db).workloads(year); });
    }};

TeacherWorkload teacherWorkload(state::Ref& ref, const QString& staffId) {
    // Follows the class list directly as well as through staffWorkloadsProvider.
    ref.recomputeWith(classListProvider);
    const auto& loads = ref.await(staffWorkloadsProvider);
    // constFind leaves the hash untouched; an id missing from it gives TeacherWorkload::empty().
    const auto load = loads.constFind(staffId);
    return load == loads.cend() ? TeacherWorkload::empty() : *load;
}

const state::AsyncFamily<QString, std::vector<SubjectModel>> subjectsOfClassProvider{[](state::Ref& ref,
                                                                                        const QString& classId) {
    // Keyed by class id alone: no year is passed to the read.
    return readInBackground(ref, [classId](AppDatabase& db) { return GradeRepository(db).subjectsOfClass(classId); });
}};

const state::AsyncFamily<QString, std::vector<SubjectModel>> visibleSubjectsProvider{visibleSubjects};

const state::AsyncFamily<QString, std::vector<TimetableSlot>> classTimetableProvider{
    [](state::Ref& ref, const QString& classId) -> state::AsyncResult<std::vector<TimetableSlot>> {
        const auto year = ref.watch(currentAcademicYearProvider);
        // Without a year the slots are empty and nothing is read.
        if (!year) return std::vector<TimetableSlot>();
        return readInBackground(
            ref, [year = *year, classId](AppDatabase& db) { return TimetableRepository(db).ofClass(year, classId); });
    }};

const state::AsyncFamily<QString, TeacherSchedule> teacherTimetableProvider{
    [](state::Ref& ref, const QString& staffId) -> TeacherSchedule {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        // Read in place from the repository, then copied into the QList that TeacherSchedule
        // holds.
        const auto lessons = ref.watch(timetableRepositoryProvider).ofTeacher(*year, staffId);
        return TeacherSchedule{.timetableSlots = QList<TimetableSlot>(lessons.begin(), lessons.end())};
    }};

const state::AsyncProvider<QHash<QString, qint64>> classHeadcountsProvider{[](state::Ref& ref) {
    ref.recomputeWith(studentListProvider);
    // One read for every class, with no year passed to it.
    return readInBackground(ref, [](AppDatabase& db) { return StudentRepository(db).enrolledByClass(); });
}};

const state::AsyncFamily<QString, qint64> classHeadcountProvider{
    [](state::Ref& ref, const QString& classId) { return ref.await(classHeadcountsProvider).value(classId); }};

const state::AsyncFamily<QString, std::vector<StudentModel>> classStudentsProvider{
    [](state::Ref& ref, const QString& classId) {
        ref.recomputeWith(studentListProvider);
        return readInBackground(ref, [year = ref.watch(currentAcademicYearProvider), classId](AppDatabase& db) {
            // The class's own rows, by its index: a class of 50 costs the same in a school of 20,000.
            std::vector<StudentModel> pupils;
            // Pupils of every status are read for the class, and only those whose status is
            // inscrit are kept.
            for (StudentModel& s : StudentRepository(db).getAll(year, classId))
                if (s.status == StudentStatus::inscrit) pupils.push_back(std::move(s));
            return pupils;
        });
    }};

const state::AsyncFamily<QString, QHash<QString, qint64>> classAbsencesProvider{
    [](state::Ref& ref, const QString& classId) -> state::AsyncResult<QHash<QString, qint64>> {
        // Depends on the whole summary family: invalidating any pupil's summary recounts every
        // class.
        ref.recomputeWith(attendanceSummaryProvider);
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return QHash<QString, qint64>();
        QStringList ids;
        // The ids come from classStudentsProvider, so only the class's enrolled pupils are counted
        // and the count waits for that list.
        for (const StudentModel& s : ref.await(classStudentsProvider(classId))) ids.append(s.id);
        return readInBackground(ref, [year = *year, ids = std::move(ids)](AppDatabase& db) {
            return AttendanceRepository(db).absencesOf(year, ids);
        });
    }};

const state::AsyncFamily<QString, std::vector<PromotionModel>> classPromotionsProvider{
    [](state::Ref& ref, const QString& classId) -> std::vector<PromotionModel> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        // Read in place from the repository, once a year is set.
        return ref.watch(promotionRepositoryProvider).ofClass(*year, classId);
    }};

const state::AsyncFamily<QString, std::optional<AttendanceSummary>> attendanceSummaryProvider{
    [](state::Ref& ref, const QString& studentId) -> std::optional<AttendanceSummary> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return std::nullopt;
        // Read in place; the repository answers the optional summary as it is.
        return ref.watch(attendanceRepositoryProvider).summaryOf(*year, studentId);
    }};

const state::AsyncFamily<QString, TeacherWorkload> teacherWorkloadProvider{teacherWorkload};

const state::AsyncFamily<QString, std::vector<StudentModel>> siblingsProvider{
    [](state::Ref& ref, const QString& parentId) {
        ref.recomputeWith(studentListProvider);
        // No year is passed: the parent's pupils of every year come back.
        return ref.watch(studentRepositoryProvider).getByParent(parentId);
    }};

const state::AsyncFamily<QString, std::vector<PaymentModel>> studentPaymentsProvider{
    [](state::Ref& ref, const QString& studentId) {
        ref.recomputeWith(paymentListProvider);
        const auto year = ref.watch(currentAcademicYearProvider);
        // The year goes to the repository set or not, so a missing year still yields payments.
        return ref.watch(paymentRepositoryProvider).getByStudent(studentId, year);
    }};

const state::AsyncFamily<QString, std::vector<SubscriptionModel>> studentSubscriptionsProvider{
    [](state::Ref& ref, const QString& studentId) {
        // Only the pupil id is set in the filter, so no year or status narrows the subscriptions.
        return ref.watch(serviceRepositoryProvider).subscriptionsOf({.studentId = studentId});
    }};

const state::AsyncFamily<QString, std::vector<SubscriptionModel>> serviceSubscriptionsProvider{
    [](state::Ref& ref, const QString& serviceId) {
        return ref.watch(serviceRepositoryProvider).subscriptionsOf({.serviceId = serviceId});
    }};

const state::AsyncFamily<QString, QHash<QString, QString>> serviceSubscriberNamesProvider{
    [](state::Ref& ref, const QString& serviceId) {
        ref.recomputeWith(studentListProvider);
        QSet<QString> ids;
        // A pupil subscribed twice to the service is asked for once.
        for (const SubscriptionModel& s : ref.await(serviceSubscriptionsProvider(serviceId))) ids.insert(s.studentId);
        QHash<QString, QString> names;
        // Only the ids found among the year's pupils come back, so subscribers from other years
        // get no name in the hash.
        for (const StudentModel& pupil :
             ref.watch(studentRepositoryProvider).getAmong(ids.values(), ref.watch(currentAcademicYearProvider)))
            names.insert(pupil.id, pupil.fullName());
        return names;
    }};

const state::AsyncFamily<QString, ServiceOccupancy> serviceOccupancyProvider{
    [](state::Ref& ref, const QString& serviceId) -> ServiceOccupancy {
        // Follows only this service's subscriptions, not the whole family.
        ref.recomputeWith(serviceSubscriptionsProvider(serviceId));
        auto& services = ref.watch(serviceRepositoryProvider);
        const auto service = services.getById(serviceId);
        // A service no longer stored gives the default occupancy rather than an error.
        if (!service) return ServiceOccupancy{};
        return services.occupancy(*service);
    }};

// Read in place, as the services themselves: one count per service of the kind, which the tiles show from their
// first frame.
const state::AsyncFamily<ServiceType, QHash<QString, ServiceOccupancy>> servicesOccupancyProvider{
    [](state::Ref& ref, const ServiceType& type) -> state::AsyncResult<QHash<QString, ServiceOccupancy>> {
        // Whatever changes one service's places, or the services themselves, changes these.
        ref.recomputeWith(serviceSubscriptionsProvider);
        // Whole families: invalidating any single service's subscriptions or occupancy, or any
        // kind's services, recomputes these.
        ref.recomputeWith(serviceOccupancyProvider);
        ref.recomputeWith(servicesByTypeProvider);
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return QHash<QString, ServiceOccupancy>();
        // One repository call gives every service of the kind, read in place.
        return ref.watch(serviceRepositoryProvider).occupancies(*year, type);
    }};

// Read in place: a school has a few services of a kind, and the screen shows its tiles at once, the revenue
// following from the workers.
const state::AsyncFamily<ServiceType, std::vector<ServiceModel>> servicesByTypeProvider{
    [](state::Ref& ref, const ServiceType& type) -> std::vector<ServiceModel> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        // Read in place from the repository for the year and kind.
        return ref.watch(serviceRepositoryProvider).getAll(*year, type);
    }};

const state::AsyncFamily<std::optional<PortalRole>, std::vector<AccessCode>> accessCodeListProvider{
    [](state::Ref& ref, const std::optional<PortalRole>& role) -> state::AsyncResult<std::vector<AccessCode>> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return std::vector<AccessCode>();
        // The optional role goes to the repository unchanged; the key nothing asks for the codes
        // of every role.
        return readInBackground(
            ref, [year = *year, role](AppDatabase& db) { return AccessCodeRepository(db).getAll(year, role); });
    }};

const state::AsyncFamily<PortalRole, qint64> activeCodeCountProvider{
    [](state::Ref& ref, const PortalRole& role) -> qint64 {
        // Follows the list of its own role and the list of every role, whichever a screen
        // invalidates.
        ref.recomputeWith(accessCodeListProvider(role));
        ref.recomputeWith(accessCodeListProvider(std::nullopt));
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return 0;
        // The current time is taken when the entry is built and decides which codes count as
        // expired.
        return ref.watch(accessCodeRepositoryProvider).countActive(*year, role, QDateTime::currentDateTime());
    }};

const state::AsyncFamily<QString, std::optional<AccessCode>> codeForTargetProvider{
    [](state::Ref& ref, const QString& targetId) -> std::optional<AccessCode> {
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return std::nullopt;
        // Follows the every-role list, so invalidating that key recomputes each holder.
        ref.recomputeWith(accessCodeListProvider(std::nullopt));
        // Read in place; nothing when the holder has no valid code of the year.
        return ref.watch(accessCodeRepositoryProvider).forTarget(*year, targetId);
    }};

}  // namespace tav
