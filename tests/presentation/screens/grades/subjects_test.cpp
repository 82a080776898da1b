// The subjects manager and the subject form over a small seeded school.
#include "presentation/screens/grades/subject_form_dialog.h"
#include "presentation/screens/grades/subjects_manager.h"

#include "data/repositories/identifiers.h"
#include "data/repositories/school_config_repository.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/screens/grades/marks_world.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/labels/elided_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tav::testing {
namespace {

// Works as the director on the first seeded class. Every dialog's result is collected in results,
// so a test can tell a save, which closes the form with a result, from a form that stayed open.
class SubjectsTest : public MarksWorld {
protected:
    void SetUp() override {
        MarksWorld::SetUp();
        signIn(QStringLiteral("directeur"));
        window->show();
        // The window must be exposed before dialogs open on it, otherwise the focus and visibility
        // checks below would not hold.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        classId = school.classIds[0];
    }

    SubjectFormDialog* form(const std::optional<SubjectModel>& subject = std::nullopt) {
        // With no subject the form opens to create one; with a subject it opens to edit that
        // subject.
        auto* dialog = new SubjectFormDialog(*container, classId, subject, window->centralWidget());
        dialog->openFor(window.get(), [this](const DialogResult& result) { results << result; });
        settle();
        return dialog;
    }
    // Clears the field with select-all and delete, then types key by key so the edit receives real
    // key events rather than a set text.
    static void fill(SubjectFormDialog* dialog, const char* name, const QString& text) {
        auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(edit) << name;
        edit->selectAll();
        edit->del();
        typeKeys(edit, text);
    }
    static void submit(SubjectFormDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("subjectSubmit")), Qt::LeftButton);
        settle();
    }
    // Looks a subject up by name in the stored class, so a test reads what was written rather than
    // what the form shows.
    std::optional<SubjectModel> named(const QString& name) {
        for (const SubjectModel& s : grades().subjectsOfClass(classId))
            if (s.name == name) return s;
        return std::nullopt;
    }
    // Deletes every stored subject of the class through the repository, bypassing the manager.
    void emptyTheClass() {
        for (const SubjectModel& s : grades().subjectsOfClass(classId)) grades().deleteSubject(s.id);
    }

    QString classId;
    QList<DialogResult> results;
};

TEST_F(SubjectsTest, ANewSubjectTakesItsDefaults) {
    SubjectFormDialog* dialog = form();
    // A new subject's form starts with focus on the name, a coefficient of 1 and no teacher.
    EXPECT_EQ(dialog->title(), QStringLiteral("Nouvelle matière"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("subjectSubmit"))->text(), QStringLiteral("Ajouter"));
    EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("subjectNameEdit"))->hasFocus());
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("subjectCoefficientEdit"))->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->findChild<ChoiceCombo*>(QStringLiteral("subjectTeacher"))->currentText(),
              QStringLiteral("Non attribué"));

    // A blank name is refused; nothing is written and the form stays.
    fill(dialog, "subjectNameEdit", QStringLiteral("   "));
    submit(dialog);
    EXPECT_EQ(lastBar(), QStringLiteral("Le nom de la matière est requis"));
    EXPECT_TRUE(results.isEmpty());

    fill(dialog, "subjectNameEdit", QStringLiteral("Philosophie"));
    // The emptied coefficient is saved as 1, and the code left blank falls back to PH, the first
    // two letters of the name.
    fill(dialog, "subjectCoefficientEdit", QString());
    submit(dialog);
    ASSERT_EQ(results.size(), 1);
    // A successful save closes the form with true as its value.
    EXPECT_EQ(results[0].valueAs<bool>(), true);
    const auto saved = named(QStringLiteral("Philosophie"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->code, QStringLiteral("PH"));
    EXPECT_EQ(saved->coefficient, 1);
    EXPECT_EQ(saved->position, 0);
    EXPECT_EQ(saved->teacher, std::nullopt);
    EXPECT_TRUE(saved->id.startsWith(QStringLiteral("sub_")));
}

TEST_F(SubjectsTest, CodesAreUpperCasedAndAZeroCoefficientStays) {
    SubjectFormDialog* dialog = form();
    fill(dialog, "subjectNameEdit", QStringLiteral("Mathématiques appliquées"));
    // The trailing space in "math " is trimmed and the code upper-cased to MATH, and the
    // coefficient of 0 is stored as 0 rather than replaced by the default 1.
    fill(dialog, "subjectCodeEdit", QStringLiteral("math "));
    fill(dialog, "subjectCoefficientEdit", QStringLiteral("0"));
    auto* teacher = dialog->findChild<ChoiceCombo*>(QStringLiteral("subjectTeacher"));
    ASSERT_GE(teacher->count(), 2);
    teacher->setCurrentIndex(1);
    // Setting the index alone does not emit activated, so the signal is emitted by hand, as a
    // user's pick would emit it.
    emit teacher->activated(1);
    const QString chosen = teacher->itemData(1).toString();
    // Pressing Return in the name field submits the form, so no click on the submit button is
    // needed.
    QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("subjectNameEdit")), Qt::Key_Return);
    settle();
    const auto saved = named(QStringLiteral("Mathématiques appliquées"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->code, QStringLiteral("MATH"));
    EXPECT_EQ(saved->coefficient, 0);
    EXPECT_EQ(saved->teacher, chosen);  // the form is gone: Enter saved it
}

