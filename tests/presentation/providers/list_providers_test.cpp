/*
 * Exercises the presentation entries against one seeded school. seed writes records of the year
 * and of the year before, and entryCases reduces each entry to one number. The tests check those
 * numbers with no year, with the year, after the year arrives through the settings, and with a
 * year that cannot be read. Other tests cover reads run on worker threads: a locked database, a
 * deleted file, and many queued reads against different files. The rest cover the pupils screen's
 * search and class filter, the classes and subjects a signed-in teacher sees, and access-code
 * reloads keyed by role.
 */
#include "presentation/providers/list_providers.h"
#include "presentation/providers/background_reads.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/dashboard_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/providers/summary_providers.h"
#include "data/repositories/student_repository.h"
#include "platform/error/error.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace tav {
namespace {

using namespace Qt::StringLiterals;
using testing::at;
using testing::kLastYear;
using testing::kYear;
using testing::School;
using testing::settle;

// Two classes of the year and one of the year before; a guardian of three pupils (one of them of the
// year before), a guardian of none; a teacher heading CM1 A; a payment, an expense, a lesson, a roll call,
// a decision, a service and a portal code of the year, and a few records of the year before.
void seed(School& s) {
    s.addClass(u"cls_a"_s, u"CM1 A"_s, 15000, 25000);
    s.addClass(u"cls_b"_s, u"CM2 B"_s, 20000, 30000);
    // cls_old belongs to last year, so entries limited to the year drop it: 3 classes without a
    // year, 2 with.
    s.addClass(u"cls_old"_s, u"CE2"_s, 10000, 20000, kLastYear);
    s.addParent(u"par_1"_s);
    s.addParent(u"par_2"_s);
    // par_1 has three pupils across the years: elv_1 (the only girl), elv_2, and elv_old of last
    // year. elv_3 is of the year but has left.
    s.addPupil(u"elv_1"_s, u"cls_a"_s, u"par_1"_s, Gender::f);
    s.addPupil(u"elv_2"_s, u"cls_b"_s, u"par_1"_s);
    s.addPupil(u"elv_3"_s, u"cls_a"_s, std::nullopt, Gender::m, kYear, StudentStatus::parti);
    s.addPupil(u"elv_old"_s, u"cls_old"_s, u"par_1"_s, Gender::m, kLastYear);
    s.addTeacher(u"ens_1"_s);
    s.addTeacher(u"ens_2"_s, std::nullopt, ContractType::vacataire, 5000);
    // The class is read back, its main teacher set and the class saved, so ens_1 heads CM1 A as
    // well as teaching sub_1 there; this gives the workload and visibility figures.
    ClassModel a = *ClassRepository(s.db()).getById(u"cls_a"_s);
    a.mainTeacher = u"ens_1"_s;
    ClassRepository(s.db()).save(a);
    s.addSubject(u"sub_1"_s, u"cls_a"_s, u"ens_1"_s);

    // elv_1 has two payments of the year, a 25 000 registration and a 15 000 October month, 40 000
    // in all, plus one payment of last year. studentPaymentsProvider without a year sees all
    // three; paymentListProvider without a year sees none.
    s.pay(u"elv_1"_s, PaymentType::inscription, 25000, at(2026, 3, 5, 9));
    s.pay(u"elv_1"_s, PaymentType::mensualite, 15000, at(2025, 10, 3, 9), 10);
    s.pay(u"elv_1"_s, PaymentType::inscription, 20000, at(2024, 10, 3, 9), std::nullopt, kLastYear);
    // The year's expenses are 150 000 of salary and 30 000 of supplies, 180 000 for the yearly
    // summary; the 999 belongs to last year.
    s.spend(ExpenseCategory::salaire, 150000, at(2026, 3, 1, 9));
    s.spend(ExpenseCategory::fourniture, 30000, at(2026, 2, 10, 9));
    s.spend(ExpenseCategory::autre, 999, at(2025, 3, 10, 9), kLastYear);

    // One lesson of the year for cls_a and ens_1 on weekday 1, from 8 × 60 = 480 to 10 × 60 = 600
    // minutes; it is the single slot both timetable entries count with the year.
    TimetableRepository(s.db()).save(TimetableSlot{.id = u"edt_1"_s,
                                                   .classId = u"cls_a"_s,
                                                   .subjectId = u"sub_1"_s,
                                                   .teacherId = u"ens_1"_s,
                                                   .weekday = 1,
                                                   .startMinutes = 8 * 60,
                                                   .endMinutes = 10 * 60,
                                                   .academicYear = kYear,
                                                   .createdAt = at(2025, 9, 20)});
    // One absence of elv_1 in the year, which attendanceSummaryProvider and todayAbsencesProvider
    // each count once.
    AttendanceRepository(s.db()).saveAll({AttendanceModel{.id = u"att_1_elv_1"_s,
                                                          .studentId = u"elv_1"_s,
                                                          .classId = u"cls_a"_s,
                                                          .date = at(2026, 3, 16),
                                                          .status = AttendanceStatus::absent,
                                                          .academicYear = kYear,
                                                          .createdAt = at(2026, 3, 16, 8)}});
    AppDatabase& db = s.db();
    GradeRepository grades(db);
    StudentRepository students(db);
    // PromotionRepository is built on the same database as a grade and a student repository; the
    // one decision saved here is what classPromotionsProvider finds for cls_a with the year.
    PromotionRepository(db, grades, students)
        .save(PromotionModel{.id = u"prm_"_s + kYear + u"_elv_1"_s,
                             .studentId = u"elv_1"_s,
                             .academicYear = kYear,
                             .fromClassId = u"cls_a"_s,
                             .decision = PromotionDecision::admis,
                             .createdAt = at(2026, 6, 30)});
    // elv_1 takes the canteen at 10 000 a month, which adds 9 x 10 000 to his due and is the
    // year's services revenue.
    s.addService(u"srv_1"_s, ServiceType::cantine, 10000);
    s.subscribe(u"elv_1"_s, u"srv_1"_s);
    // A parent portal code for par_1 of the year, expiring long after the test runs; without a
    // year neither codeForTargetProvider nor accessCodeListProvider finds it.
    AccessCodeRepository(db).save(AccessCode{.id = u"acc_1"_s,
                                             .code = u"PAR-ABCD-EFGH"_s,
                                             .role = PortalRole::parent,
                                             .targetId = u"par_1"_s,
                                             .academicYear = kYear,
                                             .createdAt = at(2025, 10, 1),
                                             .expiresAt = at(2099, 9, 30)});
}

// One number that tells an entry's value apart: a list's size, an amount, -1 for nothing.
struct EntryCase {
    // Label used in SCOPED_TRACE, so a failure names the entry and which figure of it was
    // measured.
    const char* entry;
    // Takes the container to measure, so the same table applies to the containers opened with and
    // without a year.
    std::function<qint64(state::Container&)> measure;
    qint64 withoutYear;
    qint64 withYear;
};

// The data of an asynchronous entry; fails the test when it is loading or an error.
template <class E>
const auto& dataOf(state::Container& c, const E& entry) {
    // read returns the entry's current state. On failure the message carries the error's text, or
    // "loading" when there is no error.
    const auto& value = c.read(entry);
    EXPECT_TRUE(value.isData()) << (value.error() ? value.error()->message().toStdString() : "loading");
    return value.value();
}
template <class E>
qint64 sizeOf(state::Container& c, const E& entry) {
    // The size of whatever container the entry holds, widened to qint64 to compare with the
    // table's figures.
    return qint64(dataOf(c, entry).size());
}

const std::vector<EntryCase>& entryCases() {
    using C = state::Container;
    // Built once and reused by every test. The pairs show what the year changes. Classes drop
    // cls_old (3 to 2). Pupils drop elv_old but keep the departed elv_3 (4 to 3). The dashboard's
    // enrolled count excludes elv_3 (3 to 2). Payments, expenses, summaries and balances give
    // nothing without a year. Entries keyed by a guardian or a pupil, like siblings, keep every
    // year's records.
    static const std::vector<EntryCase> cases{
        {"classListProvider: every year's classes", [](C& c) { return sizeOf(c, classListProvider); }, 3, 2},
        {"studentListProvider: every year's pupils", [](C& c) { return sizeOf(c, studentListProvider); }, 4, 3},
        {"yearStudentsProvider", [](C& c) { return sizeOf(c, yearStudentsProvider); }, 4, 3},
        {"teacherListProvider", [](C& c) { return sizeOf(c, teacherListProvider); }, 2, 2},
        {"parentListProvider", [](C& c) { return sizeOf(c, parentListProvider); }, 2, 2},
        {"paymentListProvider", [](C& c) { return sizeOf(c, paymentListProvider); }, 0, 2},
        {"expenseListProvider", [](C& c) { return sizeOf(c, expenseListProvider); }, 0, 2},
        {"visibleClassesProvider", [](C& c) { return sizeOf(c, visibleClassesProvider); }, 3, 2},
        {"currentTeacherProvider: nobody signed in",
         [](C& c) { return qint64(dataOf(c, currentTeacherProvider).has_value()); }, 0, 0},
        {"monthlyPayrollProvider: permanent staff", [](C& c) { return dataOf(c, monthlyPayrollProvider); }, 150000,
         150000},
        {"subjectsOfClassProvider", [](C& c) { return sizeOf(c, subjectsOfClassProvider(u"cls_a"_s)); }, 1, 1},
        {"visibleSubjectsProvider", [](C& c) { return sizeOf(c, visibleSubjectsProvider(u"cls_a"_s)); }, 1, 1},
        {"classTimetableProvider", [](C& c) { return sizeOf(c, classTimetableProvider(u"cls_a"_s)); }, 0, 1},
        {"teacherTimetableProvider",
         [](C& c) { return qint64(dataOf(c, teacherTimetableProvider(u"ens_1"_s)).timetableSlots.size()); }, 0, 1},
        {"classHeadcountProvider: enrolled pupils only",
         [](C& c) { return dataOf(c, classHeadcountProvider(u"cls_a"_s)); }, 1, 1},
        {"classStudentsProvider: enrolled pupils of the class",
         [](C& c) { return sizeOf(c, classStudentsProvider(u"cls_a"_s)); }, 1, 1},
        {"classPromotionsProvider", [](C& c) { return sizeOf(c, classPromotionsProvider(u"cls_a"_s)); }, 0, 1},
        {"attendanceSummaryProvider",
         [](C& c) {
             const auto& summary = dataOf(c, attendanceSummaryProvider(u"elv_1"_s));
             // -1 marks no summary at all, which the table tells apart from a summary with 0
             // absences.
             return summary ? summary->absences : -1;
         },
         -1, 1},
        {"teacherWorkloadProvider", [](C& c) { return dataOf(c, teacherWorkloadProvider(u"ens_1"_s)).classCount; }, 0,
         1},
        {"siblingsProvider: every year's pupils", [](C& c) { return sizeOf(c, siblingsProvider(u"par_1"_s)); }, 3, 3},
        {"studentPaymentsProvider: every year's without one",
         [](C& c) { return sizeOf(c, studentPaymentsProvider(u"elv_1"_s)); }, 3, 2},
        {"studentSubscriptionsProvider", [](C& c) { return sizeOf(c, studentSubscriptionsProvider(u"elv_1"_s)); }, 1,
         1},
        {"serviceSubscriptionsProvider", [](C& c) { return sizeOf(c, serviceSubscriptionsProvider(u"srv_1"_s)); }, 1,
         1},
        {"serviceOccupancyProvider", [](C& c) { return dataOf(c, serviceOccupancyProvider(u"srv_1"_s)).used; }, 1, 1},
        {"servicesByTypeProvider", [](C& c) { return sizeOf(c, servicesByTypeProvider(ServiceType::cantine)); }, 0, 1},
        {"accessCodeListProvider", [](C& c) { return sizeOf(c, accessCodeListProvider(std::nullopt)); }, 0, 1},
        {"codeForTargetProvider",
         [](C& c) { return qint64(dataOf(c, codeForTargetProvider(u"par_1"_s)).has_value()) - 1; }, -1, 0},
        {"studentBalanceProvider",
         [](C& c) {
             const auto& balance = dataOf(c, studentBalanceProvider(u"elv_1"_s));
             return balance ? balance->remaining() : -1;
         },
         // 25 000 + 9 x 15 000 + 9 x 10 000 (the canteen), less 40 000 paid.
         -1, 210000},
        {"familyBalanceProvider: due", [](C& c) { return dataOf(c, familyBalanceProvider(u"par_1"_s)).totalDue; },
         // elv_1 250 000, elv_2 30 000 + 9 x 20 000; the pupil of last year adds nothing.
         0, 460000},
        {"familyBalanceProvider: paid", [](C& c) { return dataOf(c, familyBalanceProvider(u"par_1"_s)).totalPaid; }, 0,
         40000},
        {"studentServicesProvider", [](C& c) { return sizeOf(c, studentServicesProvider(u"elv_1"_s)); }, 1, 1},
        {"monthlySummaryProvider: income", [](C& c) { return dataOf(c, monthlySummaryProvider).income; }, 0, 25000},
        {"monthlySummaryProvider: categories",
         [](C& c) { return qint64(dataOf(c, monthlySummaryProvider).expensesByCategory.size()); }, 0, 1},
        {"yearlySummaryProvider: income", [](C& c) { return dataOf(c, yearlySummaryProvider).income; }, 0, 40000},
        {"yearlySummaryProvider: expenses", [](C& c) { return dataOf(c, yearlySummaryProvider).expenses; }, 0, 180000},
        {"monthlyRevenueProvider", [](C& c) { return dataOf(c, monthlyRevenueProvider); }, 0, 25000},
        {"servicesRevenueProvider", [](C& c) { return dataOf(c, servicesRevenueProvider); }, 0, 10000},
        {"revenueTrendProvider", [](C& c) { return sizeOf(c, revenueTrendProvider); }, 0, 6},
        {"recentStudentsProvider", [](C& c) { return sizeOf(c, recentStudentsProvider); }, 4, 3},
        {"recentPaymentsProvider", [](C& c) { return sizeOf(c, recentPaymentsProvider); }, 0, 2},
        {"recentSalariesProvider", [](C& c) { return sizeOf(c, recentSalariesProvider); }, 0, 1},
        {"todayAbsencesProvider", [](C& c) { return sizeOf(c, todayAbsencesProvider); }, 0, 1},
        {"dashboardStatsProvider: enrolled", [](C& c) { return dataOf(c, dashboardStatsProvider).enrolledStudents; }, 3,
         2},
        {"dashboardStatsProvider: classes", [](C& c) { return dataOf(c, dashboardStatsProvider).classCount; }, 3, 2},
        {"dashboardStatsProvider: girls", [](C& c) { return dataOf(c, dashboardStatsProvider).girls; }, 1, 1},
    };
    return cases;
}

// Each case is measured three ways: on a container opened before any year, on one opened after
// setYear, and on the first container again after the year is saved through the settings notifier.
// That last pass must reach every entry the first loop already read, without reopening.
TEST(EntriesOfTheYear, EveryEntryWithoutAndWithAYear) {
    School school;
    seed(school);
    auto noYear = school.open();
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(c.measure(*noYear), c.withoutYear) << "without a year";
    }
    school.setYear(kYear);
    auto withYear = school.open();
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(c.measure(*withYear), c.withYear) << "with the year";
    }
    // The year arriving later (the settings saved): every entry follows.
    SchoolConfigModel config = testing::sampleConfig();
    config.academicYear = kYear;
    noYear->notifier(schoolConfigNotifierProvider).saveConfig(config);
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(c.measure(*noYear), c.withYear) << "once the year is set";
    }
}

