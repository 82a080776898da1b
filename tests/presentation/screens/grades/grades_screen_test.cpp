// The marks screen driven by its object names over a small seeded school: typing marks from the
// keyboard, the averages, the selectors, what a teacher sees, and that nothing typed is lost.
#include "presentation/screens/grades/grades_screen.h"

#include "core/export/sheet_reader.h"
#include "data/repositories/class_repository.h"
#include "data/repositories/student_repository.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/grades/grade_field.h"
#include "presentation/screens/grades/grade_list.h"
#include "presentation/screens/grades/grade_table.h"
#include "presentation/screens/grades/mark_rules.h"
#include "presentation/screens/grades/marks_world.h"
#include "presentation/screens/grades/subjects_manager.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/buttons/export_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace tav::testing {
namespace {

class GradesScreenTest : public MarksWorld {
protected:
    // Every test that uses this starts on term 3, which the seeded school leaves empty, so any
    // stored mark was typed by the test itself.
    GradesScreen* openAs(const QString& username) {
        signIn(username);
        GradesScreen* screen = open<GradesScreen>();
        // Term 3 holds no mark in the seeded school: the tests type their own.
        pick(screen, "termChoice", 3);
        return screen;
    }
    // Picks a combo entry by its value, not its position. The ASSERTs return early from this void
    // helper on failure, and the combo's name is printed when its value is missing.
    static void pick(QWidget* screen, const char* name, const QVariant& value) {
        auto* combo = screen->findChild<ChoiceCombo*>(QString::fromLatin1(name));
        ASSERT_TRUE(combo);
        const int index = combo->indexOfValue(value);
        ASSERT_GE(index, 0) << name;
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which is emitted here as if a user had
        // made the choice.
        emit combo->activated(index);
        settle();
    }
    static GradeField* field(GradesScreen* screen, int row, GradeType type) {
        const QStringList ids = screen->table()->pupilIds();
        // Returns null beyond the last pupil rather than indexing out of range.
        if (row >= ids.size()) return nullptr;
        return screen->table()->list()->field(ids[row], type);
    }
    // What a pupil's row shows, as it stands now.
    static GradeLine line(GradesScreen* screen, int row) {
        const GradeLine* shown = screen->table()->list()->row(screen->table()->pupilIds()[row]);
        return shown ? *shown : GradeLine{};
    }
    // Clicks into a field, types as a teacher does and confirms with Enter.
    static void type(GradeField* field, const QString& text, bool enter = true) {
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // Each character is sent as its own key press, so only Latin-1 characters such as digits,
        // comma and dot can be typed this way.
        for (const QChar c : text) QTest::keyClick(field, c.toLatin1());
        if (enter) QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    // Term 3 is fixed here to match openAs, so it fits only tests that stay on that term.
    std::vector<GradeModel> ofPupil(GradesScreen* screen, int row, GradeType type) {
        const QString pupil = screen->table()->pupilIds()[row];
        std::vector<GradeModel> found;
        for (const GradeModel& g : stored(screen->shownSubject()->id, 3))
            if (g.studentId == pupil && g.type == type) found.push_back(g);
        return found;
    }
};

TEST_F(GradesScreenTest, KeyboardEntryStoresEachMarkOnceAndMovesDown) {
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    GradeTable* table = screen->table();
    ASSERT_TRUE(table->isVisible());
    ASSERT_GE(table->pupilIds().size(), 3);
    EXPECT_EQ(table->findChild<QLabel*>(QStringLiteral("gradeTableNote"))->text(),
              QStringLiteral("La composition compte double dans le calcul de la moyenne."));
    EXPECT_FALSE(table->findChild<QLabel*>(QStringLiteral("gradeTableClassAverage"))->isVisible());

    // A row's fields are made while the row is reached, and go when it is left: each is looked up anew.
    const auto first = [screen] { return field(screen, 0, GradeType::devoir); };
    // The comma is accepted and shown as a dot; the stored score is 12.5 out of 20.
    type(first(), QStringLiteral("12,5"));
    EXPECT_EQ(first()->text(), QStringLiteral("12.5"));
    // Enter took the focus to the same column of the next pupil; leaving the field wrote nothing more.
    EXPECT_TRUE(field(screen, 1, GradeType::devoir)->hasFocus());
    // Exactly one record after Enter and the move down: leaving the field did not save a second
    // copy.
    ASSERT_EQ(ofPupil(screen, 0, GradeType::devoir).size(), 1u);
    EXPECT_DOUBLE_EQ(ofPupil(screen, 0, GradeType::devoir)[0].score, 12.5);
    EXPECT_EQ(ofPupil(screen, 0, GradeType::devoir)[0].outOf, 20);
    EXPECT_TRUE(ofPupil(screen, 0, GradeType::devoir)[0].id.startsWith(QStringLiteral("grd_")));

    // The next pupil's mark is typed straight away, without touching the mouse.
    GradeField* second = field(screen, 1, GradeType::devoir);
    // The field already has focus from the Enter above, so the keys go straight to it.
    for (const QChar c : QStringLiteral("20")) QTest::keyClick(second, c.toLatin1());
    QTest::keyClick(second, Qt::Key_Return);
    settle();
    EXPECT_EQ(field(screen, 1, GradeType::devoir)->text(), QStringLiteral("20"));
    EXPECT_EQ(ofPupil(screen, 1, GradeType::devoir).size(), 1u);

    // Changing a mark updates the same record; a 0 is a mark.
    type(first(), QStringLiteral("0"));
    ASSERT_EQ(ofPupil(screen, 0, GradeType::devoir).size(), 1u);
    EXPECT_DOUBLE_EQ(ofPupil(screen, 0, GradeType::devoir)[0].score, 0);
    // Clearing it deletes it; clearing an empty field writes nothing.
    type(first(), QString());
    EXPECT_TRUE(ofPupil(screen, 0, GradeType::devoir).empty());
    type(field(screen, 2, GradeType::composition), QString());
    EXPECT_TRUE(ofPupil(screen, 2, GradeType::composition).empty());
    // None of the steps above raised a message.
    EXPECT_TRUE(bars.isEmpty()) << bars.join('|').toStdString();
}

TEST_F(GradesScreenTest, AMarkOutOfRangeIsRefusedAndKeepsItsCell) {
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    GradeField* first = field(screen, 0, GradeType::composition);
    // 20.5 is above the limit: a message is shown, the text stays, the focus stays and nothing is
    // saved.
    type(first, QStringLiteral("20.5"));
    EXPECT_EQ(lastBar(), QStringLiteral("La note doit être entre 0 et 20"));
    EXPECT_EQ(first->text(), QStringLiteral("20.5"));
    EXPECT_TRUE(first->hasFocus());  // Enter stays on the refused mark
    EXPECT_TRUE(ofPupil(screen, 0, GradeType::composition).empty());
    // A minus sign and letters cannot be typed at all.
    first->clear();
    // The minus sign and the letter are dropped as typed, leaving "1".
    QTest::keyClicks(first, QStringLiteral("-1a"));
    EXPECT_EQ(first->text(), QStringLiteral("1"));
    // Leaving the refused text does not ask again.
    type(first, QStringLiteral("25"));
    const int before = int(bars.size());
    field(screen, 1, GradeType::composition)->setFocus();
    settle();
    EXPECT_EQ(bars.size(), before);
}

TEST_F(GradesScreenTest, AveragesAppreciationsAndTheClassAverage) {
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    GradeTable* table = screen->table();
    // Composition alone gives 12.00.
    type(field(screen, 0, GradeType::composition), QStringLiteral("12"));
    EXPECT_EQ(line(screen, 0).averageText, QStringLiteral("12.00"));
    EXPECT_EQ(line(screen, 0).appreciation, QStringLiteral("Assez bien"));
    EXPECT_EQ(line(screen, 0).averageColour, theme::primary);

    type(field(screen, 1, GradeType::devoir), QStringLiteral("10"));
    // (10 + 2 × 16) / 3 = 14.00.
    type(field(screen, 1, GradeType::composition), QStringLiteral("16"));
    EXPECT_EQ(line(screen, 1).averageText, QStringLiteral("14.00"));
    EXPECT_EQ(line(screen, 1).appreciation, QStringLiteral("Bien"));

    // A devoir alone gives 9.00, below 10, so it is shown in the error colour.
    type(field(screen, 2, GradeType::devoir), QStringLiteral("9"));
    EXPECT_EQ(line(screen, 2).averageText, QStringLiteral("9.00"));
    EXPECT_EQ(line(screen, 2).averageColour, theme::error);
    EXPECT_EQ(line(screen, 2).appreciation, QStringLiteral("Insuffisant"));

    // Pupils without marks are left out of the class average: (12 + 14 + 9) / 3.
    EXPECT_EQ(line(screen, 3).averageText, QStringLiteral("—"));
    EXPECT_EQ(line(screen, 3).appreciation, QString());
    auto* classAverage = table->findChild<QLabel*>(QStringLiteral("gradeTableClassAverage"));
    EXPECT_TRUE(classAverage->isVisible());
    EXPECT_EQ(classAverage->text(), QStringLiteral("Moyenne de la classe : 11.67 / 20"));

    // At 10 the average is back to the primary colour, with "Passable".
    type(field(screen, 2, GradeType::devoir), QStringLiteral("10"));
    EXPECT_EQ(line(screen, 2).averageColour, theme::primary);
    EXPECT_EQ(line(screen, 2).appreciation, QStringLiteral("Passable"));
}

TEST_F(GradesScreenTest, SelectorsFollowTheClassTermAndSubject) {
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    auto* subjects = screen->findChild<ChoiceCombo*>(QStringLiteral("subjectChoice"));
    ASSERT_GE(subjects->count(), 2);
    // The text shows the subject's coefficient after its name.
    EXPECT_EQ(subjects->itemText(0), QStringLiteral("Français (coef 4)"));
    pick(screen, "subjectChoice", subjects->itemData(1));
    const QString second = screen->shownSubject()->id;
    EXPECT_EQ(screen->table()->subject()->id, second);

    // The term keeps the subject, reloads the marks and is the report cards' term.
    pick(screen, "termChoice", 1);
    EXPECT_EQ(container->read(selectedTermProvider), 1);
    EXPECT_EQ(screen->shownSubject()->id, second);
    EXPECT_EQ(screen->table()->term(), 1);
    EXPECT_FALSE(screen->table()->marks(GradeType::composition).isEmpty());  // the seeded marks of term 1
    // Changing the provider from outside moves the combo and the table to term 2, so the link
    // works both ways.
    container->notifier(selectedTermProvider).setState(2);
    settle();
    EXPECT_EQ(screen->findChild<ChoiceCombo*>(QStringLiteral("termChoice"))->value(), 2);
    EXPECT_EQ(screen->table()->term(), 2);

    // Another class shows its first subject.
    pick(screen, "classChoice", school.classIds[1]);
    EXPECT_EQ(screen->table()->classId(), school.classIds[1]);
    EXPECT_EQ(screen->shownSubject()->id, grades().subjectsOfClass(school.classIds[1]).front().id);
}

TEST_F(GradesScreenTest, TabGoesFromTheTopBarToTheMarksInReadingOrder) {
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    // Tab focus moves only in the active window, so the test window is made active first.
    QApplication::setActiveWindow(window.get());
    screen->findChild<ChoiceCombo*>(QStringLiteral("classChoice"))->setFocus();
    const QList<QWidget*> expected{screen->findChild<QWidget*>(QStringLiteral("termChoice")),
                                   screen->findChild<QWidget*>(QStringLiteral("subjectChoice")),
                                   screen->findChild<QWidget*>(QStringLiteral("exportButton")),
                                   screen->findChild<QWidget*>(QStringLiteral("manageSubjectsButton")),
                                   field(screen, 0, GradeType::devoir),
                                   field(screen, 0, GradeType::composition)};
    // Each Tab must land on the next widget in the expected list; the failure message names the
    // widget expected.
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // The marks are one stop: the other pupils are reached with Up and Down, and Tab leaves the list.
    auto* list = screen->findChild<QWidget*>(QStringLiteral("gradeList"));
    // Tab from the last field of the first pupil leaves the marks list instead of going to the
    // next pupil.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(list->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), field(screen, 0, GradeType::composition));
    // Down keeps the column and moves to the next pupil.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), field(screen, 1, GradeType::composition));
    // Tab out and back: the list comes back at that pupil.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), field(screen, 1, GradeType::composition));
}

TEST_F(GradesScreenTest, ARowMakesItsFieldsWhenTheyAreReachedAndShowsTheStoredMarks) {
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    // Term 1 holds the seeded marks, so the fields have stored values to show.
    pick(screen, "termChoice", 1);  // the seeded marks
    GradeTable* table = screen->table();
    GradeList* list = table->list();
    const QStringList ids = table->pupilIds();
    ASSERT_GE(ids.size(), 4);
    QApplication::setActiveWindow(window.get());
    // The rows are painted: no pupil has fields until they are reached.
    EXPECT_TRUE(list->findChildren<GradeField*>(QStringLiteral("devoirField")).isEmpty());

    // Ctrl+End from a pupil's composition reaches the last pupil's composition, in a row that had no field yet;
    // Shift+Tab its devoir.
    ASSERT_EQ(list->line(ids.back()), nullptr);
    field(screen, 0, GradeType::composition)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_NE(list->line(ids.back()), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), list->openedField(ids.back(), GradeType::composition));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), list->openedField(ids.back(), GradeType::devoir));
    // Up from there: the pupil before, in a row that had no field either.
    ASSERT_EQ(list->line(ids[ids.size() - 2]), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), list->openedField(ids[ids.size() - 2], GradeType::devoir));
    // The rows the keyboard left go back to being painted.
    settle();
    EXPECT_EQ(list->line(ids.back()), nullptr);

    // A click on a painted mark lands in its field.
    ASSERT_EQ(list->line(ids[1]), nullptr);
    // Clicks the middle of where the mark is painted in a row with no field yet.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->markRect(ids[1], GradeType::composition).center());
    EXPECT_EQ(QApplication::focusWidget(), list->openedField(ids[1], GradeType::composition));

    // Every field made shows the stored mark of its pupil.
    for (int i = 0; i < ids.size(); ++i) {
        for (const GradeType type : {GradeType::devoir, GradeType::composition}) {
            const auto stored = table->marks(type).constFind(ids[i]);
            const QString expected =
                MarkRules::format(stored == table->marks(type).cend() ? std::nullopt : std::optional(stored->score));
            EXPECT_EQ(field(screen, i, type)->text(), expected) << i;
        }
    }
    // Makes sure stored marks existed, so the loop did not pass only on empty fields.
    EXPECT_FALSE(table->marks(GradeType::composition).isEmpty());
}

