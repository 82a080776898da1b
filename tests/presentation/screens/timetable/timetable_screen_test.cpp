/*
 * Tests the timetable week screen and the timetable helpers behind it on the TimetableWalk
 * fixture. The cases cover where lessons are drawn, the weekly total in the subtitle, who may
 * edit, the teacher mode, deleting a lesson through its form, walking the week by keyboard,
 * copying another class's week, printing and the empty states. Each test may change the database
 * with m_database.statement before opening the screen with open(), optionally for a given role.
 * Dialogs are found as children of the screen with dialog<D>, which also waits for them to be
 * exposed. settle is called after clicks so queued work runs before the checks.
 */
#include "presentation/screens/timetable/timetable_screen.h"

#include "presentation/screens/timetable/slot_form_dialog.h"
#include "presentation/screens/timetable/timetable_week.h"
#include "presentation/screens/timetable/timetable_world.h"
#include "presentation/widgets/dialogs/choice_list_dialog.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/segmented_toggle.h"
#include "support/pdf_tools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::lesson;
using testing::settle;

class TimetableScreenTest : public testing::TimetableWalk {
protected:
    static QString subtitle(QWidget* screen) { return child<QLabel>(screen, "pageSubtitle")->text(); }
    // Whether the cell shows its "+".
    static bool plus(QWidget* screen, int weekday, int row) {
        // A hidden week shows no "+", and an empty add rectangle means the cell has none.
        return grid(screen)->isVisible() && !grid(screen)->addRect(weekday, row).isEmpty();
    }
    static int visiblePluses(QWidget* screen) {
        int count = 0;
        // The count covers 6 days times 10 rows, 60 cells, and each bool adds 0 or 1.
        for (int day = 1; day <= 6; ++day)
            for (int row = 0; row < 10; ++row) count += plus(screen, day, row);
        return count;
    }
    static void teacherMode(QWidget* screen) {
        // Segment 1 of the toggle is the teacher mode and segment 0 the class mode.
        QTest::mouseClick(child<SegmentedToggle>(screen, "timetableModes")->segment(1), Qt::LeftButton);
        settle();
    }
    static void classMode(QWidget* screen) {
        QTest::mouseClick(child<SegmentedToggle>(screen, "timetableModes")->segment(0), Qt::LeftButton);
        settle();
    }
    template <class D>
    static D* dialog(QWidget* screen) {
        D* found = screen->findChild<D*>();
        EXPECT_NE(found, nullptr);
        if (found) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(found));
        }
        return found;
    }
    // Prints, answering the options with "Enregistrer seulement"; gives the options' title.
    static QString printAndSave(QWidget* screen) {
        QString title;
        // The timer is queued before the click and fires inside the click or the settle, while the
        // modal options are up. It reads their title and presses the save-only choice, so printing
        // goes on without a dialog left open. title is captured by reference, which holds because
        // the timer runs before this function returns, and the ASSERT inside leaves only the
        // lambda.
        QTimer::singleShot(0, [&title] {
            QWidget* options = QApplication::activeModalWidget();
            ASSERT_NE(options, nullptr);
            title = options->findChild<QLabel*>("pdfOptionsTitle")->text();
            options->findChild<QPushButton*>("pdfOptionSave")->click();
        });
        QTest::mouseClick(child<QPushButton>(screen, "timetablePrint"), Qt::LeftButton);
        settle();
        return title;
    }
    QByteArray printed(const QString& fileName) {
        // Printed weeks are read from the EmploisDuTemps folder under the output folder.
        QFile file(outputFolder() + QStringLiteral("/EmploisDuTemps/") + fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        return file.readAll();
    }
};

