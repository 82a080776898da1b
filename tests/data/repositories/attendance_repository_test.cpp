/*
 * Tests AttendanceRepository against a new database file in a temporary directory for each test.
 * Each test writes records with saveAll and reads them back through ofStudent, ofDay, ofYear,
 * ofStudents, absentsOfDay, absencesOfDay or summaryOf. The helpers build records that differ only
 * in id, pupil, status, date, year and class. The tests check that a date is reduced to its day,
 * that reads are scoped by year and class, and the order in which records are returned. They also
 * check that a second save with the same ids replaces rows, that a failing or invalid batch writes
 * nothing, and that an unknown stored status reads back as present.
 */
#include "data/repositories/attendance_repository.h"

#include "platform/error/error.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <algorithm>
#include <tuple>
#include <vector>

namespace tav {
namespace {

// Default academic year for mark and for most queries; records given any other year must stay out
// of every year-scoped read.
const QString kYear = QStringLiteral("2024-2025");

// The year comes last and defaults to 2025, so most calls give only month and day: at(3, 5, 14,
// 35) is 2025-03-05 14:35, and at(3, 5) is midnight of that day.
QDateTime at(int month, int day, int hour = 0, int minute = 0, int year = 2025) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// recordedBy and createdAt are fixed, so only the arguments vary between records; classId defaults
// to cls_1, which every ofDay("cls_1", ...) expectation relies on.
AttendanceModel mark(const QString& id, const QString& student, AttendanceStatus status, const QDateTime& date,
                     const QString& year = kYear, const QString& classId = QStringLiteral("cls_1")) {
    return AttendanceModel{.id = id,
                           .studentId = student,
                           .classId = classId,
                           .date = date,
                           .status = status,
                           .academicYear = year,
                           .recordedBy = QStringLiteral("Awa Diop"),
                           .createdAt = at(1, 2, 8)};
}

// Sorts the ids so that a comparison ignores the order in which the repository returned the
// records.
QStringList idsOf(const std::vector<AttendanceModel>& records) {
    QStringList ids;
    for (const auto& r : records) ids.append(r.id);
    ids.sort();
    return ids;
}

// Members are built in declaration order: dir first, so the database path lies inside it, then db,
// then repo bound to db.
class AttendanceRepositoryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    AppDatabase db{dir.filePath(QStringLiteral("letavelune.db"))};
    AttendanceRepository repo{db};
};

// A record saved at 14:35 reads back at 00:00 of the same day, and any time on March 5 finds it.
// The last minute of March 4 and midnight of March 6 find nothing, which pins both edges of the
// day.
TEST_F(AttendanceRepositoryTest, DateIsKeptAsLocalMidnightAndFoundFromAnyTimeOfTheDay) {
    repo.saveAll({mark("att_1", "elv_1", AttendanceStatus::absent, at(3, 5, 14, 35))});

    const auto stored = repo.ofStudent(kYear, "elv_1");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].date, at(3, 5));
    EXPECT_EQ(stored[0].date.time(), QTime(0, 0));
    EXPECT_EQ(stored[0].recordedBy, QStringLiteral("Awa Diop"));

    // One time to query with and the number of records expected for it.
    struct Case {
        QDateTime asked;
        int found;
    };
    const Case cases[] = {
        {at(3, 5), 1}, {at(3, 5, 7, 59), 1}, {at(3, 5, 23, 59), 1}, {at(3, 4, 23, 59), 0}, {at(3, 6), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(repo.ofDay("cls_1", c.asked).size(), std::size_t(c.found)) << c.asked.toString().toStdString();
        EXPECT_EQ(repo.absentsOfDay(kYear, c.asked).size(), std::size_t(c.found)) << c.asked.toString().toStdString();
    }
    // Same day, other class: ofDay filters on the class as well as the day.
    EXPECT_TRUE(repo.ofDay("cls_2", at(3, 5)).empty());
}