// Stored values that lead nowhere give the entries' "nothing" values, never an error.
TEST(EntriesOfTheYear, BrokenReferencesAndAnUnreadableYearGiveNothing) {
    School school;
    seed(school);
    // A pupil whose class id was never created and one without a class both belong to par_3, a
    // guardian never added.
    school.addPupil(u"elv_lost"_s, u"cls_gone"_s, u"par_3"_s);  // a class that does not exist
    school.addPupil(u"elv_none"_s, std::nullopt, u"par_3"_s);   // no class
    school.subscribe(u"elv_lost"_s, u"srv_gone"_s);             // a deleted service
    school.subscribe(u"elv_1"_s, u"srv_gone"_s);
    school.setYear(kYear);
    auto c = school.open();
    // An unknown pupil, one with a missing class and one with no class all give nullopt. par_3,
    // whose pupils have no balance, totals an empty FamilyBalance. So does par_2, who has no
    // pupils, and par_2 counts as up to date.
    EXPECT_FALSE(dataOf(*c, studentBalanceProvider(u"elv_lost"_s)).has_value());
    EXPECT_FALSE(dataOf(*c, studentBalanceProvider(u"elv_none"_s)).has_value());
    EXPECT_FALSE(dataOf(*c, studentBalanceProvider(u"elv_unknown"_s)).has_value());
    EXPECT_EQ(dataOf(*c, familyBalanceProvider(u"par_3"_s)), FamilyBalance{}) << "pupils without a balance add nothing";
    EXPECT_EQ(dataOf(*c, familyBalanceProvider(u"par_2"_s)), FamilyBalance{}) << "a guardian without pupils";
    EXPECT_TRUE(dataOf(*c, familyBalanceProvider(u"par_2"_s)).isUpToDate());
    // elv_1's services due stays the canteen's 10 000: the subscription to srv_gone bills nothing,
    // and studentServicesProvider still lists one service.
    EXPECT_EQ(dataOf(*c, studentBalanceProvider(u"elv_1"_s))->monthlyServicesDue, 10000)
        << "the gone service bills nothing";
    EXPECT_EQ(sizeOf(*c, studentServicesProvider(u"elv_1"_s)), 1);
    EXPECT_EQ(dataOf(*c, serviceOccupancyProvider(u"srv_gone"_s)), ServiceOccupancy{});
    EXPECT_EQ(dataOf(*c, teacherWorkloadProvider(u"ens_inconnu"_s)), TeacherWorkload::empty());

    // A year that reads as no year at all: nothing of any year, and still no error.
    school.setYear(u"année ?"_s);
    // The loop's only checks are the ones inside dataOf, so every entry must give data (no
    // loading, no error) for a year that cannot be read. Then the year's pupils count 0 and elv_1
    // has no balance.
    auto odd = school.open();
    for (const EntryCase& entry : entryCases()) {
        SCOPED_TRACE(entry.entry);
        entry.measure(*odd);
    }
    EXPECT_EQ(sizeOf(*odd, yearStudentsProvider), 0);
    EXPECT_FALSE(dataOf(*odd, studentBalanceProvider(u"elv_1"_s)).has_value());
}