TEST_F(SubjectsTest, EditingKeepsIdPositionAndADeactivatedTeacher) {
    // The fourth seeded subject has a teacher, and that teacher is deactivated before the manager
    // and the form open.
    SubjectModel subject = grades().subjectsOfClass(classId)[3];
    // Its teacher leaves the staff: no name in the manager, "Non attribué" in the form, kept when saved.
    auto member = TeacherRepository(*db).getById(*subject.teacher);
    ASSERT_TRUE(member);
    member->isActive = false;
    TeacherRepository(*db).save(*member);

    auto* manager = new SubjectsManager(*container, classId, window->centralWidget());
    manager->openFor(window.get(), {});
    settle();
    auto* row = manager->rowOf(subject.id);
    ASSERT_TRUE(row);
    // With its teacher inactive, the details show only the code and the coefficient, without the
    // trailing teacher name that an active teacher adds.
    const QString details = SubjectsManager::details(subject, TeacherRepository(*db).getAll());
    EXPECT_EQ(details, subject.code + QStringLiteral("  •  coefficient %1").arg(subject.coefficient));
    // The manager is closed before the form opens, so only one dialog is shown at a time.
    manager->dismiss();
    settle();

    SubjectFormDialog* dialog = form(subject);
    EXPECT_EQ(dialog->title(), QStringLiteral("Modifier la matière"));
    // The programme box appears only for a new subject, and the teacher choice has no current item
    // for the inactive teacher.
    EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("programmeBox"))->isVisible());
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("subjectSubmit"))->text(), QStringLiteral("Enregistrer"));
    EXPECT_EQ(dialog->findChild<ChoiceCombo*>(QStringLiteral("subjectTeacher"))->currentIndex(), -1);
    fill(dialog, "subjectNameEdit", QStringLiteral("Sciences de la vie"));
    submit(dialog);
    const auto saved = named(QStringLiteral("Sciences de la vie"));
    ASSERT_TRUE(saved);
    // Renaming keeps the id, position, creation time and the inactive teacher, so a save does not
    // drop a teacher the form could not show.
    EXPECT_EQ(saved->id, subject.id);
    EXPECT_EQ(saved->position, subject.position);
    EXPECT_EQ(saved->teacher, subject.teacher);
    EXPECT_EQ(saved->createdAt, subject.createdAt);
}

TEST_F(SubjectsTest, TheProgrammeImportAddsWhatIsMissingOnce) {
    // The class is rebuilt with only FR and MATH, MATH at position 1, so the import has exactly
    // six programme subjects to add.
    emptyTheClass();
    const QDateTime created = QDateTime::currentDateTime();
    grades().saveSubject(
        {.id = "sub_fr", .name = "Français", .code = "FR", .classId = classId, .coefficient = 4, .createdAt = created});
    grades().saveSubject({.id = "sub_ma",
                          .name = "Mathématiques",
                          .code = "MATH",
                          .classId = classId,
                          .coefficient = 4,
                          .position = 1,
                          .createdAt = created});
    SubjectFormDialog* dialog = form();
    ASSERT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("programmeBox"))->isVisible());
    // For a new subject the box is visible and its title names the French programme.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("programmeTitle"))->text(),
              QStringLiteral("Programme Français"));
    auto* import = dialog->findChild<QPushButton*>(QStringLiteral("importProgramme"));
    // A double click: the second press finds the form closed.
    QTest::mouseClick(import, Qt::LeftButton);
    // Calling importDefaults straight after the click acts as a second press. Exactly one result
    // and eight subjects show that the second press added no second batch.
    dialog->importDefaults();
    settle();
    EXPECT_EQ(lastBar(), QStringLiteral("6 matière(s) ajoutée(s)"));
    ASSERT_EQ(results.size(), 1);
    const auto subjects = grades().subjectsOfClass(classId);
    ASSERT_EQ(subjects.size(), 8u);
    // ANG lands at position 2, after FR and MATH, and the last of the six added lands at position
    // 7.
    EXPECT_EQ(subjects[2].code, QStringLiteral("ANG"));
    EXPECT_EQ(subjects[2].position, 2);
    EXPECT_EQ(subjects[7].position, 7);

    // Importing again adds nothing.
    SubjectFormDialog* again = form();
    // Importing again on a fresh form finds every code present, so the count stays at eight.
    QTest::mouseClick(again->findChild<QPushButton*>(QStringLiteral("importProgramme")), Qt::LeftButton);
    settle();
    EXPECT_EQ(lastBar(), QStringLiteral("Toutes les matières sont déjà présentes"));
    EXPECT_EQ(grades().subjectsOfClass(classId).size(), 8u);
}