// elv_1 has three absent records, but att_7 belongs to 2023-2024, so the count is 2. Excused and
// late records are not counted, and neither is elv_2's absence. A pupil with no rows gives 0.
TEST_F(AttendanceRepositoryTest, SummaryCountsOnlyAbsencesOfTheYear) {
    repo.saveAll({
        mark("att_1", "elv_1", AttendanceStatus::absent, at(1, 6)),
        mark("att_2", "elv_1", AttendanceStatus::absent, at(1, 7)),
        mark("att_3", "elv_1", AttendanceStatus::excuse, at(1, 8)),
        mark("att_4", "elv_1", AttendanceStatus::retard, at(1, 9)),
        mark("att_5", "elv_1", AttendanceStatus::retard, at(1, 10)),
        mark("att_6", "elv_1", AttendanceStatus::retard, at(1, 13)),
        mark("att_7", "elv_1", AttendanceStatus::absent, at(1, 6, 0, 0, 2024), "2023-2024"),
        mark("att_8", "elv_2", AttendanceStatus::absent, at(1, 6)),
    });
    EXPECT_EQ(repo.summaryOf(kYear, "elv_1").absences, 2);
    EXPECT_EQ(repo.summaryOf(kYear, "elv_9").absences, 0);
}

// Order is by date, newest first, whatever the class or the save order: att_c (Feb 3), then att_b
// (Jan 20), then att_a (Jan 6). An empty year returns nothing.
TEST_F(AttendanceRepositoryTest, HistoryIsLatestDayFirstAndEmptyWithoutYear) {
    repo.saveAll({mark("att_a", "elv_1", AttendanceStatus::present, at(1, 6)),
                  mark("att_c", "elv_1", AttendanceStatus::present, at(2, 3), kYear, "cls_2"),
                  mark("att_b", "elv_1", AttendanceStatus::absent, at(1, 20))});
    const auto history = repo.ofStudent(kYear, "elv_1");
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].id, "att_c");
    EXPECT_EQ(history[1].id, "att_b");
    EXPECT_EQ(history[2].id, "att_a");
    EXPECT_TRUE(repo.ofStudent(QString(), "elv_1").empty());

    // The whole year at once: every pupil's records of that year only, latest day first.
    repo.saveAll({mark("att_d", "elv_2", AttendanceStatus::absent, at(1, 10)),
                  mark("att_e", "elv_2", AttendanceStatus::absent, at(1, 6, 0, 0, 2024), "2023-2024")});
    // ofYear mixes pupils: att_d (Jan 10) falls between att_b and att_a, and att_e is left out
    // because it belongs to another year.
    std::vector<QString> year;
    for (const AttendanceModel& record : repo.ofYear(kYear)) year.push_back(record.id);
    EXPECT_EQ(year, (std::vector<QString>{"att_c", "att_b", "att_d", "att_a"}));
}

// Several pupils in one read: the same records as ofStudent for each, one pupil after another.
TEST_F(AttendanceRepositoryTest, SeveralPupilsAreReadAtOnceInTheOrderAsked) {
    // The records cover two classes, another year (att_e) and a pupil who is not asked for
    // (elv_3).
    repo.saveAll({mark("att_a", "elv_1", AttendanceStatus::present, at(1, 6)),
                  mark("att_b", "elv_2", AttendanceStatus::absent, at(1, 20)),
                  mark("att_c", "elv_1", AttendanceStatus::absent, at(2, 3), kYear, "cls_2"),
                  mark("att_d", "elv_2", AttendanceStatus::retard, at(1, 6)),
                  mark("att_e", "elv_1", AttendanceStatus::absent, at(1, 6, 0, 0, 2024), "2023-2024"),
                  mark("att_f", "elv_3", AttendanceStatus::absent, at(1, 7))});
    // Keeps the repository's order, since that order is what is under test.
    const auto ids = [](const std::vector<AttendanceModel>& records) {
        std::vector<QString> all;
        for (const AttendanceModel& record : records) all.push_back(record.id);
        return all;
    };
    // elv_2 comes first because it was asked first: att_b (Jan 20), then att_d (Jan 6). Then
    // elv_1: att_c, then att_a, with att_e excluded by year. elv_9 adds nothing.
    EXPECT_EQ(ids(repo.ofStudents(kYear, {"elv_2", "elv_1", "elv_9"})),
              (std::vector<QString>{"att_b", "att_d", "att_c", "att_a"}));
    // Builds the expected result by concatenating single-pupil reads in the asked order.
    std::vector<AttendanceModel> oneByOne = repo.ofStudent(kYear, "elv_1");
    for (const AttendanceModel& record : repo.ofStudent(kYear, "elv_3")) oneByOne.push_back(record);
    EXPECT_EQ(ids(repo.ofStudents(kYear, {"elv_1", "elv_3"})), ids(oneByOne));
    // An empty pupil list or an empty year yields nothing.
    EXPECT_TRUE(repo.ofStudents(kYear, {}).empty());
    EXPECT_TRUE(repo.ofStudents(QString(), {"elv_1"}).empty());
}