TEST(EntriesOnWorkers, WhatAScreenWatchesLoadsFirstThenComesFromAWorker) {
    School school;
    seed(school);
    school.setYear(kYear);
    auto c = school.open();
    c->read(classListProvider);  // the window's connection open, as when a screen shows
    // The school held by another writer: a read on a worker waits for it, the window does not.
    school.db().customStatement(u"BEGIN EXCLUSIVE;"_s);
    // The exclusive lock is held on the test's connection. Both watched entries must report
    // loading rather than block this thread. After COMMIT, settle lets the worker reads finish and
    // notify: 3 pupil items (the departed pupil included) and 2 enrolled.
    state::Watcher watcher(*c, nullptr, [] {});
    EXPECT_TRUE(watcher.watch(studentItemsProvider).isLoading());
    EXPECT_TRUE(watcher.watch(dashboardStatsProvider).isLoading());
    school.db().customStatement(u"COMMIT;"_s);
    settle();
    EXPECT_EQ(watcher.watch(studentItemsProvider).value().size(), 3u);
    EXPECT_EQ(watcher.watch(dashboardStatsProvider).value().enrolledStudents, 2);
    // A container that reads in place has the data at once.
    auto inPlace = school.open();
    // With readsOnWorkersProvider overridden to false, the same watch returns data on its first
    // call, with no settle in between.
    inPlace->overrideWithValue(readsOnWorkersProvider, false);
    state::Watcher here(*inPlace, nullptr, [] {});
    EXPECT_EQ(here.watch(studentItemsProvider).value().size(), 3u);
}

