/*
 * Exercises the classes screen against a seeded school held by ScreenSchool. Each test signs a
 * user in, shows a ClassesScreen built on the school's container, then reads cards, the class form
 * dialog or confirmation dialogs through their object names. Data changed straight in the
 * repositories or by SQL reaches the screen only after the matching provider is invalidated and
 * settle() runs pending events. Expected values are rebuilt from the repositories rather than
 * written out, so the checks follow whatever the seed holds.
 */
#include "presentation/screens/classes/classes_screen.h"

#include "core/extensions/number_formatting.h"
#include "data/repositories/class_repository.h"
#include "data/repositories/grade_repository.h"
#include "data/repositories/student_repository.h"
#include "data/repositories/teacher_repository.h"
#include "data/repositories/timetable_repository.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/screens/classes/class_card.h"
#include "presentation/screens/classes/class_form_dialog.h"
#include "presentation/support/screen_school.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/buttons/menu_button.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/layout/card_grid.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::messageBarText;
using testing::ScreenSchool;
using testing::settle;

class ClassesScreenTest : public ::testing::Test {
protected:
    // Signs in before building the screen, so the screen is made with that user's rights; the
    // default user is the one given the create and card actions.
    ClassesScreen* open(const QString& username = QStringLiteral("directeur")) {
        school.signIn(username);
        return school.show(new ClassesScreen(*school.container));
    }
    // Null when the grid has no card for the id or the card is not a ClassCard; tests use that
    // null to check a removal.
    ClassCard* card(ClassesScreen* screen, const QString& classId) {
        return qobject_cast<ClassCard*>(screen->grid()->card(classId));
    }
    // Dereferences the optional result, so it must only be called for an id that is still stored.
    ClassModel stored(const QString& classId) { return *ClassRepository(school.db()).getById(classId); }
    template <class T>
    T* child(QWidget* parent, const char* name) {
        return parent->findChild<T*>(QString::fromLatin1(name));
    }
    // Sets the index and also emits activated, because Qt emits activated only on a user pick and
    // the form reacts to that signal; the ASSERT prints the value when the combo does not offer
    // it.
    void choose(ChoiceCombo* combo, const QVariant& value) {
        const int index = combo->indexOfValue(value);
        ASSERT_GE(index, 0) << value.toString().toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        settle();
    }
    // Returns null when clicking the button opened no form, as happens without an academic year.
    ClassFormDialog* openNewForm(ClassesScreen* screen) {
        QTest::mouseClick(child<QPushButton>(screen, "newClassButton"), Qt::LeftButton);
        settle();
        return ScreenSchool::shownDialog<ClassFormDialog>();
    }
    // Saves each pupil of the class in the seeded year with the new status, then invalidates the
    // pupil list so the screen rereads it before the next check.
    void setPupilsStatus(const QString& classId, StudentStatus status) {
        StudentRepository pupils(school.db());
        for (StudentModel pupil : pupils.getAll(school.seeded.academicYear, classId)) {
            pupil.status = status;
            pupils.save(pupil);
        }
        school.container->invalidate(studentListProvider);
        settle();
    }

    ScreenSchool school;
};

// For every class of the year the card text is rebuilt from the stored class, its main teacher and
// its live headcount; the seed must give each class a main teacher found among the staff.
TEST_F(ClassesScreenTest, ACardPerClassWithItsLevelTeacherHeadcountAndFee) {
    ClassesScreen* screen = open();
    auto* page = child<QLabel>(screen, "pageSubtitle");
    EXPECT_EQ(page->text(), QStringLiteral("Année scolaire ") + school.seeded.academicYear);
    const auto classes = ClassRepository(school.db()).getAll(school.seeded.academicYear);
    ASSERT_EQ(screen->grid()->count(), int(classes.size()));
    const auto staff = TeacherRepository(school.db()).getAll();
    for (const ClassModel& c : classes) {
        ClassCard* shown = card(screen, c.id);
        ASSERT_TRUE(shown) << c.name.toStdString();
        EXPECT_EQ(shown->title(), c.name);
        EXPECT_EQ(shown->text(ClassCard::Text::Level),
                  SchoolCycleX::displayName(c.cycle) + QStringLiteral("  •  ") + c.level);
        const auto teacher =
            std::find_if(staff.begin(), staff.end(), [&](const auto& t) { return t.id == c.mainTeacher; });
        ASSERT_NE(teacher, staff.end());
        EXPECT_EQ(shown->text(ClassCard::Text::Teacher), QStringLiteral("Titulaire : ") + teacher->displayName());
        const qint64 count = ClassRepository(school.db()).countStudents(c.id);
        EXPECT_EQ(shown->text(ClassCard::Text::Headcount),
                  QStringLiteral("%1 / %2 élèves").arg(count).arg(c.maxStudents));
        EXPECT_EQ(shown->text(ClassCard::Text::Fee),
                  NumberFormatting::toFormattedString(c.monthlyFee) + QStringLiteral(" FCFA/mois"));
        // The bar ratio is the plain headcount divided by the capacity.
        EXPECT_DOUBLE_EQ(shown->barRatio(), double(count) / c.maxStudents);
    }
}