TEST_F(GradesScreenTest, OnlyEnrolledPupilsOfTheClassAreListed) {
    // A pupil who left stays in the year's list but not in the class's marks.
    StudentRepository pupils(*db);
    const auto all = pupils.getAll(school.academicYear, school.classIds[0]);
    ASSERT_GE(all.size(), 2u);
    StudentModel gone = all.front();
    // The pupil is saved as having left before the screen opens, so it is loaded without them.
    gone.status = StudentStatus::parti;
    pupils.save(gone);
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    EXPECT_FALSE(screen->table()->pupilIds().contains(gone.id));
    EXPECT_TRUE(screen->table()->pupilIds().contains(all[1].id));
}

TEST_F(GradesScreenTest, ATeacherSeesOnlyHisSubjectsAndNoSubjectsManager) {
    GradesScreen* screen = openAs(QStringLiteral("enseignant"));
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("manageSubjectsButton"))->isVisible());
    const auto teacher = TeacherRepository(*db).byUserId(user(QStringLiteral("enseignant")).id);
    ASSERT_TRUE(teacher);
    auto* subjects = screen->findChild<ChoiceCombo*>(QStringLiteral("subjectChoice"));
    ASSERT_GT(subjects->count(), 0);
    // Counts the class's subjects whose teacher is this teacher; the combo must hold exactly that
    // many.
    int own = 0;
    for (const SubjectModel& s : grades().subjectsOfClass(*screen->selectedClassId()))
        if (s.teacher == teacher->id) ++own;
    EXPECT_EQ(subjects->count(), own);
    // Each listed subject must belong to this teacher.
    for (int i = 0; i < subjects->count(); ++i) {
        for (const SubjectModel& s : grades().subjectsOfClass(*screen->selectedClassId()))
            if (s.id == subjects->itemData(i).toString()) {
                EXPECT_EQ(s.teacher, teacher->id);
            }
    }
    // A teacher may type the marks of what he sees.
    type(field(screen, 0, GradeType::devoir), QStringLiteral("15"));
    EXPECT_EQ(ofPupil(screen, 0, GradeType::devoir).size(), 1u);
}