TEST(TimetableWeekTest, RowsAndWeeklyHours) {
    // The hours to the tenth, every lesson counted: 1 h 55 is 1.9.
    struct Case {
        std::vector<std::pair<qint64, qint64>> lessons;
        QString text;
    };
    // The hours are total minutes over 60, shown to one decimal. For example, 60 + 55 = 115
    // minutes gives 1.92, shown as 1.9; 90 gives 1.5, 100 gives 1.7 and 450 gives 7.5. "créneaux"
    // stays plural even for one lesson.
    const Case cases[] = {
        {{}, "0 créneaux  ·  0.0 h par semaine"},
        {{{480, 540}, {600, 655}}, "2 créneaux  ·  1.9 h par semaine"},
        {{{480, 570}}, "1 créneaux  ·  1.5 h par semaine"},
        {{{480, 580}}, "1 créneaux  ·  1.7 h par semaine"},
        {{{480, 930}}, "1 créneaux  ·  7.5 h par semaine"},
    };
    for (const Case& c : cases) {
        std::vector<TimetableSlot> lessons;
        for (const auto& [start, end] : c.lessons) lessons.push_back(lesson("x", "c", 1, start, end));
        EXPECT_EQ(timetable::barText(lessons), c.text);
    }

    // A lesson belongs to the row its start falls in, from 08h to 17h, Monday to Saturday.
    EXPECT_EQ(timetable::rowOf(lesson("x", "c", 1, 479, 540)), std::nullopt);
    EXPECT_EQ(timetable::rowOf(lesson("x", "c", 1, 480, 540)), 0);
    EXPECT_EQ(timetable::rowOf(lesson("x", "c", 1, 539, 600)), 0);
    EXPECT_EQ(timetable::rowOf(lesson("x", "c", 6, 540, 600)), 1);
    EXPECT_EQ(timetable::rowOf(lesson("x", "c", 2, 1079, 1100)), 9);
    EXPECT_EQ(timetable::rowOf(lesson("x", "c", 2, 1080, 1100)), std::nullopt);
    EXPECT_EQ(timetable::rowOf(lesson("x", "c", 7, 600, 660)), std::nullopt);
    // Spaces in the name become underscores.
    EXPECT_EQ(timetable::printFileName(QStringLiteral("CM2 A")), "EDT_CM2_A");
}

TEST_F(TimetableScreenTest, EachLessonSitsInTheRowOfItsStart) {
    TimetableScreen* screen = open();
    EXPECT_EQ(child<QLabel>(screen, "pageTitle")->text(), "Emploi du temps");
    // Every lesson counts in the bar, also those that no cell shows.
    EXPECT_EQ(subtitle(screen), "5 créneaux  ·  4.0 h par semaine");

    // A two-hour lesson is drawn once, in the row of its start.
    const QList<TimetableGrid::Look> monday = grid(screen)->lessonsAt(1, 0);
    ASSERT_EQ(monday.size(), 1);
    const TimetableGrid::Look& maths = monday.front();
    EXPECT_EQ(maths.title, "Mathématiques");
    EXPECT_EQ(maths.time, "08h30 — 10h30");
    EXPECT_EQ(maths.who, "Mme Diop");
    EXPECT_EQ(maths.room, "Salle B12");
    EXPECT_TRUE(maths.assigned);
    // Monday's rows 1 and 2 stay empty even though the mathematics lesson runs until 10h30.
    EXPECT_TRUE(grid(screen)->lessonsAt(1, 1).isEmpty());
    EXPECT_TRUE(grid(screen)->lessonsAt(1, 2).isEmpty());

    // Two lessons starting in one hour stack in the list's order; without subject they are free.
    EXPECT_EQ(titles(screen, 2, 2), QStringList({"Étude", "Créneau libre"}));
    EXPECT_FALSE(grid(screen)->lessonsAt(2, 2).front().assigned);
    EXPECT_EQ(grid(screen)->lessonsAt(2, 2).front().who, "");

    // Before 08h and from 18h no cell shows the lesson.
    int cards = 0;
    for (int day = 1; day <= 6; ++day)
        for (int row = 0; row < 10; ++row) cards += int(grid(screen)->lessonsAt(day, row).size());
    // The two lessons not counted here start before 08h or at 18h or later, so rowOf gives them no
    // row.
    EXPECT_EQ(cards, 3);

    // The director adds lessons in empty cells.
    EXPECT_TRUE(plus(screen, 1, 1));
    // Row 0 of Monday holds the mathematics lesson, so it shows no "+".
    EXPECT_FALSE(plus(screen, 1, 0));
    EXPECT_TRUE(child<QPushButton>(screen, "timetableCopy")->isVisible());
    EXPECT_TRUE(child<QPushButton>(screen, "timetableAdd")->isVisible());

    choose(child<ChoiceCombo>(screen, "timetableClass"), QStringLiteral("cls_b"));
    // cls_b's two lessons last 60 and 55 minutes, 115 in all, which shows as 1.9.
    EXPECT_EQ(subtitle(screen), "2 créneaux  ·  1.9 h par semaine");
    EXPECT_EQ(titles(screen, 5, 2), QStringList({"Sciences"}));
    EXPECT_EQ(grid(screen)->lessonsAt(5, 2).front().who, "M. Fall");
}