// Checks the two static helpers on fixed numbers, then the same rules on a live card.
TEST_F(ClassesScreenTest, HeadcountBarFillsToTheCapacityAndTurnsRedWhenFull) {
    struct Case {
        qint64 count;
        qint64 capacity;
        double ratio;
        QColor colour;
    };
    // The ratio is not capped at 1, so 45 pupils for 40 places gives 1.125; red starts at exactly
    // 1.0, and a zero capacity gives 0.0 instead of dividing by zero.
    const Case cases[] = {
        {0, 40, 0.0, theme::primary},  {20, 40, 0.5, theme::primary}, {40, 40, 1.0, theme::error},
        {45, 40, 1.125, theme::error}, {12, 0, 0.0, theme::primary},  // no capacity: an empty blue bar
    };
    for (const Case& c : cases) {
        const double ratio = ClassCard::fillRatio(c.count, c.capacity);
        EXPECT_DOUBLE_EQ(ratio, c.ratio) << c.count << "/" << c.capacity;
        EXPECT_EQ(ClassCard::fillColour(ratio), c.colour) << c.count << "/" << c.capacity;
    }

    // On screen: capacity equal to the headcount, then no capacity.
    ClassesScreen* screen = open();
    const QString id = school.seeded.classIds.first();
    ClassModel full = stored(id);
    // Setting the capacity to the current headcount makes the ratio exactly 1.0, the first value
    // drawn red.
    full.maxStudents = ClassRepository(school.db()).countStudents(id);
    ClassRepository(school.db()).save(full);
    // The screen sees the saved capacity through the invalidated list provider.
    school.container->invalidate(classListProvider);
    settle();
    ClassCard* shown = card(screen, id);
    EXPECT_DOUBLE_EQ(shown->barRatio(), 1.0);
    EXPECT_EQ(shown->barColour(), theme::error);
    full.maxStudents = 0;
    ClassRepository(school.db()).save(full);
    school.container->invalidate(classListProvider);
    settle();
    EXPECT_EQ(card(screen, id), shown);  // the same card, updated in place
    // With a capacity of 0 the headcount text still shows "/ 0", while the bar falls back to an
    // empty primary-coloured bar.
    EXPECT_EQ(shown->text(ClassCard::Text::Headcount),
              QStringLiteral("%1 / 0 élèves").arg(ClassRepository(school.db()).countStudents(id)));
    EXPECT_DOUBLE_EQ(shown->barRatio(), 0.0);
    EXPECT_EQ(shown->barColour(), theme::primary);
}