TEST_F(GradesScreenTest, AClassWithoutSubjectsShowsItsEmptyState) {
    // Removes every subject of the first class before the screen opens.
    for (const SubjectModel& s : grades().subjectsOfClass(school.classIds[0])) grades().deleteSubject(s.id);
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    auto* empty = screen->findChild<EmptyState*>(QStringLiteral("noSubjects"));
    ASSERT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->title(), QStringLiteral("Aucune matière pour cette classe"));
    ASSERT_TRUE(empty->action());
    EXPECT_EQ(empty->action()->text(), QStringLiteral("Gérer les matières"));
    EXPECT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("manageSubjectsButton"))->isVisible());
    // With no subject, the subject control is hidden and export is disabled.
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("subjectControl"))->isVisible());
    EXPECT_FALSE(screen->findChild<ExportButton*>(QStringLiteral("exportButton"))->isEnabled());

    // The manager opens on "Gérer les matières"; what it adds shows when it closes.
    QTest::mouseClick(empty->action(), Qt::LeftButton);
    settle();
    auto* manager = window->findChild<SubjectsManager*>();
    ASSERT_TRUE(manager);
    SubjectModel added{.id = QStringLiteral("sub_new"),
                       .name = QStringLiteral("Latin"),
                       .code = QStringLiteral("LA"),
                       .classId = school.classIds[0],
                       .coefficient = 2,
                       .createdAt = QDateTime::currentDateTime()};
    // The subject is saved directly through grades() while the manager is open. Closing the
    // manager must reload and select it.
    grades().saveSubject(added);
    QTest::mouseClick(manager->findChild<QPushButton*>(QStringLiteral("subjectsDone")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(screen->table()->isVisible());
    EXPECT_EQ(screen->shownSubject()->id, QStringLiteral("sub_new"));
    EXPECT_TRUE(screen->findChild<ExportButton*>(QStringLiteral("exportButton"))->isEnabled());
}

TEST_F(GradesScreenTest, WithoutAClassTheScreenSaysToCreateOne) {
    // With no class, openAs is not used, since it picks a term.
    db->customStatement(QStringLiteral("DELETE FROM classes_table"));
    signIn(QStringLiteral("directeur"));
    GradesScreen* screen = open<GradesScreen>();
    auto* note = screen->findChild<QLabel*>(QStringLiteral("emptyNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("Créez d'abord une classe"));
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("gradesPage"))->isVisible());
}

TEST_F(GradesScreenTest, ATeacherHasNoWayToTheSubjectsManager) {
    // Every class of the year loses its subjects, so whichever class the teacher sees is empty.
    for (const ClassModel& c : ClassRepository(*db).getAll(school.academicYear))
        for (const SubjectModel& s : grades().subjectsOfClass(c.id)) grades().deleteSubject(s.id);
    GradesScreen* screen = openAs(QStringLiteral("enseignant"));
    auto* empty = screen->findChild<EmptyState*>(QStringLiteral("noSubjects"));
    ASSERT_TRUE(empty->isVisible());
    EXPECT_FALSE(empty->action());
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("manageSubjectsButton"))->isVisible());
}