// Only absent and excused records count, across classes (att_2 is in cls_2). Late (att_3) and
// present (att_4) are left out, and so are another year (att_5) and another day (att_6).
TEST_F(AttendanceRepositoryTest, AbsentsOfDayListsAbsentAndExcusedOfTheYearOnly) {
    repo.saveAll({
        mark("att_1", "elv_1", AttendanceStatus::absent, at(2, 10, 8)),
        mark("att_2", "elv_2", AttendanceStatus::excuse, at(2, 10, 8), kYear, "cls_2"),
        mark("att_3", "elv_3", AttendanceStatus::retard, at(2, 10, 8)),
        mark("att_4", "elv_4", AttendanceStatus::present, at(2, 10, 8)),
        mark("att_5", "elv_5", AttendanceStatus::absent, at(2, 10, 8), "2025-2026"),
        mark("att_6", "elv_6", AttendanceStatus::absent, at(2, 11, 8)),
    });
    // Asked at 16:00 but matches the records stored at 08:00, because the comparison is by day.
    EXPECT_EQ(idsOf(repo.absentsOfDay(kYear, at(2, 10, 16))), QStringList({"att_1", "att_2"}));
    // The class's roll call has no year condition.
    EXPECT_EQ(idsOf(repo.ofDay("cls_1", at(2, 10))), QStringList({"att_1", "att_3", "att_4", "att_5"}));
}

// The dashboard's narrow read: the lines absentsOfDay gives, in its order (absent before excused, each as
// recorded), whichever way the statuses were written.
TEST_F(AttendanceRepositoryTest, AbsencesOfDayAreTheAbsentsOfDayInTheirOrder) {
    // att_7 starts absent and att_5 starts present; the second save below swaps them.
    repo.saveAll({
        mark("att_9", "elv_1", AttendanceStatus::excuse, at(2, 10, 8)),
        mark("att_1", "elv_2", AttendanceStatus::absent, at(2, 10, 8), kYear, "cls_2"),
        mark("att_5", "elv_3", AttendanceStatus::present, at(2, 10, 8)),
        mark("att_3", "elv_4", AttendanceStatus::excuse, at(2, 10, 8)),
        mark("att_7", "elv_5", AttendanceStatus::absent, at(2, 10, 8)),
        mark("att_2", "elv_6", AttendanceStatus::absent, at(2, 10, 8), "2025-2026"),
        mark("att_4", "elv_7", AttendanceStatus::absent, at(2, 11, 8)),
    });
    // A roll call saved again: one pupil now present, another now absent.
    repo.saveAll({mark("att_7", "elv_5", AttendanceStatus::present, at(2, 10, 8)),
                  mark("att_5", "elv_3", AttendanceStatus::absent, at(2, 10, 8))});
    // Reduces each record to id, pupil and status so that two result lists can be compared field
    // by field.
    const auto lines = [](const auto& records) {
        std::vector<std::tuple<QString, QString, AttendanceStatus>> out;
        for (const auto& r : records) out.emplace_back(r.id, r.studentId, r.status);
        return out;
    };
    // Covers a busy day, a day with one absence (att_4 on Feb 11) and an empty day.
    for (const QDateTime& day : {at(2, 10, 16), at(2, 11), at(2, 12)})
        EXPECT_EQ(lines(repo.absencesOfDay(kYear, day)), lines(repo.absentsOfDay(kYear, day)))
            << day.toString().toStdString();
    // Absent comes before excused. Within each status the order follows the first batch: att_1
    // before att_5, and att_9 before att_3, even though att_5 became absent only in the second
    // save. att_7, now present, and att_2, from another year, are left out.
    EXPECT_EQ(lines(repo.absencesOfDay(kYear, at(2, 10))), (std::vector<std::tuple<QString, QString, AttendanceStatus>>{
                                                               {"att_1", "elv_2", AttendanceStatus::absent},
                                                               {"att_5", "elv_3", AttendanceStatus::absent},
                                                               {"att_9", "elv_1", AttendanceStatus::excuse},
                                                               {"att_3", "elv_4", AttendanceStatus::excuse}}));
    // A year with no rows gives an empty list even on a busy day.
    EXPECT_TRUE(repo.absencesOfDay(QStringLiteral("2030-2031"), at(2, 10)).empty());
}