TEST_F(TimetableScreenTest, OthersLookAndPrintButDoNotEdit) {
    TimetableScreen* screen = open(UserRole::secretaire);
    EXPECT_EQ(subtitle(screen), "5 créneaux  ·  4.0 h par semaine");
    EXPECT_FALSE(child<QPushButton>(screen, "timetableCopy")->isVisible());
    EXPECT_FALSE(child<QPushButton>(screen, "timetableAdd")->isVisible());
    EXPECT_EQ(visiblePluses(screen), 0);
    EXPECT_TRUE(child<QPushButton>(screen, "timetablePrint")->isEnabled());
    // Nothing in the week takes the focus or answers a click.
    EXPECT_FALSE(grid(screen)->lessonsAt(1, 0).front().editable);
    EXPECT_EQ(grid(screen)->focusPolicy(), Qt::NoFocus);
    // The click goes to the centre of the first card in Monday's row 0, yet no dialog opens for
    // the secretary.
    QTest::mouseClick(grid(screen), Qt::LeftButton, {}, grid(screen)->lessonRect(1, 0, 0).center());
    settle();
    EXPECT_EQ(screen->findChild<ModalDialog*>(), nullptr);
}

TEST_F(TimetableScreenTest, TeacherModeShowsTheWeekOfATeacher) {
    TimetableScreen* screen = open();
    teacherMode(screen);
    auto* teachers = child<ChoiceCombo>(screen, "timetableTeacher");
    EXPECT_TRUE(teachers->isVisible());
    EXPECT_FALSE(child<ChoiceCombo>(screen, "timetableClass")->isVisible());
    // Teachers only (not the secretary), by last name; the first one is shown.
    ASSERT_EQ(teachers->count(), 2);
    EXPECT_EQ(teachers->itemText(0), "Awa Diop");
    EXPECT_EQ(teachers->itemText(1), "Moussa Fall");
    EXPECT_EQ(teachers->currentText(), "Awa Diop");

    // Her lessons of two classes at one hour stack in one cell, each naming its class and its subject.
    EXPECT_EQ(subtitle(screen), "2 créneaux  ·  3.0 h par semaine");
    EXPECT_EQ(titles(screen, 1, 0), QStringList({"Sciences", "Mathématiques"}));
    EXPECT_EQ(grid(screen)->lessonsAt(1, 0)[0].who, "CM2 B");
    EXPECT_EQ(grid(screen)->lessonsAt(1, 0)[1].who, "CM2 A");

    // Nobody edits a teacher's week, the director included.
    EXPECT_FALSE(child<QPushButton>(screen, "timetableCopy")->isVisible());
    EXPECT_FALSE(child<QPushButton>(screen, "timetableAdd")->isVisible());
    EXPECT_EQ(visiblePluses(screen), 0);
    EXPECT_FALSE(grid(screen)->lessonsAt(1, 0)[0].editable);

    choose(teachers, QStringLiteral("ens_moussa"));
    // Moussa's one lesson of 55 minutes shows as 0.9.
    EXPECT_EQ(subtitle(screen), "1 créneaux  ·  0.9 h par semaine");
    EXPECT_EQ(titles(screen, 5, 2), QStringList({"Sciences"}));

    classMode(screen);
    // Going back to class mode shows cls_a's week again, with the editing controls.
    EXPECT_EQ(subtitle(screen), "5 créneaux  ·  4.0 h par semaine");
    EXPECT_TRUE(child<QPushButton>(screen, "timetableAdd")->isVisible());
}

TEST_F(TimetableScreenTest, TeacherModeWithoutTeachersShowsAnEmptyWeek) {
    // With every staff member made administrative, the teacher list is empty and hidden, the week
    // is empty and printing is disabled.
    m_database.statement(QStringLiteral("UPDATE teachers_table SET role = 'administratif'"));
    TimetableScreen* screen = open();
    teacherMode(screen);
    EXPECT_FALSE(child<ChoiceCombo>(screen, "timetableTeacher")->isVisible());
    EXPECT_EQ(subtitle(screen), "0 créneaux  ·  0.0 h par semaine");
    EXPECT_FALSE(child<QPushButton>(screen, "timetablePrint")->isEnabled());
    EXPECT_TRUE(grid(screen)->lessonsAt(1, 0).isEmpty());
}