TEST_F(GradesScreenTest, TypingIsNeverRebuiltByARefresh) {
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    // A confirmed mark on pupil 0 checks that the refresh does not wipe marks already saved.
    type(field(screen, 0, GradeType::devoir), QStringLiteral("11"));
    GradeField* typing = field(screen, 1, GradeType::devoir);
    QTest::mouseClick(typing, Qt::LeftButton);
    QTest::keyClick(typing, '1');
    QTest::keyClick(typing, '4');
    // Leaves "14" unconfirmed, with the cursor between 1 and 4, at position 1.
    QTest::keyClick(typing, Qt::Key_Left);
    ASSERT_TRUE(typing->hasFocus());
    // The pupils are read again (a pupil saved elsewhere) and other marks refresh.
    container->invalidate(studentListProvider);
    settle();
    // The same field object remains, with its focus, text and cursor kept.
    EXPECT_EQ(field(screen, 1, GradeType::devoir), typing);
    EXPECT_TRUE(typing->hasFocus());
    EXPECT_EQ(typing->text(), QStringLiteral("14"));
    EXPECT_EQ(typing->cursorPosition(), 1);
    EXPECT_EQ(field(screen, 0, GradeType::devoir)->text(), QStringLiteral("11"));
    // Typing at the kept cursor gives "154".
    QTest::keyClick(typing, '5');
    EXPECT_EQ(typing->text(), QStringLiteral("154"));  // nothing lost: 1, 5, 4
}