TEST(EntriesOnWorkers, AWorkerNeverMakesASchoolWhereTheFileIsGone) {
#ifdef Q_OS_WIN
    // Windows refuses to remove a file some connection holds open: the school cannot vanish under it.
    GTEST_SKIP() << "an open file cannot be removed on Windows";
#endif
    School school;
    seed(school);
    school.setYear(kYear);
    auto c = school.open();
    ASSERT_EQ(sizeOf(*c, studentItemsProvider), 3);
    // The file is removed while the container is open. After the invalidation, the next read must
    // fail with the not-found message rather than open the path anew. The last check confirms no
    // file was made there.
    ASSERT_TRUE(QFile::remove(school.path()));
    c->invalidate(studentItemsProvider);
    const auto& value = c->read(studentItemsProvider);
    ASSERT_TRUE(value.isError());
    EXPECT_TRUE(value.error()->message().startsWith(u"La base de données est introuvable"_s))
        << value.error()->message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(school.path()));
}

// Reads queued together share connections: each still reads its own school, a file that is gone is refused
// without troubling the reads queued with it, and once none is left no connection holds a school (Windows
// removes no file that is open).
TEST(EntriesOnWorkers, ReadsQueuedTogetherEachReadTheirOwnSchoolAndHoldNoFileAfterwards) {
    // three holds the seed's 3 pupils of the year (elv_old is of last year). one holds a single
    // pupil. gone is a path that is never written.
    School three;
    seed(three);
    School one;
    one.addClass(u"cls_a"_s, u"CM1 A"_s);
    one.addPupil(u"elv_1"_s, u"cls_a"_s);
    const QString gone = three.path() + u".absente"_s;
    const auto count = [](AppDatabase& db) { return StudentRepository(db).listItems(kYear).size(); };
    std::vector<QFuture<size_t>> futures;
    std::vector<int> expected;  // -1: refused
    // i % 3 spreads 30 reads over the three paths in turn, so reads for different files queue
    // together; expected holds 3, 1 or -1 for each.
    for (int i = 0; i < 30; ++i) {
        const int which = i % 3;
        futures.push_back(detail::readOnWorker(which == 0 ? three.path() : which == 1 ? one.path() : gone, count));
        expected.push_back(which == 0 ? 3 : which == 1 ? 1 : -1);
    }
    for (size_t i = 0; i < futures.size(); ++i) {
        if (expected[i] < 0) {
            // For the missing path, waitForFinished must throw the worker's Error. Each other
            // future must still hold its own file's count, so a refused read does not disturb the
            // reads queued beside it.
            EXPECT_THROW(futures[i].waitForFinished(), Error) << i;
        } else {
            EXPECT_EQ(int(futures[i].result()), expected[i]) << i;
        }
    }
    settle();
    // After settle no background read is left, the missing path was not created, and removing
    // one's file once the test's own connection is closed shows no worker connection stayed on it.
    EXPECT_EQ(backgroundReadsInFlight(), 0);
    EXPECT_FALSE(QFileInfo::exists(gone));
    one.db().close();
    EXPECT_TRUE(QFile::remove(one.path()));
}

