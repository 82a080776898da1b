/*
 * Gives each pupils-screen test its own fixture on SectionScreenTest. SetUp saves a school
 * configuration for kSchoolYear before any test code runs. m_db, opened on the base fixture's
 * database path, is the connection that every add helper writes through. addClass, addParent and
 * addPupil each build a model with fixed dates, save it through a fresh repository and return that
 * model, so a test can compare it or change it and store it again with savePupil. The static
 * helpers drive widgets as a user would and settle the event loop, and TearDown deletes any dialog
 * left open before the base fixture tears down.
 */
#pragma once

// A small school of its own for each test of the pupils screen, on the walk's base (a database in a
// temporary folder, a state container over it, a signed-in account, a 1366 × 768 window): classes, guardians
// and pupils written through the repositories, and the ways the tests reach the screen's dialogs.
#include "data/models/class_model.h"
#include "data/models/parent_model.h"
#include "data/models/student_model.h"
#include "data/models/user_model.h"
#include "data/repositories/class_repository.h"
#include "data/repositories/parent_repository.h"
#include "data/repositories/school_config_repository.h"
#include "data/repositories/student_repository.h"
#include "database/app_database.h"
#include "presentation/providers/test_app.h"
#include "presentation/support/section_screen_test.h"
#include "presentation/widgets/dialogs/modal_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/lists/data_table_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace tav::testing {

// The academic year stamped on the saved configuration and on every class and pupil the helpers
// write, so all of them fall in the year the screen shows.
inline const QString kSchoolYear = QStringLiteral("2026-2027");

// Only the hour is settable; minutes and seconds are zero, and leaving out the hour gives midnight
// of that day.
inline QDateTime moment(int year, int month, int day, int hour = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

class StudentsWorld : public SectionScreenTest {
protected:
    void SetUp() override {
        // The base SetUp runs first; sampleConfig then fills every other field of the
        // configuration, and only the year, city and director are overridden here.
        SectionScreenTest::SetUp();
        SchoolConfigModel config = sampleConfig(QStringLiteral("Groupe Scolaire Les Baobabs"));
        config.academicYear = kSchoolYear;
        config.city = QStringLiteral("Sédhiou");
        config.director = QStringLiteral("Mme Aïssatou Diédhiou");
        SchoolConfigRepository(m_db).saveConfig(config);
    }

    // Dialogs are gathered as QPointers before any is deleted, so a dialog already destroyed along
    // with another reads as null and deleting it does nothing. Collecting first also keeps the
    // loop off a top-level list that the deletions change. The base TearDown runs only after every
    // dialog is gone.
    void TearDown() override {
        // Deleting one dialog may delete others opened over it.
        QList<QPointer<ModalDialog>> dialogs;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<ModalDialog*>(top)) dialogs << dialog;
        for (const QPointer<ModalDialog>& dialog : dialogs) delete dialog.data();
        SectionScreenTest::TearDown();
    }

    // The defaults make a primary CM2 class with both fees set. The returned copy is the model
    // exactly as saved, so a test can compare screen values against it.
    ClassModel addClass(const QString& id, const QString& name, qint64 registrationFee = 25000,
                        qint64 monthlyFee = 15000, const QString& level = QStringLiteral("CM2")) {
        ClassModel c{.id = id,
                     .name = name,
                     .level = level,
                     .cycle = SchoolCycle::primaire,
                     .academicYear = kSchoolYear,
                     .registrationFee = registrationFee,
                     .monthlyFee = monthlyFee,
                     .createdAt = moment(2026, 9, 1, 9)};
        ClassRepository(m_db).save(c);
        return c;
    }

    ParentModel addParent(const QString& id, const QString& firstName, const QString& lastName, const QString& phone,
                          ParentRelationship relationship = ParentRelationship::pere) {
        ParentModel p{.id = id,
                      .firstName = firstName,
                      .lastName = lastName,
                      .relationship = relationship,
                      .phone = phone,
                      .createdAt = moment(2026, 9, 10, 10)};
        ParentRepository(m_db).save(p);
        return p;
    }

    // A null classId gives a pupil without a class, and a null parentId a pupil without a
    // guardian. Every pupil is saved as enrolled in kSchoolYear with the same birth and enrolment
    // dates, so tests differ only in names, matricule, class, guardian and gender.
    StudentModel addPupil(const QString& id, const QString& firstName, const QString& lastName,
                          const QString& matricule, const std::optional<QString>& classId,
                          const std::optional<QString>& parentId = std::nullopt, Gender gender = Gender::m) {
        StudentModel s{.id = id,
                       .matricule = matricule,
                       .firstName = firstName,
                       .lastName = lastName,
                       .gender = gender,
                       .birthDate = moment(2015, 3, 5),
                       .nationality = QStringLiteral("Sénégalaise"),
                       .classId = classId,
                       .parentId = parentId,
                       .status = StudentStatus::inscrit,
                       .enrollmentDate = moment(2026, 10, 1, 8),
                       .academicYear = kSchoolYear,
                       .createdAt = moment(2026, 10, 1, 8)};
        StudentRepository(m_db).save(s);
        return s;
    }
    // Writes a model as it stands, for example one returned by addPupil and then changed by the
    // test.
    void savePupil(const StudentModel& s) { StudentRepository(m_db).save(s); }

    // The modal dialog of that type now shown, or null.
    template <class Dialog>
    static Dialog* shownDialog() {
        // Settles first so that a dialog opened by queued work is already shown when the top-level
        // widgets are scanned.
        settle();
        // A dialog still visible but already finished is skipped. When several match, the one
        // topLevelWidgets lists first is returned.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<Dialog*>(top); dialog && dialog->isVisible() && !dialog->isFinished())
                return dialog;
        return nullptr;
    }

    using SectionScreenTest::child;
    // The using declaration keeps the base class's child overloads visible beside this one. This
    // one records a failed expectation naming the missing object but still returns null.
    template <class W = QWidget>
    static W* child(QWidget* parent, const QString& name) {
        W* found = parent->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Replaces the text of the labelled field `name` under `root` as the user would, key by key.
    static void typeIn(QWidget* root, const QString& name, const QString& text) {
        // The text goes through the InputField's inner QLineEdit, which receives focus and has its
        // text selected so the typed keys replace it.
        QLineEdit* edit = child<InputField>(root, name)->lineEdit();
        edit->setFocus();
        edit->selectAll();
        // With empty text, keyClicks would type nothing and leave the old text selected, so a
        // Backspace deletes the selection instead.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }

    // What a click on an entry of the list does.
    static void pick(ChoiceCombo* combo, int index) {
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand for code that listens to it.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    static void clickCell(DataTableView* table, int row, int column) {
        // The click lands at the cell's horizontal centre but only half a row height below its
        // top. For a tall cell with top 40 and row height 30, it goes to y 55 rather than the
        // cell's middle.
        const QRect cell = table->visualRect(table->model()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          QPoint(cell.center().x(), cell.top() + table->uniformRowHeight() / 2));
        settle();
    }

    // Built with the fixture, before SetUp runs, on the path of the base fixture's temporary
    // database.
    AppDatabase m_db{m_database.path()};
};

}  // namespace tav::testing