TEST_F(GradesScreenTest, AMarkTypedAndNotConfirmedIsWrittenWhenTheScreenGoes) {
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    const QString subject = screen->shownSubject()->id;
    const QString pupil = screen->table()->pupilIds()[0];
    // 13 is left unconfirmed on pupil 0; clicking into the next field then leaves it.
    type(field(screen, 0, GradeType::devoir), QStringLiteral("13"), false);
    // 30 is out of range, and it is refused when the focus leaves.
    type(field(screen, 1, GradeType::devoir), QStringLiteral("30"), false);  // focus leaves: refused, said
    GradeField* last = field(screen, 2, GradeType::devoir);
    QTest::mouseClick(last, Qt::LeftButton);
    // 8 is typed but never confirmed or left before the screen goes.
    QTest::keyClicks(last, QStringLiteral("8"));
    // Clears the messages so only those raised while closing the screen are checked.
    bars.clear();
    // The shell hides the screen, then deletes it.
    screen->hide();
    delete screen;
    settle();
    int written = 0;
    for (const GradeModel& g : stored(subject, 3)) {
        if (g.studentId == pupil) {
            EXPECT_DOUBLE_EQ(g.score, 13);
        }
        ++written;
    }
    // 13 and 8 are saved; the refused 30 is not.
    EXPECT_EQ(written, 2);  // 13 and 8; the 30 could not be
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_TRUE(bars.join('|').contains(QStringLiteral("Note non enregistrée"))) << bars.join('|').toStdString();
    // Closing also reports the refused mark again.
    EXPECT_TRUE(bars.join('|').contains(QStringLiteral("La note doit être entre 0 et 20")));
}

