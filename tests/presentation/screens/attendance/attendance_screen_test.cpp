/*
 * Tests the roll-call screen by driving it as a user would: simulated clicks, key presses and
 * combo activations, then checks on its counters, strip, save button, working copy and stored
 * records. Each test gets the fixture's seeded school, a signed-in user and a private home folder.
 * Records stored and providers set before the first call to screen() are what the screen's first
 * load reads; once the screen exists, changes go through taps on the painted roll call. Two local
 * helpers read the stat cards and the page subtitle, and a derived fixture seeds sixty pupils per
 * class for the scrolling test.
 */
#include "presentation/screens/attendance/attendance_fixture.h"

#include "data/repositories/parent_repository.h"
#include "data/repositories/student_repository.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/attendance/day_stepper.h"
#include "presentation/widgets/buttons/export_button.h"
#include "presentation/widgets/charts/stat_card.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/info_strip.h"
#include "support/url_recorder.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <ctime>

namespace tav {
namespace {

using testing::AttendanceTest;
using testing::messageBarText;
using testing::settle;

// Finds the stat card named "counter_" plus the letter; a missing card gives an empty string, so
// the test fails on the comparison instead of crashing.
QString counter(AttendanceScreen& screen, const char* letter) {
    auto* card = screen.findChild<StatCard*>(QStringLiteral("counter_") + QLatin1String(letter));
    return card ? card->value() : QString();
}

// Reads the subtitle of the first PageScaffold under the screen, dereferencing it unchecked, so
// the screen must contain one.
QString countLine(AttendanceScreen& screen) {
    return screen.findChild<PageScaffold*>()->subtitleLabel()->text();
}

// With no record for the day, the screen pre-fills every pupil as present but writes nothing until
// the user saves.
TEST_F(AttendanceTest, AnEmptyDayOpensWithEveryPupilPresentButNothingSaved) {
    AttendanceScreen& s = screen();
    const auto pupils = pupilsOf(firstClass());
    // Six is the fixture's default class size; every count in this test rests on it.
    ASSERT_EQ(pupils.size(), 6u);
    EXPECT_EQ(s.selectedClassId(), firstClass());
    EXPECT_EQ(counter(s, "P"), "6");
    EXPECT_EQ(counter(s, "A"), "0");
    EXPECT_EQ(counter(s, "R"), "0");
    EXPECT_EQ(counter(s, "E"), "0");
    EXPECT_EQ(countLine(s), "6 / 6 élèves pointés");
    EXPECT_TRUE(shown(child<InfoStrip>("unsavedStrip")));
    EXPECT_EQ(child<InfoStrip>("unsavedStrip")->text(),
              "Tous les élèves sont marqués présents. Cliquez sur A, R ou E pour les exceptions, puis enregistrez "
              "l'appel.");
    EXPECT_TRUE(child<QPushButton>("saveRollCallButton")->isEnabled());
    for (const StudentModel& pupil : pupils) EXPECT_EQ(list()->heldStatus(pupil.id), AttendanceStatus::present);
    EXPECT_TRUE(storedOf(firstClass(), today()).empty());
    // Nothing the user did is at stake: the pre-fill alone lets the section go without a question.
    EXPECT_TRUE(s.canLeave());

    // Leaving the day and coming back shows the same pre-fill: nothing was written.
    QTest::mouseClick(child<DayStepper>("dayStepper")->previousButton(), Qt::LeftButton);
    settle();
    QTest::mouseClick(child<DayStepper>("dayStepper")->nextButton(), Qt::LeftButton);
    settle();
    // After stepping away and back, the counts and the strip match the first load, which shows the
    // day was reloaded from an empty store.
    EXPECT_EQ(counter(s, "P"), "6");
    EXPECT_TRUE(shown(child<InfoStrip>("unsavedStrip")));
    EXPECT_TRUE(storedOf(firstClass(), today()).empty());
}

TEST_F(AttendanceTest, MarkingCountsAndSavingWritesTheWholeDayOnce) {
    AttendanceScreen& s = screen();
    const auto pupils = pupilsOf(firstClass());
    tap(pupils[0], AttendanceStatus::absent);
    tap(pupils[1], AttendanceStatus::retard);
    tap(pupils[2], AttendanceStatus::excuse);
    // Three of the six pupils were moved to A, R and E, so 6 − 3 = 3 stay present.
    EXPECT_EQ(counter(s, "P"), "3");
    EXPECT_EQ(counter(s, "A"), "1");
    EXPECT_EQ(counter(s, "R"), "1");
    EXPECT_EQ(counter(s, "E"), "1");
    // Unlike the pre-fill, a status the user set makes leaving ask first.
    EXPECT_FALSE(s.canLeave());

    // The late pupil gets minutes and a reason; the present ones have neither field.
    ASSERT_TRUE(shown(minutesField(pupils[1])));
    ASSERT_TRUE(shown(reasonField(pupils[1])));
    EXPECT_FALSE(shown(minutesField(pupils[3])));
    EXPECT_FALSE(shown(reasonField(pupils[3])));
    QTest::keyClicks(minutesField(pupils[1]), "2x5");  // letters never get in
    QTest::keyClicks(reasonField(pupils[1]), "Bus en panne");
    // Of "2x5", the field takes the digits and refuses the letter, which leaves "25".
    EXPECT_EQ(minutesField(pupils[1])->text(), "25");

    QTest::mouseClick(child<QPushButton>("saveRollCallButton"), Qt::LeftButton);
    settle();
    // A successful save shows its message, disables the button, hides the strip and lets the
    // section go.
    EXPECT_EQ(messageBarText(&s), "Appel enregistré");
    EXPECT_FALSE(child<QPushButton>("saveRollCallButton")->isEnabled());
    EXPECT_FALSE(shown(child<InfoStrip>("unsavedStrip")));
    EXPECT_TRUE(s.canLeave());

    const auto stored = storedOf(firstClass(), today());
    // Six records, not three: the untouched pre-filled pupils are written as present too.
    ASSERT_EQ(stored.size(), 6u);
    for (const AttendanceModel& r : stored) {
        EXPECT_EQ(r.date, today());
        EXPECT_EQ(r.classId, firstClass());
        EXPECT_EQ(r.academicYear, m_school.academicYear);
        // The author is the full name of the user the fixture signed in during SetUp.
        EXPECT_EQ(r.recordedBy, user("secretaire").fullName());
        if (r.studentId == pupils[1].id) {
            EXPECT_EQ(r.status, AttendanceStatus::retard);
            EXPECT_EQ(r.lateMinutes, 25);
            EXPECT_EQ(r.reason, "Bus en panne");
        }
        // Only the "att_" prefix and the "_" plus student id suffix are checked; the middle of the
        // id is left free.
        EXPECT_TRUE(r.id.startsWith("att_") && r.id.endsWith("_" + r.studentId)) << r.id.toStdString();
    }

    // Saving again after a change replaces the records: still one per pupil, same ids.
    tap(pupils[0], AttendanceStatus::present);
    QTest::mouseClick(child<QPushButton>("saveRollCallButton"), Qt::LeftButton);
    settle();
    const auto again = storedOf(firstClass(), today());
    ASSERT_EQ(again.size(), 6u);
    for (const AttendanceModel& r : again) {
        // Only the changed pupil's status is checked after the second save; the count above shows
        // the records were replaced, not added.
        if (r.studentId == pupils[0].id) {
            EXPECT_EQ(r.status, AttendanceStatus::present);
        }
    }
}

// After a save, editing a field makes the day unsaved again, but the amber strip only comes back
// for a status change.
TEST_F(AttendanceTest, AReasonTypedAfterTheSaveDoesNotBringBackTheAllPresentStrip) {
    const auto pupils = pupilsOf(firstClass());
    tap(pupils[0], AttendanceStatus::absent);
    tap(pupils[1], AttendanceStatus::retard);
    QTest::mouseClick(child<QPushButton>("saveRollCallButton"), Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown(child<InfoStrip>("unsavedStrip")));

    // A reason, then minutes late: unsaved again, but the strip's "all present" is not true and stays away.
    ASSERT_TRUE(shown(reasonField(pupils[0])));
    ASSERT_TRUE(shown(minutesField(pupils[1])));
    // Each edit is settled before the next so both are processed separately.
    QTest::keyClicks(reasonField(pupils[0]), "Malade");
    settle();
    QTest::keyClicks(minutesField(pupils[1]), "10");
    settle();
    // The enabled save button is what shows the day is unsaved again.
    EXPECT_TRUE(child<QPushButton>("saveRollCallButton")->isEnabled());
    EXPECT_FALSE(shown(child<InfoStrip>("unsavedStrip")));

    // A status set again is what the strip speaks of.
    tap(pupils[2], AttendanceStatus::present);
    // Pupil 2 was already present, yet the tap still counts as a status set and brings the strip
    // back.
    EXPECT_TRUE(shown(child<InfoStrip>("unsavedStrip")));
}

// Each cell of a row lies under its own column's heading (the notice under none, left of "Retard").
TEST_F(AttendanceTest, EachCellSitsUnderItsOwnHeading) {
    const auto pupils = pupilsOf(firstClass());
    tap(pupils[0], AttendanceStatus::absent);
    tap(pupils[1], AttendanceStatus::retard);
    AttendanceScreen& s = screen();
    // Maps a column's header cell into screen coordinates and returns its left edge and its left
    // edge plus width.
    const auto span = [this, &s](int column) {
        const QRect slot = list()->columnRect(column);  // the column's cell in the header row
        const int left = list()->mapTo(&s, slot.topLeft()).x();
        return std::pair{left, left + slot.width()};
    };
    // The pupil, the notice, the minutes, the reason and the four buttons (a cell showing nothing has no place).
    for (const StudentModel& pupil : {pupils[0], pupils[1]}) {
        // Five columns are checked for the absent and the late pupil, whose lines show different
        // fields.
        for (int column = 0; column < 5; ++column) {
            const QRect cell = list()->cellRect(pupil.id, column);
            // A null rect means the line shows nothing in that column, such as minutes for the
            // absent pupil, and it is skipped.
            if (cell.isNull()) continue;
            const auto [left, right] = span(column);
            const int x = list()->mapTo(&s, cell.topLeft()).x();
            // The cell's left edge and right edge must both fall inside the heading's span.
            EXPECT_GE(x, left) << "column " << column;
            EXPECT_LE(x + cell.width(), right) << "column " << column;
        }
    }
    // The painted cell rects for minutes and reason are exactly the geometry of the real line-edit
    // widgets, so painting and widgets agree.
    EXPECT_EQ(list()->cellRect(pupils[1].id, 2), minutesField(pupils[1])->geometry());
    EXPECT_EQ(list()->cellRect(pupils[1].id, 3), reasonField(pupils[1])->geometry());
    const QWidget* notice = noticeButton(pupils[0]);
    ASSERT_TRUE(shown(notice));
    // The notice button's right edge must lie left of where heading 2 starts.
    EXPECT_LT(notice->mapTo(&s, QPoint(notice->width(), 0)).x(),
              list()->mapTo(&s, list()->headingRect(2).topLeft()).x());
}

// The records are stored before the screen is created, so its first load reads a partly recorded
// day.
TEST_F(AttendanceTest, ASavedDayShowsItsStatusesAndAPartialDayIsNotPrefilled) {
    const auto pupils = pupilsOf(firstClass());
    AttendanceModel late = record(pupils[0], today(), AttendanceStatus::retard);
    late.lateMinutes = 20;
    late.reason = QStringLiteral("Pluie");
    store({late, record(pupils[1], today(), AttendanceStatus::absent)});

    AttendanceScreen& s = screen();
    // Only the two stored pupils count; with some records present, the other four are not
    // pre-filled.
    EXPECT_EQ(countLine(s), "2 / 6 élèves pointés");
    // No pupil is present: the four without a record hold no status at all.
    EXPECT_EQ(counter(s, "P"), "0");
    EXPECT_EQ(counter(s, "R"), "1");
    EXPECT_EQ(counter(s, "A"), "1");
    EXPECT_FALSE(shown(child<InfoStrip>("unsavedStrip")));
    EXPECT_FALSE(child<QPushButton>("saveRollCallButton")->isEnabled());
    EXPECT_EQ(list()->heldStatus(pupils[2].id), std::nullopt);
    ASSERT_TRUE(shown(minutesField(pupils[0])));
    ASSERT_TRUE(shown(reasonField(pupils[0])));
    EXPECT_EQ(minutesField(pupils[0])->text(), "20");
    EXPECT_EQ(reasonField(pupils[0])->text(), "Pluie");

    // Any tap rebuilds the record: even the status it had loses the minutes and the reason.
    tap(pupils[0], AttendanceStatus::retard);
    EXPECT_TRUE(shown(child<InfoStrip>("unsavedStrip")));
    EXPECT_TRUE(child<QPushButton>("saveRollCallButton")->isEnabled());
    // The working copy is keyed by student id; the rebuilt record keeps the stored id, so saving
    // overwrites the existing row.
    const AttendanceModel& rebuilt = s.workingCopy().value(pupils[0].id);
    EXPECT_EQ(rebuilt.id, late.id);
    EXPECT_EQ(rebuilt.lateMinutes, std::nullopt);
    EXPECT_EQ(rebuilt.reason, std::nullopt);
    ASSERT_TRUE(shown(minutesField(pupils[0])));
    EXPECT_EQ(minutesField(pupils[0])->text(), "");

    // "Tous présents" marks everyone, also those without a record.
    QTest::mouseClick(child<QPushButton>("allPresentButton"), Qt::LeftButton);
    settle();
    // All six become present, including the four that had no record.
    EXPECT_EQ(counter(s, "P"), "6");
    EXPECT_EQ(countLine(s), "6 / 6 élèves pointés");
}

TEST_F(AttendanceTest, TheNoticeIsOfferedOnlyForAnAbsentPupilWithAGuardian) {
    auto pupils = pupilsOf(firstClass());
    // The second pupil has no guardian; the third's guardian has no phone.
    StudentModel orphan = pupils[1];
    // The pupil saved without a parent id has no guardian to notify.
    orphan.parentId = std::nullopt;
    container->read(studentRepositoryProvider).save(orphan);
    auto guardian = container->read(parentRepositoryProvider).getById(*pupils[2].parentId);
    ASSERT_TRUE(guardian);
    guardian->phone = QString();
    container->read(parentRepositoryProvider).save(*guardian);
    // The student list is invalidated so the screen reads the edited pupils rather than a cached
    // list.
    container->invalidate(studentListProvider);

    test::UrlRecorder recorder;
    // QDesktopServices hands every https URL to the recorder's "open" slot, so no browser starts.
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    AttendanceScreen& s = screen();

    // A present pupil shows no notice button.
    EXPECT_FALSE(shown(noticeButton(pupils[0])));
    tap(pupils[0], AttendanceStatus::absent);
    ASSERT_TRUE(shown(noticeButton(pupils[0])));  // at once, before saving
    EXPECT_EQ(noticeButton(pupils[0])->toolTip(), "Prévenir le tuteur");
    tap(pupils[1], AttendanceStatus::absent);
    // An absent pupil without a guardian gets no notice button.
    EXPECT_FALSE(shown(noticeButton(pupils[1])));
    tap(pupils[3], AttendanceStatus::retard);
    // Late is not absent, so no notice either.
    EXPECT_FALSE(shown(noticeButton(pupils[3])));

    QTest::mouseClick(noticeButton(pupils[0]), Qt::LeftButton);
    settle();
    ASSERT_EQ(recorder.opened.size(), 1);
    // Fully decoded, the pupil's name and the accented wording compare as plain text.
    const QString link = recorder.opened[0].toString(QUrl::FullyDecoded);
    EXPECT_TRUE(link.contains(pupils[0].fullName())) << link.toStdString();
    EXPECT_TRUE(link.contains("était absent")) << link.toStdString();
    EXPECT_TRUE(s.isUnsaved());  // the notice changes no record

    tap(pupils[2], AttendanceStatus::absent);
    ASSERT_TRUE(shown(noticeButton(pupils[2])));
    QTest::mouseClick(noticeButton(pupils[2]), Qt::LeftButton);
    settle();
    // The guardian without a phone opens nothing: the count stays at one and a message explains
    // why.
    EXPECT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(messageBarText(&s), "Aucun numéro pour ce tuteur");

    // Back to present: the notice goes.
    tap(pupils[0], AttendanceStatus::present);
    EXPECT_FALSE(shown(noticeButton(pupils[0])));
    // The https handler is removed so later tests open URLs normally.
    QDesktopServices::unsetUrlHandler("https");
}

// The red line needs more than three absences; late and excused records never count.
TEST_F(AttendanceTest, MoreThanThreeAbsencesThisYearShowInRed) {
    const auto pupils = pupilsOf(firstClass());
    std::vector<AttendanceModel> past;
    // Distinct past days, one to three days before today, so pupil 0 has exactly three absences.
    for (int day = 1; day <= 3; ++day)
        past.push_back(record(pupils[0], today().addDays(-day), AttendanceStatus::absent));
    for (int day = 1; day <= 4; ++day)
        past.push_back(record(pupils[1], today().addDays(-day), AttendanceStatus::absent));
    for (int day = 1; day <= 4; ++day)
        past.push_back(
            record(pupils[2], today().addDays(-day), day % 2 ? AttendanceStatus::retard : AttendanceStatus::excuse));
    store(past);

    screen();
    // The red line under the name (empty: none shown).
    EXPECT_EQ(list()->absenceText(pupils[0].id), "");
    // Pupil 1 has four absences, one over the threshold.
    EXPECT_EQ(list()->absenceText(pupils[1].id), "4 absences cette année");
    // Pupil 2 has four records but none absent, so no line.
    EXPECT_EQ(list()->absenceText(pupils[2].id), "");

    // A fourth absence saved today shows at once.
    tap(pupils[0], AttendanceStatus::absent);
    QTest::mouseClick(child<QPushButton>("saveRollCallButton"), Qt::LeftButton);
    settle();
    // Three stored absences plus today's saved one make four, shown as soon as the save completes.
    EXPECT_EQ(list()->absenceText(pupils[0].id), "4 absences cette année");
}

// A database that refuses inserts makes the save fail; the marks stay on screen and in the working
// copy.
TEST_F(AttendanceTest, AFailedSaveKeepsTheMarksAndSaysWhy) {
    AttendanceScreen& s = screen();
    const auto pupils = pupilsOf(firstClass());
    tap(pupils[0], AttendanceStatus::absent);
    // The disk refuses the write from now on.
    container->read(databaseProvider)
        ->customStatement(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON attendance_table "
                                         "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    // The trigger aborts every insert into attendance_table, so the save cannot write any record.
    QTest::mouseClick(child<QPushButton>("saveRollCallButton"), Qt::LeftButton);
    settle();
    // Only the prefix of the error message is checked; the rest carries the database's reason.
    EXPECT_TRUE(messageBarText(&s).startsWith("Erreur : ")) << messageBarText(&s).toStdString();
    EXPECT_TRUE(s.isUnsaved());
    EXPECT_FALSE(s.canLeave());
    EXPECT_TRUE(child<QPushButton>("saveRollCallButton")->isEnabled());
    EXPECT_EQ(s.workingCopy().value(pupils[0].id).status, AttendanceStatus::absent);
    EXPECT_EQ(list()->heldStatus(pupils[0].id), AttendanceStatus::absent);
    // Nothing reached the table for the day.
    EXPECT_TRUE(storedOf(firstClass(), today()).empty());
}

TEST_F(AttendanceTest, ChangingTheClassOrTheDayAfterMarkingAsksFirst) {
    AttendanceScreen& s = screen();
    const auto pupils = pupilsOf(firstClass());
    tap(pupils[0], AttendanceStatus::absent);
    auto* classes = child<ChoiceCombo>("classCombo");
    ASSERT_EQ(classes->count(), 2);

    // Emitting activated(1) acts like a user picking the second class, which is the path that asks
    // first.
    emit classes->activated(1);
    settle();
    auto* question = s.findChild<ConfirmDialog*>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title(), "Appel non enregistré");
    // Cancelling keeps the first class in both the screen and the combo, and keeps the mark.
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(s.selectedClassId(), firstClass());
    EXPECT_EQ(classes->value().toString(), firstClass());
    EXPECT_EQ(s.workingCopy().value(pupils[0].id).status, AttendanceStatus::absent);

    // Stepping the day also asks; confirming moves one day back and drops the unsaved marks.
    QTest::mouseClick(child<DayStepper>("dayStepper")->previousButton(), Qt::LeftButton);
    settle();
    question = s.findChild<ConfirmDialog*>();
    ASSERT_TRUE(question);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(container->read(attendanceDateProvider), today().addDays(-1));
    EXPECT_TRUE(s.canLeave());  // a fresh pre-fill

    // Without changes of the user's, the class changes at once.
    emit classes->activated(1);
    // The previous day holds only its pre-fill, so no dialog opens.
    settle();
    EXPECT_FALSE(s.findChild<ConfirmDialog*>());
    EXPECT_EQ(s.selectedClassId(), m_school.classIds.at(1));
    // The second class's present count equals its enrolled pupils, six with the default fixture.
    EXPECT_EQ(counter(s, "P"), QString::number(pupilsOf(m_school.classIds.at(1)).size()));
}

// Stepping must move by calendar days, even across a night that is an hour shorter or longer.
TEST_F(AttendanceTest, TheDayStepsByCalendarDayAcrossTheChangeToSummerTime) {
    // In Paris the night of 29 to 30 March 2025 has 23 hours: 24 hours back from 31 March lands on the 29th.
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows' C library takes no zone name from TZ: Paris's summer time cannot be set here";
#endif
    // The old TZ is kept so it can be restored at the end of the test.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Paris");
    // tzset() makes the C library take the new TZ, which local times built afterwards use.
    tzset();
    const QDateTime end = QDate(2025, 3, 31).startOfDay();
    // Checks the zone is really in effect: subtracting 24 hours here skips a calendar day, so the
    // steps below only test something when this holds.
    ASSERT_EQ(end.addSecs(-24 * 3600).date(), QDate(2025, 3, 29));  // the fault being guarded against

    // The date is set before the screen exists, so its first load opens on that day.
    container->notifier(attendanceDateProvider).set(end);
    AttendanceScreen& s = screen();
    auto* stepper = child<DayStepper>("dayStepper");
    const auto day = [&] { return container->read(attendanceDateProvider); };

    QTest::mouseClick(stepper->previousButton(), Qt::LeftButton);
    settle();
    // One step back lands on the start of the short day itself, not a day further.
    EXPECT_EQ(day(), QDate(2025, 3, 30).startOfDay());
    QTest::mouseClick(stepper->previousButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(day(), QDate(2025, 3, 29).startOfDay());
    QTest::mouseClick(stepper->nextButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(day(), QDate(2025, 3, 30).startOfDay());
    QTest::mouseClick(stepper->nextButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(day(), end);
    // The field shows a short French weekday, day and month for a day other than today.
    EXPECT_EQ(stepper->dayField()->shownText(), "lun 31 mar");
    // The late-October change back to winter time (a 25-hour night) neither.
    container->notifier(attendanceDateProvider).set(QDate(2025, 10, 27).startOfDay());
    settle();
    QTest::mouseClick(stepper->previousButton(), Qt::LeftButton);
    settle();
    // The long autumn night must not keep the stepper on the same day.
    EXPECT_EQ(day(), QDate(2025, 10, 26).startOfDay());
    QTest::mouseClick(stepper->previousButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(day(), QDate(2025, 10, 25).startOfDay());
    // The past day, with no records, is pre-filled with all six pupils.
    EXPECT_EQ(s.workingCopy().size(), 6u);

    // TZ is unset if it was absent before, otherwise put back as it was.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

TEST_F(AttendanceTest, TodayHasNoNextDayAndThePickerStopsAtToday) {
    screen();
    auto* stepper = child<DayStepper>("dayStepper");
    // From today there is no next day; previous is always available.
    EXPECT_FALSE(stepper->nextButton()->isEnabled());
    EXPECT_TRUE(stepper->previousButton()->isEnabled());
    EXPECT_EQ(stepper->dayField()->shownText(), "Aujourd'hui");
    // The picker's range runs from a fixed first day up to today.
    EXPECT_EQ(stepper->dayField()->first(), QDate(2020, 1, 1));
    EXPECT_EQ(stepper->dayField()->last(), QDate::currentDate());
    QTest::mouseClick(stepper->previousButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(stepper->nextButton()->isEnabled());
}

TEST_F(AttendanceTest, TheRollCallSheetIsNamedAfterTheClassAndTheDay) {
    // The name is "Appel_", the class name, then day-month-year without zero padding: 5 March 2025
    // gives "5-3-2025".
    EXPECT_EQ(AttendanceScreen::rollCallFileName("CM2 A", QDate(2025, 3, 5)), "Appel_CM2 A_5-3-2025");
    EXPECT_EQ(AttendanceScreen::rollCallFileName("6e B", QDate(2026, 12, 14)), "Appel_6e B_14-12-2026");

    container->notifier(attendanceDateProvider).set(QDate(2025, 3, 5).startOfDay());
    AttendanceScreen& s = screen();
    // The zero-delay timer is queued before the click and fires inside the print dialog's modal
    // loop, pressing its save option.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        dialog->findChild<QPushButton*>("pdfOptionSave")->click();
    });
    QTest::mouseClick(child<QPushButton>("rollCallButton"), Qt::LeftButton);
    settle();
    const QString className = container->read(classRepositoryProvider).getById(firstClass())->name;
    // The sheet lands in the Appels folder under the fixture's own Documents folder, named after
    // the class's stored name.
    const QString path = documents() + "/Appels/Appel_" + className + "_5-3-2025.pdf";
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString() << " in "
                                     << QDir(documents() + "/Appels").entryList().join(", ").toStdString();
    // Printing the sheet leaves the pre-filled day unsaved.
    EXPECT_TRUE(s.isUnsaved());  // printing saves nothing
}

TEST_F(AttendanceTest, TheHistoryExportWritesTheYearOfTheClassPupils) {
    const auto pupils = pupilsOf(firstClass());
    // One past absence gives the export a record of the class's year to write.
    store({record(pupils[0], today().addDays(-2), AttendanceStatus::absent)});
    AttendanceScreen& s = screen();
    auto* history = child<ExportButton>("historyExportButton");
    ASSERT_TRUE(history);
    EXPECT_EQ(history->text(), "Historique");
    EXPECT_EQ(history->stem(), "Presences");
    QTest::mouseClick(history, Qt::LeftButton);
    // The workbook is written on a worker thread.
    ASSERT_TRUE(QTest::qWaitFor([history] { return !history->isBusy(); }, tav::testing::kWaitMs));
    settle();
    EXPECT_EQ(messageBarText(&s), ExportButton::savedText());
    EXPECT_TRUE(
        QFile::exists(documents() + "/Exports/Presences_" + QDate::currentDate().toString("yyyyMMdd") + ".xlsx"));
}

// The pupils screen's class filter and search must not reach the roll call.
TEST_F(AttendanceTest, ThePupilsScreenFilterNeverNarrowsTheRollCall) {
    container->notifier(studentClassFilterProvider).setState(m_school.classIds.at(1));
    // A search that matches no pupil; the roll call still lists all six.
    container->notifier(studentSearchProvider).setState(QStringLiteral("zzz"));
    AttendanceScreen& s = screen();
    EXPECT_EQ(s.selectedClassId(), firstClass());
    EXPECT_EQ(countLine(s), "6 / 6 élèves pointés");
}

TEST_F(AttendanceTest, TabFollowsTheBarThenTheRows) {
    AttendanceScreen& s = screen();
    // The window must be active for key presses to move the focus.
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    tap(pupilsOf(firstClass())[0], AttendanceStatus::retard);  // the save button can take the focus
    child<QPushButton>("allPresentButton")->setFocus();
    QStringList names;
    // Eleven names are recorded, one before each Tab, so the last Tab moves the focus past
    // "reasonField".
    for (int i = 0; i < 11; ++i) {
        QWidget* focus = QApplication::focusWidget();
        // On the roll call's painted buttons, the list names the one that has the focus.
        names << (focus == list() ? list()->focusedButtonName() : focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // The roll call is one stop: the first pupil's status, then its own fields, then out of the list.
    EXPECT_EQ(names, (QStringList{"allPresentButton", "rollCallButton", "historyExportButton", "saveRollCallButton",
                                  "classCombo", "previousDayButton", "dayField",  // no next day from today
                                  "pageBody", "statusButton_R", "minutesField", "reasonField"}));
    // After the last Tab the focus has left both the list and its field widgets.
    EXPECT_NE(QApplication::focusWidget(), list());
    EXPECT_FALSE(list()->isAncestorOf(QApplication::focusWidget()));
}

// A class of sixty: the roll call scrolls in its page.
class LongRollCallTest : public AttendanceTest {
protected:
    // Set in the constructor so it is in place before SetUp seeds the database.
    LongRollCallTest() { m_pupilsPerClass = 60; }
};

// A click on a status sets the pupil under the pointer and moves nothing, on a day already saved (where the first
// change brings the amber strip), wherever the list is scrolled: clicks one after another down the list, a row
// each, set each pupil that was under the pointer.
TEST_F(LongRollCallTest, AClickSetsThePupilUnderThePointerAndScrollsNothing) {
    screen();
    auto* page = child<QScrollArea>("pageBody");
    ASSERT_NE(page, nullptr);
    QWidget* view = page->viewport();
    QScrollBar* bar = page->verticalScrollBar();
    const auto pupils = pupilsOf(firstClass());
    ASSERT_GE(pupils.size(), 40u);
    struct Case {
        const char* where;
        double at;  // the share of the scroll range
    };
    // Three scroll positions: the top, halfway down the range and the end.
    for (const Case c : {Case{"top", 0.0}, Case{"middle", 0.5}, Case{"end", 1.0}}) {
        SCOPED_TRACE(c.where);
        // The day saved: no strip until the first change.
        QTest::mouseClick(child<QPushButton>("allPresentButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>("saveRollCallButton"), Qt::LeftButton);
        settle();
        ASSERT_FALSE(shown(child<InfoStrip>("unsavedStrip")));
        ASSERT_GT(bar->maximum(), 0);
        // The share is applied to the scroll range: with a maximum of 1000, 0.5 gives 500.
        bar->setValue(int(c.at * bar->maximum()));
        settle();
        // The pointer on the "A" of the first pupil whose line lies whole in the middle third of the view, then one
        // line lower on the "R", then another on the "E".
        size_t first = 0;
        // Scans for the first pupil whose A button top lies below a third of the viewport height.
        while (first < pupils.size()) {
            const QRect a = list()->statusButtonRect(pupils[first].id, AttendanceStatus::absent);
            if (list()->mapTo(view, a.topLeft()).y() > view->height() / 3) break;
            ++first;
        }
        // Two more lines below it are needed for the R and E clicks.
        ASSERT_LT(first + 2, pupils.size());
        const QRect a = list()->statusButtonRect(pupils[first].id, AttendanceStatus::absent);
        // The line height is the vertical distance between two consecutive rows' A buttons.
        const int line = list()->statusButtonRect(pupils[first + 1].id, AttendanceStatus::absent).top() - a.top();
        const QPoint pointer = list()->mapTo(view, a.center());
        const int value = bar->value();
        const std::vector<std::pair<AttendanceStatus, int>> clicks{
            {AttendanceStatus::absent, 0}, {AttendanceStatus::retard, 1}, {AttendanceStatus::excuse, 2}};
        for (const auto& [status, down] : clicks) {
            const QRect button = list()->statusButtonRect(pupils[first].id, status);
            // The x moves from A's centre to the chosen button's centre on the same row; the y
            // moves down that many lines, so each click lands on a different pupil.
            const QPoint at(pointer.x() + button.center().x() - a.center().x(), pointer.y() + down * line);
            QTest::mouseClick(list(), Qt::LeftButton, {}, list()->mapFrom(view, at));
            settle();
            // The scroll value must not change after any of the three clicks.
            EXPECT_EQ(bar->value(), value) << "a click scrolls nothing";
        }
        EXPECT_TRUE(shown(child<InfoStrip>("unsavedStrip")));
        EXPECT_EQ(list()->heldStatus(pupils[first].id), AttendanceStatus::absent);
        EXPECT_EQ(list()->heldStatus(pupils[first + 1].id), AttendanceStatus::retard);
        EXPECT_EQ(list()->heldStatus(pupils[first + 2].id), AttendanceStatus::excuse);
        // The clicked pupil's line is where it was under the pointer.
        EXPECT_EQ(list()->mapTo(view, list()->statusButtonRect(pupils[first].id, AttendanceStatus::absent).center()),
                  pointer);
    }
}

// A database with its configuration saved but no class shows a note asking for one, and leaving
// needs no question.
TEST(AttendanceScreenWithoutClasses, AsksForAClassFirst) {
    testing::TempDatabase database;
    database.saveConfig();
    auto container = testing::containerOver(database.path());
    AttendanceScreen screen(*container);
    screen.show();
    settle();
    auto* note = screen.findChild<QLabel*>("noClassNote");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "Créez d'abord une classe");
    EXPECT_TRUE(screen.canLeave());
}

}  // namespace
}  // namespace tav