TEST(StudentList, SearchAndClassFilterNarrowOnlyThePupilsScreen) {
    School school;
    school.addClass(u"cls_a"_s, u"CM1 A"_s);
    school.addClass(u"cls_b"_s, u"CM2 B"_s);
    StudentModel zoe = school.addPupil(u"elv_z"_s, u"cls_a"_s);
    zoe.lastName = u"Sow"_s;
    zoe.firstName = u"Zoé"_s;
    school.save(zoe);
    StudentModel awa = school.addPupil(u"elv_a"_s, u"cls_b"_s);
    awa.lastName = u"Sow"_s;
    awa.firstName = u"Awa"_s;
    school.save(awa);
    StudentModel ba = school.addPupil(u"elv_b"_s, u"cls_a"_s);
    ba.lastName = u"Ba"_s;
    school.save(ba);
    school.setYear(kYear);
    auto c = school.open();
    auto ids = [&](const auto& entry) {
        QStringList out;
        for (const auto& s : dataOf(*c, entry)) out.append(s.id);
        return out;
    };
    // With no search and no filter the list comes in name order: Ba, then Sow Awa, then Sow Zoé.
    const QStringList byName{u"elv_b"_s, u"elv_a"_s, u"elv_z"_s};
    EXPECT_EQ(ids(studentListProvider), byName);

    struct Case {
        QString search;
        std::optional<QString> classId;
        QStringList expected;  // sorted when the search branch gives the database's order
        bool sorted;
    };
    const Case cases[] = {
        {u"   "_s, std::nullopt, byName, false},                  // blanks only: no search
        {u"   "_s, u"cls_a"_s, {u"elv_b"_s, u"elv_z"_s}, false},  // ... the class's pupils by name
        {u"sow"_s, std::nullopt, {u"elv_a"_s, u"elv_z"_s}, true},
        {u"sow"_s, u"cls_a"_s, {u"elv_z"_s}, true},  // the filter applies after the search
        {u"sow "_s, std::nullopt, {}, true},         // passed as typed, trailing blank included
    };
    // Both notifier states are set for each case. The year's pupils, the dashboard count and
    // cls_a's pupils must stay the same whatever the pupils screen shows. "sow" finds both Sows,
    // with cls_a only Zoé, and "sow " with its trailing blank finds no one.
    for (const Case& k : cases) {
        SCOPED_TRACE((k.search + u" / "_s + k.classId.value_or(u"-"_s)).toStdString());
        c->notifier(studentSearchProvider).setState(k.search);
        c->notifier(studentClassFilterProvider).setState(k.classId);
        QStringList got = ids(studentListProvider);
        if (k.sorted) got.sort();
        EXPECT_EQ(got, k.expected);
        EXPECT_EQ(ids(yearStudentsProvider), byName) << "the year's pupils are never narrowed";
        EXPECT_EQ(dataOf(*c, dashboardStatsProvider).enrolledStudents, 3);
        EXPECT_EQ(ids(classStudentsProvider(u"cls_a"_s)), (QStringList{u"elv_b"_s, u"elv_z"_s}));
    }
}