TEST_F(GradesScreenTest, AWriteThatFailsSaysSoAndKeepsWhatWasTyped) {
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    db->customStatement(QStringLiteral(
        "CREATE TRIGGER refuse_marks BEFORE INSERT ON grades_table BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"));
    GradeField* first = field(screen, 0, GradeType::devoir);
    type(first, QStringLiteral("14"));
    // The failure is shown, and the typed text and focus are kept, with no mark and no average
    // shown.
    EXPECT_TRUE(lastBar().startsWith(QStringLiteral("Erreur : "))) << lastBar().toStdString();
    EXPECT_EQ(first->text(), QStringLiteral("14"));
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(screen->table()->marks(GradeType::devoir).isEmpty());
    EXPECT_EQ(line(screen, 0).averageText, QStringLiteral("—"));
    db->customStatement(QStringLiteral("DROP TRIGGER refuse_marks;"));
    // Once the trigger is dropped, Enter on the same kept text saves the mark.
    QTest::keyClick(first, Qt::Key_Return);
    settle();
    EXPECT_EQ(ofPupil(screen, 0, GradeType::devoir).size(), 1u);
}

TEST_F(GradesScreenTest, TheExportHoldsTheClassSubjectAverages) {
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    type(field(screen, 0, GradeType::devoir), QStringLiteral("10"));
    type(field(screen, 0, GradeType::composition), QStringLiteral("16"));
    auto* button = screen->findChild<ExportButton*>(QStringLiteral("exportButton"));
    EXPECT_EQ(button->text(), QStringLiteral("Exporter les notes"));
    EXPECT_EQ(button->stem(), QStringLiteral("Notes"));
    // The export is built asynchronously; waitForFinished blocks until its bytes are ready.
    QFuture<QByteArray> bytes = screen->buildExport();
    bytes.waitForFinished();
    const test::Workbook book(bytes.result());
    EXPECT_EQ(book.cells.value(QStringLiteral("A1")).value, QStringLiteral("Matricule"));
    // The header shows the subject with its coefficient in parentheses.
    EXPECT_EQ(book.cells.value(QStringLiteral("C1")).value, QStringLiteral("Français (4)"));
    // The first pupil's row holds (10 + 2 × 16) / 3 = 14 in Français.
    EXPECT_EQ(book.cells.value(QStringLiteral("C2")).value.toDouble(), 14);
    // One row per pupil plus the header row.
    EXPECT_EQ(book.lastRow, int(screen->table()->pupilIds().size()) + 1);
}