TEST_F(TimetableScreenTest, DismissingTheFormOfALessonIsHowItIsDeleted) {
    TimetableScreen* screen = open();
    // The teacher's week is shown once, so that its deletion must be seen there too.
    teacherMode(screen);
    classMode(screen);

    // "Annuler" keeps the lesson and asks nothing.
    clickLesson(screen, 1, 0);
    auto* form = dialog<SlotFormDialog>(screen);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), "Modifier le cours");
    // "Annuler" closes the form without a confirmation, and the lesson stays.
    QTest::mouseClick(child<QPushButton>(form, "slotCancel"), Qt::LeftButton);
    settle();
    EXPECT_EQ(screen->findChild<ConfirmDialog*>(), nullptr);

    // Escape asks; answering "Annuler" keeps it.
    clickLesson(screen, 1, 0);
    // Escape on the form of an existing lesson asks whether to delete it; the question names the
    // day and the times of the lesson.
    QTest::keyClick(dialog<SlotFormDialog>(screen), Qt::Key_Escape);
    settle();
    auto* confirm = dialog<ConfirmDialog>(screen);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), "Supprimer ce cours");
    EXPECT_EQ(child<QLabel>(confirm, "confirmDialogText")->text(), "Lundi 08h30 — 10h30");
    QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
    settle();
    // The lesson is kept: cls_a still has five lessons.
    EXPECT_EQ(lessonsOf("cls_a").size(), 5u);

    // Escape again (the card opened from the keyboard this time: Tab lands on the first lesson), then
    // "Supprimer".
    screen->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    grid(screen)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid(screen), Qt::Key_Return);
    QTest::keyClick(dialog<SlotFormDialog>(screen), Qt::Key_Escape);
    settle();
    QTest::mouseClick(dialog<ConfirmDialog>(screen)->confirmButton(), Qt::LeftButton);
    settle();
    // Removing the 120-minute lesson leaves four lessons, 240 - 120 = 120 minutes, shown as 2.0 h,
    // and the freed cell shows its "+".
    EXPECT_EQ(lessonsOf("cls_a").size(), 4u);
    EXPECT_EQ(subtitle(screen), "4 créneaux  ·  2.0 h par semaine");
    EXPECT_TRUE(grid(screen)->lessonsAt(1, 0).isEmpty());
    EXPECT_TRUE(plus(screen, 1, 0));
    teacherMode(screen);
    // Awa's week now keeps only her CM2 B Sciences lesson at Monday 08h.
    EXPECT_EQ(titles(screen, 1, 0), QStringList({"Sciences"}));

    // The form of a new lesson dismissed does nothing.
    classMode(screen);
    QTest::mouseClick(child<QPushButton>(screen, "timetableAdd"), Qt::LeftButton);
    // Escape on an add form closes it without asking anything.
    QTest::keyClick(dialog<SlotFormDialog>(screen), Qt::Key_Escape);
    settle();
    EXPECT_EQ(screen->findChild<ModalDialog*>(), nullptr);
}