TEST(StudentList, NarrowsToThePupilsAndOrderTheWholeRecordsWouldGive) {
    School school;
    school.addClass(u"cls_a"_s, u"CM1 A"_s);
    school.addClass(u"cls_b"_s, u"CM2 B"_s);
    struct Pupil {
        QString id, first, last, matricule;
        std::optional<QString> classId;
    };
    // These pupils probe the search: accented names, two identical names in different classes, a
    // compound first and last name, a lowercase last name, no class, and a class id that no longer
    // exists.
    const Pupil pupils[] = {
        {u"elv_1"_s, u"Élodie"_s, u"Sène"_s, u"ELV-2025-0001"_s, u"cls_a"_s},
        {u"elv_2"_s, u"Awa"_s, u"Diop"_s, u"ELV-2025-0002"_s, u"cls_b"_s},
        {u"elv_3"_s, u"Awa"_s, u"Diop"_s, u"ELV-2025-0003"_s, u"cls_a"_s},
        {u"elv_4"_s, u"Cheikh Ahmadou"_s, u"Mbaye-Diédhiou"_s, u"ELV-2025-0104"_s, std::nullopt},
        {u"elv_5"_s, u"Ndèye"_s, u"sow"_s, u"ELV-2025-0005"_s, u"cls_gone"_s},
    };
    for (const Pupil& p : pupils) {
        StudentModel pupil = school.addPupil(p.id, p.classId);
        pupil.firstName = p.first;
        pupil.lastName = p.last;
        pupil.matricule = p.matricule;
        pupil.classId = p.classId;
        school.save(pupil);
    }
    school.addPupil(u"elv_old"_s, u"cls_a"_s, std::nullopt, Gender::m, kLastYear);
    school.setYear(kYear);
    auto c = school.open();

    // The rule the list keeps, over the whole records.
    const auto expected = [&](const QString& search, const std::optional<QString>& classId) {
        // The reference rule walks the year's pupils in their own order. The class id must match
        // exactly. Then, if the trimmed search is not empty, the untrimmed search must appear,
        // ignoring case, in the first name, last name or matricule. So "awa " matches nobody, and
        // "%" is matched as a plain character.
        QStringList ids;
        for (const StudentModel& s : dataOf(*c, yearStudentsProvider)) {
            if (classId && s.classId != classId) continue;
            if (!search.trimmed().isEmpty() && !s.firstName.contains(search, Qt::CaseInsensitive) &&
                !s.lastName.contains(search, Qt::CaseInsensitive) && !s.matricule.contains(search, Qt::CaseInsensitive))
                continue;
            ids.append(s.id);
        }
        return ids;
    };
    // Each pair is a search and a class filter. "cls_gone" is a class id a pupil still holds, and
    // "cls_x" is one nobody holds, which must give an empty list.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QString(), std::nullopt}, {u"  "_s, u"cls_a"_s},    {u"awa"_s, std::nullopt},  {u"AWA"_s, u"cls_b"_s},
        {u"ÉLO"_s, std::nullopt},  {u"sèn"_s, std::nullopt}, {u"01"_s, std::nullopt},   {u"die"_s, std::nullopt},
        {u"SOW"_s, u"cls_gone"_s}, {u"%"_s, std::nullopt},   {u"awa "_s, std::nullopt}, {QString(), u"cls_x"_s},
    };
    for (const auto& [search, classId] : cases) {
        SCOPED_TRACE((search + u" / "_s + classId.value_or(u"-"_s)).toStdString());
        c->notifier(studentSearchProvider).setState(search);
        c->notifier(studentClassFilterProvider).setState(classId);
        QStringList got;
        for (const StudentListItem& s : dataOf(*c, studentListProvider)) got.append(s.id);
        EXPECT_EQ(got, expected(search, classId));
    }
    // Read with the last case's filters still set, the item list ignores both of them: the year's
    // five pupils, with elv_old of last year left out.
    EXPECT_EQ(sizeOf(*c, studentItemsProvider), 5);
}