// The new form opens with set defaults and focus on the cycle choice; a blank name is refused in
// place, then a padded name saves with trimmed or defaulted values.
TEST_F(ClassesScreenTest, NewClassStartsWithDefaultsRefusesABlankNameAndSavesTrimmed) {
    ClassesScreen* screen = open();
    ClassFormDialog* form = openNewForm(screen);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), QStringLiteral("Nouvelle classe"));
    EXPECT_EQ(child<ChoiceCombo>(form, "cycleChoice")->currentText(), QStringLiteral("Primaire"));
    EXPECT_EQ(child<ChoiceCombo>(form, "levelChoice")->currentText(), QStringLiteral("CI"));
    auto* name = child<InputField>(form, "classNameField");
    EXPECT_EQ(name->lineEdit()->placeholderText(), QStringLiteral("Ex : CI A"));
    EXPECT_EQ(child<InputField>(form, "capacityField")->text(), QStringLiteral("40"));
    EXPECT_EQ(child<InputField>(form, "registrationFeeField")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<InputField>(form, "monthlyFeeField")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QPushButton>(form, "saveButton")->text(), QStringLiteral("Créer"));
    // Focus starts on the first control of the form.
    EXPECT_EQ(QApplication::focusWidget(), child<ChoiceCombo>(form, "cycleChoice"));

    // Changing the cycle takes the new cycle's first level, and the name's hint follows.
    choose(child<ChoiceCombo>(form, "cycleChoice"), SchoolCycleX::value(SchoolCycle::college));
    EXPECT_EQ(child<ChoiceCombo>(form, "levelChoice")->currentText(), QStringLiteral("6e"));
    choose(child<ChoiceCombo>(form, "levelChoice"), QStringLiteral("4e"));
    EXPECT_EQ(name->lineEdit()->placeholderText(), QStringLiteral("Ex : 4e A"));

    // A name of only spaces counts as empty: the same dialog stays shown with "Requis" under the
    // name.
    name->setText(QStringLiteral("   "));
    auto* save = child<QPushButton>(form, "saveButton");
    const QPoint saveAt = save->mapToGlobal(QPoint(0, 0));
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    EXPECT_EQ(ScreenSchool::shownDialog<ClassFormDialog>(), form);
    EXPECT_EQ(name->error(), QStringLiteral("Requis"));
    // The message takes room kept for it: the buttons stay where the pointer is.
    EXPECT_EQ(save->mapToGlobal(QPoint(0, 0)), saveAt);

    // Second attempt: padded name, blank room, empty capacity and empty monthly fee, saved with
    // Return from the last field instead of the button.
    name->setText(QStringLiteral("  4e Étoile  "));
    child<InputField>(form, "roomField")->setText(QStringLiteral("   "));
    child<InputField>(form, "capacityField")->setText(QString());
    child<InputField>(form, "registrationFeeField")->setText(QStringLiteral("30000"));
    child<InputField>(form, "monthlyFeeField")->setText(QString());
    QTest::keyClick(child<InputField>(form, "monthlyFeeField")->lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(ScreenSchool::shownDialog<ClassFormDialog>());

    // The new class is found by its trimmed name; the empty capacity was stored as 40, the empty
    // monthly fee as 0, and the blank room and untouched teacher as no value.
    const auto classes = ClassRepository(school.db()).getAll(school.seeded.academicYear);
    const auto made = std::find_if(classes.begin(), classes.end(),
                                   [](const ClassModel& c) { return c.name == QStringLiteral("4e Étoile"); });
    ASSERT_NE(made, classes.end());
    EXPECT_TRUE(made->id.startsWith(QStringLiteral("cls_")));
    EXPECT_EQ(made->cycle, SchoolCycle::college);
    EXPECT_EQ(made->level, QStringLiteral("4e"));
    EXPECT_EQ(made->maxStudents, 40);
    EXPECT_EQ(made->registrationFee, 30000);
    EXPECT_EQ(made->monthlyFee, 0);
    EXPECT_FALSE(made->room);
    EXPECT_FALSE(made->mainTeacher);
    EXPECT_TRUE(made->isActive);
    EXPECT_EQ(made->academicYear, school.seeded.academicYear);
    // The grid picks up the created class without any manual invalidation in the test.
    EXPECT_TRUE(card(screen, made->id)) << "the grid shows the new class";
}

// Editing an existing class keeps a main teacher that the form no longer offers and saves under
// the year handed to the form.
TEST_F(ClassesScreenTest, EditingKeepsTheClassAndATeacherTheListNoLongerOffers) {
    open();
    const QString id = school.seeded.classIds.first();
    const ClassModel before = stored(id);
    ASSERT_TRUE(before.mainTeacher);
    // The main teacher is now an administrator: the card still names him, the form does not offer him.
    TeacherRepository staff(school.db());
    TeacherModel teacher = *staff.getById(*before.mainTeacher);
    teacher.role = StaffRole::administratif;
    staff.save(teacher);
    school.container->invalidate(teacherListProvider);
    settle();

    // Built directly with the stored class and a year string other than the seeded one, so the
    // save can be checked against the year passed in.
    ClassFormDialog form(*school.container, before, QStringLiteral("2027-2028"), &school.window);
    form.show();
    settle();
    EXPECT_EQ(form.title(), QStringLiteral("Modifier la classe"));
    EXPECT_EQ(child<QPushButton>(&form, "saveButton")->text(), QStringLiteral("Enregistrer"));
    auto* choice = child<ChoiceCombo>(&form, "teacherChoice");
    // Index -1 because the stored teacher is missing from the offered list; the combo shows its
    // placeholder instead of selecting someone else.
    EXPECT_EQ(choice->currentIndex(), -1) << "the hint \"Non désigné\" shows";
    EXPECT_EQ(choice->placeholderText(), QStringLiteral("Non désigné"));
    EXPECT_EQ(choice->itemText(0), QStringLiteral("Non désigné"));
    EXPECT_EQ(choice->itemText(1).contains(QStringLiteral(" — Lettres modernes")), true);

    child<InputField>(&form, "monthlyFeeField")->setText(QStringLiteral("17500"));
    QTest::mouseClick(child<QPushButton>(&form, "saveButton"), Qt::LeftButton);
    settle();
    // A successful save leaves true as the dialog result.
    ASSERT_TRUE(form.dialogResult().hasValue());
    EXPECT_EQ(form.dialogResult().valueAs<bool>(), true);
    const ClassModel after = stored(id);
    EXPECT_EQ(after.mainTeacher, before.mainTeacher) << "untouched, the stored teacher stays";
    EXPECT_EQ(after.monthlyFee, 17500);
    EXPECT_EQ(after.academicYear, QStringLiteral("2027-2028")) << "saved under the year given";
    // Creation time and name come through the edit unchanged.
    EXPECT_EQ(after.createdAt, before.createdAt);
    EXPECT_EQ(after.name, before.name);
}