TEST_F(GradesScreenTest, AFocusedFieldFarDownIsScrolledIntoView) {
    GradesScreen* screen = openAs(QStringLiteral("directeur"));
    // The short window makes the list taller than the visible area, so the lower fields need
    // scrolling.
    window->resize(1126, 420);
    settle();
    const QStringList ids = screen->table()->pupilIds();
    QTest::mouseClick(field(screen, 0, GradeType::devoir), Qt::LeftButton);
    // Down moves focus one pupil at a time from the first to the last.
    for (int i = 0; i + 1 < ids.size(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    settle();
    GradeField* last = field(screen, int(ids.size()) - 1, GradeType::devoir);
    ASSERT_TRUE(last->hasFocus());
    auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("pageBody"));
    // The field's rectangle, mapped into viewport coordinates, must fit wholly inside the
    // viewport.
    const QRect inView(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inView)) << inView.y() << " " << scroll->viewport()->height();
    // Going back up brings the first field into view again, with room above it.
    for (int i = 0; i + 1 < ids.size(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    settle();
    GradeField* first = field(screen, 0, GradeType::devoir);
    ASSERT_TRUE(first->hasFocus());
    const QRect top(first->mapTo(scroll->viewport(), QPoint(0, 0)), first->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(top)) << top.y();
}

}  // namespace
}  // namespace tav::testing