// An account, its linked staff record and what it sees.
class Visibility : public ::testing::Test {
protected:
    void SetUp() override {
        m_school.addClass(u"cls_a"_s, u"CM1 A"_s);
        m_school.addClass(u"cls_b"_s, u"CM2 B"_s);
        m_school.addClass(u"cls_c"_s, u"CM2 C"_s);
        // ens_t and ens_idle are linked to accounts; ens_other is not. ens_t heads A and teaches
        // two of B's three subjects, while C's subjects belong to ens_other or to no one.
        m_school.addTeacher(u"ens_t"_s, u"usr_t"_s);
        m_school.addTeacher(u"ens_idle"_s, u"usr_idle"_s);
        m_school.addTeacher(u"ens_other"_s);
        ClassModel a = *ClassRepository(m_school.db()).getById(u"cls_a"_s);
        a.mainTeacher = u"ens_t"_s;
        ClassRepository(m_school.db()).save(a);
        m_school.addSubject(u"sub_b1"_s, u"cls_b"_s, u"ens_t"_s);
        m_school.addSubject(u"sub_b2"_s, u"cls_b"_s, u"ens_t"_s);
        m_school.addSubject(u"sub_b3"_s, u"cls_b"_s, u"ens_other"_s);
        m_school.addSubject(u"sub_c1"_s, u"cls_c"_s, u"ens_other"_s);
        m_school.addSubject(u"sub_c2"_s, u"cls_c"_s);
    }
    // A sample user is given the id and role under test and signed in through
    // currentUserProvider's notifier on that container only.
    void signIn(state::Container& c, const QString& userId, UserRole role) {
        UserModel user = testing::sampleUser(userId, u"1234"_s);
        user.id = userId;
        user.role = role;
        c.notifier(currentUserProvider).signIn(user);
    }
    static QStringList names(const std::vector<ClassModel>& classes) {
        QStringList out;
        for (const ClassModel& c : classes) out.append(c.name);
        return out;
    }
    static QStringList ids(const std::vector<SubjectModel>& subjects) {
        QStringList out;
        for (const SubjectModel& s : subjects) out.append(s.id);
        return out;
    }
    School m_school;
};

