// For each kind of record: written through its repository as a screen writes it, then refreshed as the screen
// refreshes it; every entry a screen shows that reads that table (itself or through another) shows the new
// record. Each entry is read before the write, so that a value kept from before would show.
#include "presentation/providers/refresh_after_write.h"

#include "presentation/providers/balance_providers.h"
#include "presentation/providers/dashboard_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/providers/summary_providers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

namespace tav {
namespace {

using namespace Qt::StringLiterals;
using testing::at;
using testing::kYear;
using testing::School;

// This fixed clock is passed to school.open. The roll call is dated the same day, and the payment
// (10 March) and the expense (5 March) fall in the same month, so the today and monthly entries
// count them.
const QDateTime kNow = at(2026, 3, 16, 10);

// The entry's data once it has settled (a default value, and a failure, when it never does).
template <class E>
auto loaded(state::Container& c, const E& entry) {
    // Polls up to 20 settle rounds for entries that load asynchronously. It stops as soon as the
    // entry holds data.
    for (int i = 0; i < 20 && !c.read(entry).isData(); ++i) testing::settle();
    using Value = std::decay_t<decltype(c.read(entry).value())>;
    // Value is the decayed type of the entry's data, so the function returns a value type rather
    // than a reference into the container.
    const auto& value = c.read(entry);
    if (!value.isData()) {
        ADD_FAILURE() << "the entry never settled";
        // If the entry never settles, the test fails and gets a default-constructed value, so the
        // caller's comparison runs on that value.
        return Value{};
    }
    // Returns a copy, so a later refresh that replaces the entry's data cannot change what the
    // caller already holds.
    return Value(value.value());
}

template <class List>
bool holds(const List& list, const QString& id) {
    // True if any record's id matches. An empty list gives false.
    return std::any_of(list.begin(), list.end(), [&](const auto& record) { return record.id == id; });
}

// The id is also used as the username. The teacher kinds sign in with the user ids that seed and
// the Staff write pass to addTeacher (usr_t, usr_2).
UserModel account(const QString& id, UserRole role) {
    UserModel user;
    user.id = id;
    user.firstName = u"Awa"_s;
    user.lastName = u"Ndiaye"_s;
    user.username = id;
    user.role = role;
    user.createdAt = at(2025, 9, 1);
    return user;
}

// One entry on screen, and whether it shows the record written.
struct Shown {
    // The entry's name, printed when its check fails.
    const char* entry;
    // Reads the entry from the container and tests for the one change the write makes. Before the
    // write it must be false on the seeded data.
    std::function<bool(state::Container&)> showsNew;
};

// One kind of record and its parameters: how a screen writes it, how a screen refreshes after the
// write, and every entry that must then show it.
struct Kind {
    const char* name;
    const char* id;  // the test's name
    // Writes straight to the database through School, not through the container. Only the refresh
    // step can make the container's entries see the new row.
    std::function<void(School&)> write;
    // The refresh a screen runs after writing this kind of record. Some refreshes take the ids the
    // write touched.
    std::function<void(state::Container&)> refresh;
    std::vector<Shown> shown;
    // Who is signed in while the screens read (some entries follow the account).
    std::optional<UserModel> signedIn = std::nullopt;
};

// Two classes, a teacher heading the first, two pupils of one guardian, one of them subscribed to the canteen.
void seed(School& school) {
    // The year is set before any record is added, so the seeded records carry kYear.
    school.setYear(kYear);
    ClassModel first = school.addClass(u"cls_a"_s, u"CM1 A"_s, 15000, 25000);
    first.mainTeacher = u"ens_1"_s;
    // addClass returns the model it added. The main teacher is set afterwards, so the class has to
    // be saved again for ens_1 to head cls_a.
    ClassRepository(school.db()).save(first);
    school.addClass(u"cls_b"_s, u"CM2 B"_s, 20000, 30000);
    // Teacher ens_1 is linked to user usr_t, the account the Subject kind signs in with.
    school.addTeacher(u"ens_1"_s, u"usr_t"_s);
    school.addParent(u"par_1"_s);
    school.addPupil(u"elv_1"_s, u"cls_a"_s, u"par_1"_s);
    school.addPupil(u"elv_2"_s, u"cls_a"_s, u"par_1"_s);
    // srv_1 is a canteen at 10000. Only elv_1 subscribes here, which the Service and Subscription
    // kinds build on.
    school.addService(u"srv_1"_s, ServiceType::cantine, 10000);
    school.subscribe(u"elv_1"_s, u"srv_1"_s);
}

// Built once, on the first call, and handed to ValuesIn. Each element becomes one test instance.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all{
        {.name = "élève",
         .id = "Pupil",
         .write = [](School& s) { s.addPupil(u"elv_3"_s, u"cls_a"_s, u"par_1"_s); },
         .refresh = [](state::Container& c) { refresh::pupils(c); },
         .shown =
             {
                 {"yearStudentsProvider", [](auto& c) { return holds(loaded(c, yearStudentsProvider), u"elv_3"_s); }},
                 {"studentListProvider", [](auto& c) { return loaded(c, studentListProvider).size() == 3; }},
                 {"classStudentsProvider",
                  [](auto& c) { return holds(loaded(c, classStudentsProvider(u"cls_a"_s)), u"elv_3"_s); }},
                 {"classHeadcountProvider", [](auto& c) { return loaded(c, classHeadcountProvider(u"cls_a"_s)) == 3; }},
                 {"siblingsProvider",
                  [](auto& c) { return holds(loaded(c, siblingsProvider(u"par_1"_s)), u"elv_3"_s); }},
                 {"familyBalanceProvider",
                  [](auto& c) {
                      // The bound is 3 × (25000 + 9 × 15000) = 480000, built from the two amounts
                      // given to addClass for cls_a. Using >= lets other charges, such as elv_1's
                      // canteen, be added without breaking the check.
                      return loaded(c, familyBalanceProvider(u"par_1"_s)).totalDue >= 3 * (25000 + 9 * 15000);
                  }},
                 {"yearBalancesProvider", [](auto& c) { return loaded(c, yearBalancesProvider).contains(u"elv_3"_s); }},
                 {"dashboardStatsProvider",
                  [](auto& c) { return loaded(c, dashboardStatsProvider).enrolledStudents == 3; }},
                 {"recentStudentsProvider",
                  [](auto& c) { return holds(loaded(c, recentStudentsProvider), u"elv_3"_s); }},
                 {"teacherWorkloadProvider",
                  [](auto& c) { return loaded(c, teacherWorkloadProvider(u"ens_1"_s)).studentCount == 3; }},
             }},
        {.name = "tuteur",
         .id = "Guardian",
         .write = [](School& s) { s.addParent(u"par_2"_s); },
         .refresh = [](state::Container& c) { refresh::guardians(c); },
         .shown =
             {
                 {"parentListProvider", [](auto& c) { return holds(loaded(c, parentListProvider), u"par_2"_s); }},
                 {"parentContactsProvider",
                  [](auto& c) { return holds(loaded(c, parentContactsProvider), u"par_2"_s); }},
             }},
        {.name = "paiement",
         .id = "Payment",
         .write = [](School& s) { s.pay(u"elv_1"_s, PaymentType::mensualite, 15000, at(2026, 3, 10, 9), 3); },
         .refresh = [](state::Container& c) { refresh::payments(c); },
         .shown =
             {
                 {"paymentListProvider", [](auto& c) { return loaded(c, paymentListProvider).size() == 1; }},
                 {"studentPaymentsProvider",
                  [](auto& c) { return loaded(c, studentPaymentsProvider(u"elv_1"_s)).size() == 1; }},
                 {"studentBalanceProvider",
                  [](auto& c) { return loaded(c, studentBalanceProvider(u"elv_1"_s))->monthlyPaid == 15000; }},
                 {"balancesOfProvider",
                  [](auto& c) {
                      // balancesOf takes a list of ids and returns a map. value() on the map gives
                      // a default balance if elv_1 is absent.
                      return loaded(c, balancesOfProvider(QStringList{u"elv_1"_s})).value(u"elv_1"_s).monthlyPaid ==
                             15000;
                  }},
                 {"familyBalanceProvider",
                  [](auto& c) { return loaded(c, familyBalanceProvider(u"par_1"_s)).totalPaid == 15000; }},
                 {"monthlySummaryProvider", [](auto& c) { return loaded(c, monthlySummaryProvider).income == 15000; }},
                 {"yearlySummaryProvider", [](auto& c) { return loaded(c, yearlySummaryProvider).income == 15000; }},
                 {"monthlyRevenueProvider", [](auto& c) { return loaded(c, monthlyRevenueProvider) == 15000; }},
                 {"revenueTrendProvider",
                  [](auto& c) { return loaded(c, revenueTrendProvider).back().revenue == 15000; }},
                 {"recentPaymentsProvider", [](auto& c) { return loaded(c, recentPaymentsProvider).size() == 1; }},
                 {"recentPayersProvider", [](auto& c) { return loaded(c, recentPayersProvider).contains(u"elv_1"_s); }},
             }},
        {.name = "matière",
         .id = "Subject",
         .write =
             [](School& s) {
                 // The subject is placed on cls_b with ens_1 as its teacher. ens_1 heads only
                 // cls_a, so cls_b appears among the signed-in teacher's visible classes only
                 // after this write.
                 GradeRepository(s.db()).saveSubject(
                     fixtures::makeSubject(u"sub_1"_s, u"Calcul"_s, u"cls_b"_s, u"ens_1"_s));
             },
         .refresh = [](state::Container& c) { refresh::subjects(c, u"cls_b"_s); },
         .shown =
             {
                 {"subjectsOfClassProvider",
                  [](auto& c) { return holds(loaded(c, subjectsOfClassProvider(u"cls_b"_s)), u"sub_1"_s); }},
                 {"visibleSubjectsProvider",
                  [](auto& c) { return holds(loaded(c, visibleSubjectsProvider(u"cls_b"_s)), u"sub_1"_s); }},
                 {"teacherWorkloadProvider",
                  [](auto& c) { return loaded(c, teacherWorkloadProvider(u"ens_1"_s)).subjectCount == 1; }},
                 // The teacher now has a class through the subject too.
                 {"visibleClassesProvider",
                  [](auto& c) { return holds(loaded(c, visibleClassesProvider), u"cls_b"_s); }},
             },
         .signedIn = account(u"usr_t"_s, UserRole::enseignant)},
        {.name = "appel",
         .id = "RollCall",
         .write =
             [](School& s) {
                 // One absent mark for elv_1, dated on kNow's day. That is what makes it count for
                 // the today entries as well as the per-pupil and per-class ones.
                 AttendanceRepository(s.db()).saveAll({AttendanceModel{.id = u"att_1_elv_1"_s,
                                                                       .studentId = u"elv_1"_s,
                                                                       .classId = u"cls_a"_s,
                                                                       .date = at(2026, 3, 16),
                                                                       .status = AttendanceStatus::absent,
                                                                       .academicYear = kYear,
                                                                       .createdAt = kNow}});
             },
         .refresh =
             [](state::Container& c) {
                 // The refresh is given both pupils of cls_a, as a roll call for the whole class
                 // would name them.
                 refresh::rollCall(c, {u"elv_1"_s, u"elv_2"_s});
             },
         .shown =
             {
                 {"attendanceSummaryProvider",
                  [](auto& c) { return loaded(c, attendanceSummaryProvider(u"elv_1"_s))->absences == 1; }},
                 {"classAbsencesProvider",
                  [](auto& c) { return loaded(c, classAbsencesProvider(u"cls_a"_s)).value(u"elv_1"_s) == 1; }},
                 {"todayAbsencesProvider", [](auto& c) { return loaded(c, todayAbsencesProvider).size() == 1; }},
                 {"todayAbsenteesProvider",
                  [](auto& c) { return loaded(c, todayAbsenteesProvider).contains(u"elv_1"_s); }},
             }},
        {.name = "classe",
         .id = "Class",
         .write =
             [](School& s) {
                 // Adds a third class and edits cls_a's name and monthly fee. elv_1 is in cls_a,
                 // so its monthly due moves from 15000 to 20000.
                 s.addClass(u"cls_c"_s, u"CE1 C"_s);
                 ClassRepository classes(s.db());
                 ClassModel renamed = *classes.getById(u"cls_a"_s);
                 renamed.name = u"CM1 Z"_s;
                 renamed.monthlyFee = 20000;
                 classes.save(renamed);
             },
         .refresh = [](state::Container& c) { refresh::classes(c); },
         .shown =
             {
                 {"classListProvider", [](auto& c) { return holds(loaded(c, classListProvider), u"cls_c"_s); }},
                 {"visibleClassesProvider",
                  [](auto& c) { return holds(loaded(c, visibleClassesProvider), u"cls_c"_s); }},
                 {"dashboardStatsProvider", [](auto& c) { return loaded(c, dashboardStatsProvider).classCount == 3; }},
                 {"recentClassNamesProvider",
                  [](auto& c) { return loaded(c, recentClassNamesProvider).value(u"cls_a"_s) == u"CM1 Z"_s; }},
                 {"studentBalanceProvider",
                  [](auto& c) { return loaded(c, studentBalanceProvider(u"elv_1"_s))->monthlyDue == 20000; }},
                 {"teacherWorkloadProvider",
                  [](auto& c) {
                      // ens_1 heads only cls_a, so the list is exactly that class under its new
                      // name.
                      return loaded(c, teacherWorkloadProvider(u"ens_1"_s)).classNames == QStringList{u"CM1 Z"_s};
                  }},
             }},
        {.name = "emploi du temps",
         .id = "Timetable",
         .write =
             [](School& s) {
                 // One slot for cls_a taught by ens_1. Both the class timetable and the teacher's
                 // timetable must list it.
                 TimetableRepository(s.db()).save(TimetableSlot{.id = u"edt_1"_s,
                                                                .classId = u"cls_a"_s,
                                                                .teacherId = u"ens_1"_s,
                                                                .weekday = 1,
                                                                .startMinutes = 480,
                                                                .endMinutes = 540,
                                                                .academicYear = kYear,
                                                                .createdAt = kNow});
             },
         .refresh = [](state::Container& c) { refresh::timetable(c, u"cls_a"_s); },
         .shown =
             {
                 {"classTimetableProvider",
                  [](auto& c) { return loaded(c, classTimetableProvider(u"cls_a"_s)).size() == 1; }},
                 {"teacherTimetableProvider",
                  [](auto& c) { return loaded(c, teacherTimetableProvider(u"ens_1"_s)).timetableSlots.size() == 1; }},
             }},
        {.name = "personnel",
         .id = "Staff",
         .write = [](School& s) { s.addTeacher(u"ens_2"_s, u"usr_2"_s, ContractType::permanent, 90000); },
         .refresh = [](state::Container& c) { refresh::staff(c); },
         .shown =
             {
                 {"teacherListProvider", [](auto& c) { return holds(loaded(c, teacherListProvider), u"ens_2"_s); }},
                 {"monthlyPayrollProvider",
                  [](auto& c) { return loaded(c, monthlyPayrollProvider) == 150000 + 90000; }},
                 {"currentTeacherProvider",
                  [](auto& c) {
                      // The signed-in user usr_2 has no teacher before the write. The Staff write
                      // links ens_2 to usr_2, so the current teacher becomes ens_2.
                      const auto member = loaded(c, currentTeacherProvider);
                      return member && member->id == u"ens_2"_s;
                  }},
             },
         .signedIn = account(u"usr_2"_s, UserRole::enseignant)},
        {.name = "service",
         .id = "Service",
         .write =
             [](School& s) {
                 // srv_2 is new and appears in the type's list and its occupancy map.
                 s.addService(u"srv_2"_s, ServiceType::cantine, 8000);
                 // Calling addService again with srv_1's id changes its fee to 12000. Capacity is
                 // then set to 1 and saved through the repository.
                 ServiceModel edited = s.addService(u"srv_1"_s, ServiceType::cantine, 12000);
                 edited.capacity = 1;
                 ServiceRepository(s.db()).saveService(edited);
             },
         .refresh = [](state::Container& c) { refresh::services(c, ServiceType::cantine, u"srv_1"_s); },
         .shown =
             {
                 {"servicesByTypeProvider",
                  [](auto& c) { return holds(loaded(c, servicesByTypeProvider(ServiceType::cantine)), u"srv_2"_s); }},
                 {"serviceOccupancyProvider",
                  [](auto& c) { return loaded(c, serviceOccupancyProvider(u"srv_1"_s)).capacity == 1; }},
                 {"servicesOccupancyProvider",
                  [](auto& c) {
                      // The occupancy map is keyed by service id. Before the write it has no srv_2
                      // key.
                      return loaded(c, servicesOccupancyProvider(ServiceType::cantine)).contains(u"srv_2"_s);
                  }},
                 {"servicesRevenueProvider", [](auto& c) { return loaded(c, servicesRevenueProvider) == 12000; }},
                 {"studentServicesProvider",
                  [](auto& c) {
                      // elv_1 has only the srv_1 subscription, so front() is that service, now at
                      // the edited fee.
                      return loaded(c, studentServicesProvider(u"elv_1"_s)).front().service.monthlyFee == 12000;
                  }},
                 {"studentBalanceProvider",
                  [](auto& c) { return loaded(c, studentBalanceProvider(u"elv_1"_s))->monthlyServicesDue == 12000; }},
             }},
        {.name = "inscription à un service",
         .id = "Subscription",
         .write = [](School& s) { s.subscribe(u"elv_2"_s, u"srv_1"_s); },
         .refresh = [](state::Container& c) { refresh::subscriptions(c, u"srv_1"_s, {u"elv_2"_s}); },
         .shown =
             {
                 {"serviceSubscriptionsProvider",
                  [](auto& c) { return loaded(c, serviceSubscriptionsProvider(u"srv_1"_s)).size() == 2; }},
                 {"serviceOccupancyProvider",
                  [](auto& c) { return loaded(c, serviceOccupancyProvider(u"srv_1"_s)).used == 2; }},
                 {"servicesOccupancyProvider",
                  [](auto& c) {
                      // Occupancy counts subscribers. elv_1 from seed plus elv_2 from the write
                      // gives 2.
                      return loaded(c, servicesOccupancyProvider(ServiceType::cantine)).value(u"srv_1"_s).used == 2;
                  }},
                 {"serviceSubscriberNamesProvider",
                  [](auto& c) { return loaded(c, serviceSubscriberNamesProvider(u"srv_1"_s)).contains(u"elv_2"_s); }},
                 {"studentSubscriptionsProvider",
                  [](auto& c) { return loaded(c, studentSubscriptionsProvider(u"elv_2"_s)).size() == 1; }},
                 {"studentServicesProvider",
                  [](auto& c) { return loaded(c, studentServicesProvider(u"elv_2"_s)).size() == 1; }},
                 {"servicesRevenueProvider", [](auto& c) { return loaded(c, servicesRevenueProvider) == 20000; }},
                 {"studentBalanceProvider",
                  [](auto& c) { return loaded(c, studentBalanceProvider(u"elv_2"_s))->monthlyServicesDue == 10000; }},
                 {"yearBalancesProvider",
                  [](auto& c) {
                      // elv_2 had no service before. The canteen's 10000 now shows in both the
                      // single balance and the yearly balance map.
                      return loaded(c, yearBalancesProvider).value(u"elv_2"_s).monthlyServicesDue == 10000;
                  }},
             }},
        {.name = "dépense",
         .id = "Expense",
         .write = [](School& s) { s.spend(ExpenseCategory::salaire, 150000, at(2026, 3, 5, 9)); },
         .refresh = [](state::Container& c) { refresh::expenses(c); },
         .shown =
             {
                 {"expenseListProvider", [](auto& c) { return loaded(c, expenseListProvider).size() == 1; }},
                 {"monthlySummaryProvider",
                  [](auto& c) { return loaded(c, monthlySummaryProvider).expenses == 150000; }},
                 {"yearlySummaryProvider", [](auto& c) { return loaded(c, yearlySummaryProvider).expenses == 150000; }},
                 {"revenueTrendProvider",
                  [](auto& c) { return loaded(c, revenueTrendProvider).back().expenses == 150000; }},
                 {"recentSalariesProvider", [](auto& c) { return loaded(c, recentSalariesProvider).size() == 1; }},
             }},
        {.name = "paramètres",
         .id = "Settings",
         .write =
             [](School& s) {
                 // The year stays kYear, so only the school name differs from what the entry
                 // showed before.
                 SchoolConfigModel config = testing::sampleConfig(u"Les Fromagers"_s);
                 config.academicYear = kYear;
                 SchoolConfigRepository(s.db()).saveConfig(config);
             },
         .refresh = [](state::Container& c) { refresh::settings(c); },
         .shown =
             {
                 {"schoolConfigProvider",
                  [](auto& c) { return loaded(c, schoolConfigProvider)->name == u"Les Fromagers"_s; }},
             }},
        {.name = "compte",
         .id = "Account",
         .write = [](School& s) { UserRepository(s.db()).save(testing::sampleUser(u"asow"_s, u"1234"_s)); },
         .refresh = [](state::Container& c) { refresh::accounts(c); },
         .shown =
             {
                 {"userListProvider", [](auto& c) { return loaded(c, userListProvider).size() == 1; }},
                 {"hasAnyUserProvider", [](auto& c) { return loaded(c, hasAnyUserProvider); }},
             }},
        {.name = "décision de fin d'année",
         .id = "Promotion",
         .write =
             [](School& s) {
                 // The promotion repository is built over the same database as the grade and pupil
                 // repositories it is given.
                 GradeRepository grades(s.db());
                 StudentRepository pupils(s.db());
                 // The id joins the prefix, the year and the pupil id. The decision moves elv_1
                 // from cls_a to cls_b and is listed under cls_a.
                 PromotionRepository(s.db(), grades, pupils)
                     .save(PromotionModel{.id = u"prm_"_s + kYear + u"_elv_1"_s,
                                          .studentId = u"elv_1"_s,
                                          .academicYear = kYear,
                                          .fromClassId = u"cls_a"_s,
                                          .toClassId = u"cls_b"_s,
                                          .decision = PromotionDecision::admis,
                                          .createdAt = kNow});
             },
         .refresh = [](state::Container& c) { refresh::promotions(c, u"cls_a"_s); },
         .shown =
             {
                 {"classPromotionsProvider",
                  [](auto& c) { return loaded(c, classPromotionsProvider(u"cls_a"_s)).size() == 1; }},
             }},
        {.name = "code d'accès",
         .id = "AccessCode",
         .write =
             [](School& s) {
                 // A parent code for par_1 that expires a year after kNow. It counts as active and
                 // is found for that target.
                 AccessCodeRepository(s.db()).issue({.academicYear = kYear,
                                                     .expiresAt = at(2027, 3, 16),
                                                     .role = PortalRole::parent,
                                                     .targetId = u"par_1"_s});
             },
         .refresh = [](state::Container& c) { refresh::accessCodes(c, PortalRole::parent, {u"par_1"_s}); },
         .shown =
             {
                 {"accessCodeListProvider",
                  [](auto& c) { return loaded(c, accessCodeListProvider(PortalRole::parent)).size() == 1; }},
                 {"activeCodeCountProvider",
                  [](auto& c) { return loaded(c, activeCodeCountProvider(PortalRole::parent)) == 1; }},
                 {"codeForTargetProvider",
                  [](auto& c) { return loaded(c, codeForTargetProvider(u"par_1"_s)).has_value(); }},
             }},
    };
    // A reference to the static vector, so each call returns the same elements.
    return all;
}