// Turning every teacher's role into 'technique' by SQL before the screen opens leaves the form
// with no teacher to offer: only the 'Non désigné' entry remains and the note points to the staff
// screen.
TEST_F(ClassesScreenTest, WithoutTeachersTheFormSaysWhereToAddThem) {
    school.db().customStatement(QStringLiteral("UPDATE teachers_table SET role = 'technique';"));
    open();
    ClassFormDialog form(*school.container, std::nullopt, school.seeded.academicYear, &school.window);
    form.show();
    settle();
    auto* control = child<LabeledControl>(&form, "teacherControl");
    auto* note = control->findChild<QLabel*>(QStringLiteral("labeledControlNote"));
    EXPECT_EQ(note->text(), QStringLiteral("Aucun enseignant enregistré. Ajoutez-les depuis Personnel."));
    EXPECT_EQ(child<ChoiceCombo>(&form, "teacherChoice")->count(), 1);
    form.cancel();
}

// A trigger aborts every insert into classes_table with the message 'disque plein', so the save
// fails inside the database; the form must stay open with an 'Erreur : ' message, the typed name
// and both buttons usable.
TEST_F(ClassesScreenTest, AFailedSaveKeepsTheFormAndItsInputs) {
    ClassesScreen* screen = open();
    school.db().customStatement(QStringLiteral(
        "CREATE TRIGGER full_disk BEFORE INSERT ON classes_table BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"));
    ClassFormDialog* form = openNewForm(screen);
    ASSERT_TRUE(form);
    child<InputField>(form, "classNameField")->setText(QStringLiteral("CP Z"));
    QTest::mouseClick(child<QPushButton>(form, "saveButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(ScreenSchool::shownDialog<ClassFormDialog>(), form);
    EXPECT_TRUE(messageBarText(form).startsWith(QStringLiteral("Erreur : "))) << messageBarText(form).toStdString();
    EXPECT_TRUE(messageBarText(form).contains(QStringLiteral("disque plein")));
    EXPECT_EQ(child<InputField>(form, "classNameField")->text(), QStringLiteral("CP Z"));
    EXPECT_TRUE(child<QPushButton>(form, "saveButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form, "cancelButton")->isEnabled());
    QTest::mouseClick(child<QPushButton>(form, "cancelButton"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(ScreenSchool::shownDialog<ClassFormDialog>());
}

// Deleting a class with enrolled pupils is refused with a message only; a class whose pupils have
// all left is deleted after confirmation, with its timetable slots but not its subjects.
TEST_F(ClassesScreenTest, DeletionIsRefusedWhilePupilsAreEnrolledAndTakesTheSlotsAlong) {
    ClassesScreen* screen = open();
    const QString busy = school.seeded.classIds.first();
    const QString leaving = school.seeded.classIds.last();
    const qint64 enrolled = ClassRepository(school.db()).countStudents(busy);
    ASSERT_GT(enrolled, 0);

    // The delete action is reached through the card's menu by object name; for the busy class no
    // ConfirmDialog appears and the class stays stored.
    card(screen, busy)->menu()->findChild<QAction*>(QStringLiteral("deleteClass"))->trigger();
    settle();
    EXPECT_EQ(messageBarText(screen),
              QStringLiteral("Impossible : %1 élève(s) sont inscrits dans %2.").arg(enrolled).arg(stored(busy).name));
    EXPECT_FALSE(ScreenSchool::shownDialog<ConfirmDialog>());
    EXPECT_TRUE(ClassRepository(school.db()).getById(busy));

    // Every pupil of the other class has left: it can go, with its week of lessons but not its subjects.
    setPupilsStatus(leaving, StudentStatus::parti);
    // The class must have lessons for the later empty-timetable check to prove anything.
    TimetableRepository lessons(school.db());
    ASSERT_FALSE(lessons.ofClass(school.seeded.academicYear, leaving).empty());
    // Subject count taken now, to show after deletion that subjects were left in place.
    const auto subjects = GradeRepository(school.db()).subjectsOfClass(leaving).size();
    const QString name = stored(leaving).name;

    // Dismissed, nothing goes.
    card(screen, leaving)->menu()->findChild<QAction*>(QStringLiteral("deleteClass"))->trigger();
    settle();
    ConfirmDialog* confirm = ScreenSchool::shownDialog<ConfirmDialog>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->title(), QStringLiteral("Supprimer la classe"));
    EXPECT_EQ(confirm->findChild<QLabel*>(QStringLiteral("confirmDialogText"))->text(),
              QStringLiteral("Supprimer définitivement ") + name + QStringLiteral(" ?"));
    EXPECT_EQ(confirm->confirmButton()->text(), QStringLiteral("Supprimer"));
    // Escape dismisses the confirmation, and the class is still stored.
    QTest::keyClick(confirm, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(ClassRepository(school.db()).getById(leaving));

    card(screen, leaving)->menu()->findChild<QAction*>(QStringLiteral("deleteClass"))->trigger();
    settle();
    confirm = ScreenSchool::shownDialog<ConfirmDialog>();
    ASSERT_TRUE(confirm);
    // Only the confirm button deletes.
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(ClassRepository(school.db()).getById(leaving));
    EXPECT_TRUE(lessons.ofClass(school.seeded.academicYear, leaving).empty());
    EXPECT_EQ(GradeRepository(school.db()).subjectsOfClass(leaving).size(), subjects);
    for (const StudentModel& pupil : StudentRepository(school.db()).getAll(school.seeded.academicYear, leaving))
        EXPECT_EQ(pupil.classId, leaving) << "pupils keep the class they had";
    // The card leaves the grid once the class is gone.
    EXPECT_FALSE(card(screen, leaving));
    // The keyed timetable provider for the removed id reads as an empty list, treating an unset
    // value as empty.
    EXPECT_EQ(school.container->read(classTimetableProvider(leaving)).valueOr({}).size(), 0u);
}

// The 'enseignant' user sees one card per seeded class but no create button, no card menu and no
// action row.
TEST_F(ClassesScreenTest, ATeacherSeesEveryClassButNoAction) {
    ClassesScreen* screen = open(QStringLiteral("enseignant"));
    EXPECT_EQ(screen->grid()->count(), school.seeded.classIds.size());
    EXPECT_FALSE(child<QPushButton>(screen, "newClassButton"));
    for (const QString& id : school.seeded.classIds) {
        EXPECT_FALSE(card(screen, id)->menu());
        EXPECT_FALSE(child<QWidget>(card(screen, id), "classActions"));
    }

    // Emptying the class table by SQL and invalidating the list switches the body pane to its
    // Empty state, which offers this user no action.
    school.db().customStatement(QStringLiteral("DELETE FROM classes_table;"));
    school.container->invalidate(classListProvider);
    settle();
    auto* body = child<StatePane>(screen, "classesBody");
    EXPECT_EQ(body->state(), StatePane::State::Empty);
    auto* empty = child<EmptyState>(screen, "classesEmpty");
    EXPECT_EQ(empty->title(), QStringLiteral("Aucune classe pour cette année"));
    EXPECT_EQ(empty->text(), QStringLiteral("Créez vos classes avant d'inscrire les élèves."));
    EXPECT_FALSE(empty->action());

    // The director gets the first class's button.
    school.signIn(QStringLiteral("directeur"));
    // Signing in again on the same screen adds the empty state's action and the create button
    // without reopening it.
    ASSERT_TRUE(empty->action());
    EXPECT_EQ(empty->action()->text(), QStringLiteral("Créer la première classe"));
    EXPECT_TRUE(child<QPushButton>(screen, "newClassButton"));
}

// With the current year overridden to no value, the subtitle ends right after its prefix, and
// neither the create button nor a card's edit action opens the form.
TEST_F(ClassesScreenTest, WithoutAcademicYearTheFormDoesNotOpen) {
    school.container->overrideWithValue(currentAcademicYearProvider, std::optional<QString>());
    ClassesScreen* screen = open();
    EXPECT_EQ(child<QLabel>(screen, "pageSubtitle")->text(), QStringLiteral("Année scolaire "));
    EXPECT_FALSE(openNewForm(screen));
    card(screen, school.seeded.classIds.first())->menu()->findChild<QAction*>(QStringLiteral("editClass"))->trigger();
    settle();
    EXPECT_FALSE(ScreenSchool::shownDialog<ClassFormDialog>());
}

}  // namespace
}  // namespace tav