TEST_F(SubjectsTest, AWriteErrorKeepsTheFormOpenAndSaysSo) {
    // The trigger aborts every insert into the subjects table with the database's error, so both
    // the save and the import below fail.
    db->customStatement(QStringLiteral(
        "CREATE TRIGGER refuse_subjects BEFORE INSERT ON subjects_table BEGIN SELECT RAISE(ABORT, 'disque plein'); "
        "END;"));
    SubjectFormDialog* dialog = form();
    fill(dialog, "subjectNameEdit", QStringLiteral("Musique"));
    submit(dialog);
    EXPECT_TRUE(lastBar().startsWith(QStringLiteral("Erreur : "))) << lastBar().toStdString();
    EXPECT_TRUE(results.isEmpty());
    // After the failure the form is no longer busy and its submit button is enabled again, so the
    // user can retry.
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("subjectSubmit"))->isEnabled());

    // The import too: nothing is said to be added, the form stays.
    emptyTheClass();
    // With the class emptied, the import has every programme subject to insert. The trigger
    // refuses them all, and the class stays empty with no success message.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("importProgramme")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastBar().startsWith(QStringLiteral("Erreur : "))) << lastBar().toStdString();
    EXPECT_TRUE(results.isEmpty());
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_TRUE(grades().subjectsOfClass(classId).empty());
}

TEST_F(SubjectsTest, DeletingASubjectAsksFirstAndTakesItsMarks) {
    const SubjectModel subject = grades().subjectsOfClass(classId).front();
    // The first subject holds seeded marks in term 1, so the deletion below has marks to take with
    // it.
    ASSERT_FALSE(grades().gradesOfSubject(school.academicYear, subject.id, 1).empty());
    auto* manager = new SubjectsManager(*container, classId, window->centralWidget());
    manager->openFor(window.get(), {});
    settle();
    EXPECT_EQ(manager->title(), QStringLiteral("Matières de la classe"));
    EXPECT_EQ(manager->subjectIds().size(), int(grades().subjectsOfClass(classId).size()));

    // Clicks the row's delete button, checks the confirmation's title and warning text, then
    // answers with the named button.
    const auto askAndAnswer = [&](const char* button) {
        QTest::mouseClick(manager->rowOf(subject.id)->findChild<QToolButton*>(QStringLiteral("deleteSubject")),
                          Qt::LeftButton);
        settle();
        auto* confirm = window->findChild<ConfirmDialog*>();
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->title(), QStringLiteral("Supprimer ") + subject.name);
        EXPECT_EQ(confirm->findChild<QLabel*>(QStringLiteral("confirmDialogText"))->text(),
                  QStringLiteral("Toutes les notes de cette matière seront également supprimées."));
        QTest::mouseClick(confirm->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        settle();
    };
    askAndAnswer("confirmDialogCancel");
    // Cancelling keeps both the row and its marks.
    EXPECT_TRUE(manager->rowOf(subject.id));
    EXPECT_FALSE(grades().gradesOfSubject(school.academicYear, subject.id, 1).empty());

    askAndAnswer("confirmDialogConfirm");
    // Confirming removes the row at once and takes the subject's marks in terms 1 and 2.
    EXPECT_FALSE(manager->rowOf(subject.id));
    EXPECT_TRUE(grades().gradesOfSubject(school.academicYear, subject.id, 1).empty());
    EXPECT_TRUE(grades().gradesOfSubject(school.academicYear, subject.id, 2).empty());
}

TEST_F(SubjectsTest, TheManagerListsTeachersAndAddsThroughTheForm) {
    const SubjectModel subject = grades().subjectsOfClass(classId).front();
    auto* manager = new SubjectsManager(*container, classId, window->centralWidget());
    manager->openFor(window.get(), {});
    settle();
    const auto member = TeacherRepository(*db).getById(*subject.teacher);
    auto* row = manager->rowOf(subject.id);
    ASSERT_TRUE(row);
    // An active teacher's display name follows the coefficient, after the same bullet separator.
    EXPECT_EQ(
        row->findChild<ElidedLabel*>(QStringLiteral("subjectRowDetails"))->text(),
        subject.code + QStringLiteral("  •  coefficient %1  •  ").arg(subject.coefficient) + member->displayName());

    QTest::mouseClick(manager->findChild<QPushButton*>(QStringLiteral("addSubject")), Qt::LeftButton);
    settle();
    auto* dialog = window->findChild<SubjectFormDialog*>();
    ASSERT_TRUE(dialog);
    fill(dialog, "subjectNameEdit", QStringLiteral("Arts plastiques"));
    submit(dialog);
    const auto added = named(QStringLiteral("Arts plastiques"));
    ASSERT_TRUE(added);
    // The subject added through the form gets its own row in the open manager, without reopening
    // it.
    EXPECT_TRUE(manager->rowOf(added->id));
}

}  // namespace
}  // namespace tav::testing