// Without a year no one's classes are narrowed. With the year, only a teacher whose record has a
// load is narrowed, to the classes he heads or teaches in. An idle teacher, an account without a
// staff record, and a director linked to ens_t's record all see the three classes.
TEST_F(Visibility, ATeacherSeesTheClassesOfHisLoadOthersSeeEveryClass) {
    const QStringList all{u"CM1 A"_s, u"CM2 B"_s, u"CM2 C"_s};
    struct Case {
        const char* who;
        QString userId;
        UserRole role;
        QStringList expected;
    };
    {
        SCOPED_TRACE("no year yet: nothing is narrowed");
        auto c = m_school.open();
        signIn(*c, u"usr_t"_s, UserRole::enseignant);
        EXPECT_EQ(names(dataOf(*c, visibleClassesProvider)), all);
    }
    m_school.setYear(kYear);
    const Case cases[] = {
        {"teacher heading A and teaching in B", u"usr_t"_s, UserRole::enseignant, {u"CM1 A"_s, u"CM2 B"_s}},
        {"teacher without any load", u"usr_idle"_s, UserRole::enseignant, all},
        {"teacher without a staff record", u"usr_nobody"_s, UserRole::enseignant, all},
        {"director linked to the teacher's record", u"usr_t"_s, UserRole::directeur, all},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.who);
        auto c = m_school.open();
        signIn(*c, k.userId, k.role);
        EXPECT_EQ(names(dataOf(*c, visibleClassesProvider)), k.expected);
    }
}

// Signing in and out changes visibleClassesProvider on the same container with no invalidation: 3,
// then 2, then 3 again, and after sign-out there is no current teacher.
TEST_F(Visibility, VisibleClassesFollowTheSignedInUser) {
    m_school.setYear(kYear);
    auto c = m_school.open();
    EXPECT_EQ(sizeOf(*c, visibleClassesProvider), 3);
    signIn(*c, u"usr_t"_s, UserRole::enseignant);
    EXPECT_EQ(sizeOf(*c, visibleClassesProvider), 2);
    c->notifier(currentUserProvider).signOut();
    EXPECT_EQ(sizeOf(*c, visibleClassesProvider), 3);
    EXPECT_FALSE(dataOf(*c, currentTeacherProvider).has_value());
}

// Subjects are narrowed per class. In B, ens_t sees only his two subjects. In C, where he teaches
// none, he sees all of them. An account without a staff record, or a secretary, also sees every
// subject.
TEST_F(Visibility, ATeacherMarksOnlyHisSubjectsWhenHeTeachesAny) {
    m_school.setYear(kYear);
    struct Case {
        const char* who;
        QString userId;
        UserRole role;
        QString classId;
        QStringList expected;
    };
    const Case cases[] = {
        {"teacher of two of B's subjects", u"usr_t"_s, UserRole::enseignant, u"cls_b"_s, {u"sub_b1"_s, u"sub_b2"_s}},
        {"teacher of none of C's", u"usr_t"_s, UserRole::enseignant, u"cls_c"_s, {u"sub_c1"_s, u"sub_c2"_s}},
        {"teacher without a staff record",
         u"usr_nobody"_s,
         UserRole::enseignant,
         u"cls_b"_s,
         {u"sub_b1"_s, u"sub_b2"_s, u"sub_b3"_s}},
        {"secretary", u"usr_t"_s, UserRole::secretaire, u"cls_b"_s, {u"sub_b1"_s, u"sub_b2"_s, u"sub_b3"_s}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.who);
        auto c = m_school.open();
        signIn(*c, k.userId, k.role);
        EXPECT_EQ(ids(dataOf(*c, visibleSubjectsProvider(k.classId))), k.expected);
    }

    // A subject added and its class's list invalidated: the visible subjects follow.
    auto c = m_school.open();
    signIn(*c, u"usr_t"_s, UserRole::enseignant);
    EXPECT_EQ(sizeOf(*c, visibleSubjectsProvider(u"cls_c"_s)), 2);
    // sub_c3 now belongs to ens_t, so once cls_c's subject list is invalidated he teaches in C and
    // sees only that one subject there.
    m_school.addSubject(u"sub_c3"_s, u"cls_c"_s, u"ens_t"_s);
    c->invalidate(subjectsOfClassProvider(u"cls_c"_s));
    EXPECT_EQ(ids(dataOf(*c, visibleSubjectsProvider(u"cls_c"_s))), QStringList{u"sub_c3"_s});
}

TEST(KeyedEntries, AccessCodesOfEveryRoleReloadEveryHoldersCode) {
    School school;
    school.setYear(kYear);
    auto c = school.open();
    EXPECT_FALSE(dataOf(*c, codeForTargetProvider(u"par_1"_s)).has_value());
    AccessCodeRepository(school.db())
        .issue(
            {.academicYear = kYear, .expiresAt = at(2099, 9, 30), .role = PortalRole::parent, .targetId = u"par_1"_s});
    // Invalidating the parent role's list leaves codeForTargetProvider with its earlier absent
    // value; only invalidating the all-roles list, the nullopt key, reloads it.
    c->invalidate(accessCodeListProvider(PortalRole::parent));
    EXPECT_FALSE(dataOf(*c, codeForTargetProvider(u"par_1"_s)).has_value()) << "one role's list: not followed";
    c->invalidate(accessCodeListProvider(std::nullopt));
    EXPECT_TRUE(dataOf(*c, codeForTargetProvider(u"par_1"_s)).has_value());
}

}  // namespace
}  // namespace tav