// Prints a parameter by its short id in gtest messages, instead of the raw bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.id;
}

class RefreshAfterWrite : public ::testing::TestWithParam<Kind> {};

// Seeds the school and opens a container at kNow. Every entry is read once before the write, so
// each one holds a cached value that a missed refresh would leave stale.
TEST_P(RefreshAfterWrite, EveryEntryOnScreenShowsTheRecordWritten) {
    const Kind& kind = GetParam();
    SCOPED_TRACE(kind.name);
    School school;
    seed(school);
    // The container reads the same database that School writes to in the write step.
    auto c = school.open(kNow);
    // Signing in happens before the first reads, because entries that follow the account must be
    // computed for this user both times.
    if (kind.signedIn) c->notifier(currentUserProvider).signIn(*kind.signedIn);
    // Each check must be false on the seeded data. A check that passes after the write therefore
    // proves the refresh changed the entry.
    for (const Shown& shown : kind.shown)
        ASSERT_FALSE(shown.showsNew(*c)) << shown.entry << " shows the record before it is written";

    // The order is fixed: write to the database, run the screen's refresh, then settle. Reading
    // before settling could see entries that are still loading.
    kind.write(school);
    kind.refresh(*c);
    testing::settle();
    for (const Shown& shown : kind.shown) EXPECT_TRUE(shown.showsNew(*c)) << shown.entry << " shows old data";
}

// Uses the kind's id as the instance name.
std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
    return info.param.id;
}

// One instance per element of kinds(), each named by its id.
INSTANTIATE_TEST_SUITE_P(EachKind, RefreshAfterWrite, ::testing::ValuesIn(kinds()), kindName);

}  // namespace
}  // namespace tav