// Resaving with the same ids at 10:00 replaces status and time. The day still holds 2 rows, not 4.
TEST_F(AttendanceRepositoryTest, RollCallSavedTwiceKeepsOneRowPerIdWithTheSecondValues) {
    repo.saveAll({mark("att_1", "elv_1", AttendanceStatus::absent, at(3, 5, 8)),
                  mark("att_2", "elv_2", AttendanceStatus::present, at(3, 5, 8))});
    repo.saveAll({mark("att_1", "elv_1", AttendanceStatus::retard, at(3, 5, 10)),
                  mark("att_2", "elv_2", AttendanceStatus::excuse, at(3, 5, 10))});

    auto day = repo.ofDay("cls_1", at(3, 5));
    // Sorted by id because ofDay's own order is not part of this test.
    std::sort(day.begin(), day.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    ASSERT_EQ(day.size(), 2u);
    EXPECT_EQ(day[0].status, AttendanceStatus::retard);
    EXPECT_EQ(day[1].status, AttendanceStatus::excuse);
}

// The first saved state that the failed batch must leave untouched.
TEST_F(AttendanceRepositoryTest, OneFailingRecordLeavesTheTableAsItWas) {
    repo.saveAll({mark("att_1", "elv_1", AttendanceStatus::present, at(3, 5))});
    // A store that refuses one pupil's row, standing for any failure in the middle of the batch.
    db.customStatement(
        QStringLiteral("CREATE TRIGGER refuse_pupil BEFORE INSERT ON attendance_table WHEN NEW.student_id = 'elv_bad' "
                       "BEGIN SELECT RAISE(ABORT, 'refus'); END;"));

    // The trigger aborts only the third insert. att_1 would have become absent and att_2 would
    // have been added, so checking for one present row shows the whole batch was undone.
    EXPECT_THROW(repo.saveAll({mark("att_1", "elv_1", AttendanceStatus::absent, at(3, 5)),
                               mark("att_2", "elv_2", AttendanceStatus::absent, at(3, 5)),
                               mark("att_3", "elv_bad", AttendanceStatus::absent, at(3, 5))}),
                 Error);

    const auto day = repo.ofDay("cls_1", at(3, 5));
    ASSERT_EQ(day.size(), 1u);
    EXPECT_EQ(day[0].id, "att_1");
    EXPECT_EQ(day[0].status, AttendanceStatus::present);
}

TEST_F(AttendanceRepositoryTest, RecordWithoutValidDateIsRefusedBeforeAnythingIsWritten) {
    // A default-constructed QDateTime is invalid.
    AttendanceModel undated = mark("att_2", "elv_2", AttendanceStatus::absent, QDateTime());
    // The invalid record is second in the batch, yet att_1, listed before it, is not stored
    // either.
    EXPECT_THROW(repo.saveAll({mark("att_1", "elv_1", AttendanceStatus::absent, at(3, 5)), undated}), Error);
    EXPECT_TRUE(repo.ofStudent(kYear, "elv_1").empty());
    // An empty batch is accepted without error.
    EXPECT_NO_THROW(repo.saveAll({}));
}

TEST_F(AttendanceRepositoryTest, UnknownStoredStatusReadsAsPresent) {
    repo.saveAll({mark("att_1", "elv_1", AttendanceStatus::absent, at(3, 5))});
    // Writes a status text that no AttendanceStatus value produces, bypassing the repository.
    db.customStatement(QStringLiteral("UPDATE attendance_table SET status = 'malade';"));
    EXPECT_EQ(repo.ofStudent(kYear, "elv_1").at(0).status, AttendanceStatus::present);
}

}  // namespace
}  // namespace tav