// The week is one Tab stop: the arrows go from cell to cell (through the lessons stacked in a cell), Home and End
// to the ends, Enter opens what is current; Tab leaves the week and Shift+Tab comes back to the same place.
TEST_F(TimetableScreenTest, TheWeekIsOneTabStopWalkedWithTheArrows) {
    TimetableScreen* screen = open();
    TimetableGrid* week = grid(screen);
    // Tab focus only: the week is reached by Tab but, unlike for the secretary, does accept focus.
    EXPECT_EQ(week->focusPolicy(), Qt::TabFocus);
    screen->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));

    struct Case {
        QList<Qt::Key> keys;
        QString title;  // the form Enter opens
        QString day;
        QString start;  // for a new lesson
        QString label;  // for a lesson
    };
    const QString add = QStringLiteral("Ajouter un cours");
    const QString edit = QStringLiteral("Modifier le cours");
    // Every case starts from Home, at Monday's 08h cell and its lesson. Left and Up stay there,
    // Right goes to Tuesday 08h and Down to Monday 09h. Right then Down twice reaches Tuesday's
    // 10h cell, with Étude first and the 10h45 lesson second. One more Down leaves the cell for
    // 11h, while Up twice goes back through 09h to 08h. End is Saturday 17h, the last cell.
    const std::vector<Case> cases{
        {{}, edit, "Lundi", {}, {}},  // CM2 A's Monday lesson, at 08h30
        {{Qt::Key_Left}, edit, "Lundi", {}, {}},
        {{Qt::Key_Up}, edit, "Lundi", {}, {}},
        {{Qt::Key_Right}, add, "Mardi", "08h", {}},
        {{Qt::Key_Down}, add, "Lundi", "09h", {}},
        {{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down}, edit, "Mardi", {}, "Étude"},
        {{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, edit, "Mardi", {}, ""},  // 10h45, same cell
        {{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, edit, "Mardi", {}, "Étude"},
        {{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, add, "Mardi", "11h", {}},
        {{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}, add, "Mardi", "08h", {}},
        {{Qt::Key_End}, add, "Samedi", "17h", {}},
        {{Qt::Key_End, Qt::Key_Home}, edit, "Lundi", {}, {}},
    };
    for (const Case& c : cases) {
        const QString keys = QString::number(c.keys.size()) + QStringLiteral(" keys, ") + c.title + c.day + c.start;
        // Focus is cleared and then given again by Tab, so each case starts from a fresh focus
        // before Home.
        week->clearFocus();
        week->setFocus(Qt::TabFocusReason);
        QTest::keyClick(week, Qt::Key_Home);
        for (const Qt::Key key : c.keys) QTest::keyClick(week, key);
        QTest::keyClick(week, Qt::Key_Return);
        auto* form = dialog<SlotFormDialog>(screen);
        ASSERT_NE(form, nullptr) << keys.toStdString();
        EXPECT_EQ(form->title(), c.title) << keys.toStdString();
        EXPECT_EQ(child<ChoiceCombo>(form, "slotDay")->currentText(), c.day) << keys.toStdString();
        if (!c.start.isEmpty()) {
            EXPECT_EQ(child<ChoiceCombo>(form, "slotStart")->currentText(), c.start) << keys.toStdString();
        }
        if (c.title == edit) {
            EXPECT_EQ(child<QLineEdit>(form, "slotLabel")->text(), c.label) << keys.toStdString();
        }
        // "Annuler" keeps a lesson (Escape would ask to delete it).
        QTest::mouseClick(child<QPushButton>(form, "slotCancel"), Qt::LeftButton);
        settle();
        // The test waits for the screen's window to be active again so the next case's keys reach
        // the week.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    }

    // One Tab leaves the week from wherever it is; Shift+Tab comes back to the same lesson.
    week->setFocus(Qt::TabFocusReason);
    // Right and then Down puts the current place on Tuesday 09h, an empty cell, so Enter opens an
    // add form at that hour after Tab and Shift+Tab.
    QTest::keyClick(week, Qt::Key_Right);
    QTest::keyClick(week, Qt::Key_Down);
    QTest::keyClick(week, Qt::Key_Tab);
    EXPECT_FALSE(week->hasFocus());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(week->hasFocus());
    QTest::keyClick(week, Qt::Key_Return);
    auto* form = dialog<SlotFormDialog>(screen);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), add);
    EXPECT_EQ(child<ChoiceCombo>(form, "slotDay")->currentText(), "Mardi");
    EXPECT_EQ(child<ChoiceCombo>(form, "slotStart")->currentText(), "09h");
    QTest::keyClick(form, Qt::Key_Escape);
    settle();
}

TEST_F(TimetableScreenTest, CopyIsRefusedFromAnEmptyClassAndReplacesTheWeekOtherwise) {
    TimetableScreen* screen = open();
    // The ASSERTs inside the lambda end only the lambda, not the test.
    const auto copyFrom = [&](const QString& name) {
        QTest::mouseClick(child<QPushButton>(screen, "timetableCopy"), Qt::LeftButton);
        auto* choices = dialog<ChoiceListDialog>(screen);
        ASSERT_NE(choices, nullptr);
        EXPECT_EQ(choices->title(), "Copier l'emploi du temps de…");
        QListWidget* list = choices->list();
        QStringList names;
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        // The current class, CM2 A, is left out of the choices.
        EXPECT_EQ(names, QStringList({"CM2 B", "CM2 C"}));  // every other class
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // The click goes to the centre of the matching item, as a user would pick it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
        settle();
    };

    copyFrom(QStringLiteral("CM2 C"));
    // Copying from a class without lessons leaves cls_a with its five lessons.
    EXPECT_EQ(takeMessageBar(screen),
              "Rien à copier : la classe CM2 C n'a aucun cours. L'emploi du temps reste inchangé.");
    EXPECT_EQ(lessonsOf("cls_a").size(), 5u);

    copyFrom(QStringLiteral("CM2 B"));
    // The copy replaces cls_a's week with cls_b's two lessons, and cls_b keeps its own two.
    EXPECT_EQ(takeMessageBar(screen), "2 créneaux copiés");
    const auto copied = lessonsOf("cls_a");
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].subjectId, std::nullopt);  // subjects are the class's own: given again by hand
    EXPECT_EQ(copied[0].teacherId, "ens_awa");
    EXPECT_EQ(copied[0].startMinutes, 480);
    EXPECT_EQ(copied[1].room, "Labo");
    EXPECT_EQ(lessonsOf("cls_b").size(), 2u);
    EXPECT_EQ(subtitle(screen), "2 créneaux  ·  1.9 h par semaine");
    // The copied 08h lesson has no subject, so Monday's row 0 shows it as a free slot.
    EXPECT_EQ(titles(screen, 1, 0), QStringList({"Créneau libre"}));
}

TEST_F(TimetableScreenTest, PrintsTheWeekShown) {
    // A teacher can print. The file name is printFileName of the class name plus .pdf.
    TimetableScreen* screen = open(UserRole::enseignant);
    EXPECT_EQ(printAndSave(screen), "Emploi du temps — CM2 A");
    test::PdfTools classWeek(printed("EDT_CM2_A.pdf"));
    const QString text = classWeek.text();
    EXPECT_TRUE(text.contains("Classe : CM2 A")) << text.toStdString();
    EXPECT_TRUE(text.contains("4.0 h/semaine"));
    EXPECT_TRUE(text.contains("Mathématiques"));

    teacherMode(screen);
    EXPECT_EQ(printAndSave(screen), "Emploi du temps — Awa Diop");
    // In teacher mode, the file is named after the teacher and lists the class of each lesson.
    const QString teacherText = test::PdfTools(printed("EDT_Awa_Diop.pdf")).text();
    EXPECT_TRUE(teacherText.contains("Enseignant : Awa Diop")) << teacherText.toStdString();
    EXPECT_TRUE(teacherText.contains("Sciences"));
    EXPECT_TRUE(teacherText.contains("CM2 B"));
}

TEST_F(TimetableScreenTest, WithoutAnAcademicYearTheWeekIsEmptyAndNothingOpens) {
    // Without the configuration there is no academic year. The buttons still take clicks, but
    // neither they nor a "+" open any dialog, and printing is disabled.
    m_database.statement(QStringLiteral("DELETE FROM school_config_table"));
    TimetableScreen* screen = open();
    EXPECT_EQ(subtitle(screen), "0 créneaux  ·  0.0 h par semaine");
    EXPECT_FALSE(child<QPushButton>(screen, "timetablePrint")->isEnabled());
    for (const char* name : {"timetableAdd", "timetableCopy"}) {
        QTest::mouseClick(child<QPushButton>(screen, name), Qt::LeftButton);
        settle();
        EXPECT_EQ(screen->findChild<ModalDialog*>(), nullptr) << name;
    }
    clickPlus(screen, 3, 2);
    settle();
    EXPECT_EQ(screen->findChild<ModalDialog*>(), nullptr);
}

TEST_F(TimetableScreenTest, WithoutAClassOnlyTheHintShows) {
    // Without any class, only the hint is shown and the page scaffold stays hidden.
    m_database.statement(QStringLiteral("DELETE FROM classes_table"));
    TimetableScreen* screen = open();
    EXPECT_TRUE(child<QLabel>(screen, "timetableNoClass")->isVisible());
    EXPECT_EQ(child<QLabel>(screen, "timetableNoClass")->text(), "Créez d'abord une classe");
    EXPECT_FALSE(child<QWidget>(screen, "pageScaffold")->isVisible());
}

}  // namespace
}  // namespace tav
