/*
 * Tests the form that adds or edits one lesson of a class's week, on a TimetableWalk fixture whose
 * screen is opened in SetUp. A test opens a form in one of two ways: directly with openForm, which
 * keeps the DialogResult passed to the form's callback in m_result, or through the screen's own
 * clicks with openFromScreen. It then fills the combos and fields and presses the save button.
 * press counts as saved only when that result holds true, so a press that leaves the form open
 * reads as false; the error box and the sorted lines of the conflict box are then checked.
 * forgetNewLessons removes the lessons a test added by keeping only the walk's seeded ids.
 */
#include "presentation/screens/timetable/slot_form_dialog.h"

#include "presentation/screens/timetable/conflict_box.h"
#include "presentation/screens/timetable/timetable_world.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/messages/error_box.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include <functional>

namespace tav {
namespace {

using testing::kWalkYear;
using testing::lesson;
using testing::settle;

class SlotFormTest : public testing::TimetableWalk {
protected:
    void SetUp() override {
        TimetableWalk::SetUp();
        // The screen is both the parent of every form and the place where openFromScreen looks for
        // it.
        m_screen = open();
    }

    SlotFormDialog* openForm(const QString& classId, const std::optional<TimetableSlot>& slot = std::nullopt) {
        // Cleared so that the result of a form opened earlier cannot make press report a save for
        // this one.
        m_result.reset();
        // A null slot opens the form to add a lesson; a given slot opens it on that lesson with
        // its id.
        auto* form =
            new SlotFormDialog(container(), {.classId = classId, .academicYear = kWalkYear, .slot = slot}, m_screen);
        form->openFor(m_screen, [this](const DialogResult& result) { m_result = result; });
        // The test waits for the form to be exposed and settles before returning, so focus and key
        // checks see it fully shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        settle();
        return form;
    }
    // Opens the form the way the screen does, and gives it.
    SlotFormDialog* openFromScreen(const std::function<void()>& click) {
        m_result.reset();
        click();
        // findChild returns the first SlotFormDialog under the screen, so a form left from an
        // earlier step could be found in place of the new one.
        auto* form = m_screen->findChild<SlotFormDialog*>();
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }

    static ChoiceCombo* combo(SlotFormDialog* form, const char* name) { return child<ChoiceCombo>(form, name); }
    static QStringList entries(ChoiceCombo* choice) {
        QStringList out;
        for (int i = 0; i < choice->count(); ++i) out << choice->itemText(i);
        return out;
    }
    // The field receives focus before typeKeys, so the keys go to the room field.
    static void typeRoom(SlotFormDialog* form, const QString& room) {
        QLineEdit* field = child<QLineEdit>(form, "slotRoom");
        field->setFocus();
        testing::typeKeys(field, room);
    }
    // Presses the filled button; true when the form closed saying it saved.
    bool press(SlotFormDialog* form) {
        // The saved state comes only from m_result: a result whose value is missing or not a bool
        // counts as not saved, like no result at all.
        QTest::mouseClick(child<QPushButton>(form, "slotSave"), Qt::LeftButton);
        settle();
        return m_result && m_result->valueAs<bool>().value_or(false);
    }
    // A box with no message reads as an empty string, which is what the cases expect when only
    // clashes are shown.
    static QString error(SlotFormDialog* form) { return child<ErrorBox>(form, "slotError")->message().value_or(""); }
    static QStringList clashes(SlotFormDialog* form) {
        auto* box = child<ConflictBox>(form, "conflictBox");
        // A hidden box gives an empty list, and the lines are sorted so that comparisons ignore
        // the order in which the box lists clashes.
        if (!box->isVisible()) return {};
        QStringList lines = box->linesText().split('\n');
        lines.sort();
        return lines;
    }
    std::optional<TimetableSlot> stored(const QString& id) {
        // Ids beginning with edt_a are looked up among cls_a's lessons and every other id among
        // cls_c's, so a lesson stored in another class is not found.
        for (const TimetableSlot& slot : lessonsOf(id.startsWith("edt_a") ? "cls_a" : "cls_c"))
            if (slot.id == id) return slot;
        return std::nullopt;
    }
    void forgetNewLessons() {
        // Keeps the seven seeded lessons, five of cls_a and two of cls_b, which are the counts the
        // clash cases check after a refused press.
        m_database.statement(
            QStringLiteral("DELETE FROM timetable_table WHERE id NOT IN ('edt_a1', 'edt_a2', 'edt_a3', 'edt_a4', "
                           "'edt_a5', 'edt_b1', 'edt_b2')"));
    }

    TimetableScreen* m_screen = nullptr;
    std::optional<DialogResult> m_result;
};

TEST_F(SlotFormTest, OpensOnTheDayAndHourAsked) {
    SlotFormDialog* form =
        openFromScreen([this] { QTest::mouseClick(child<QPushButton>(m_screen, "timetableAdd"), Qt::LeftButton); });
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), "Ajouter un cours");
    // From the add button, the form opens on Monday from 08h to 09h, with no subject, no teacher
    // and empty texts.
    EXPECT_EQ(combo(form, "slotDay")->currentText(), "Lundi");
    EXPECT_EQ(combo(form, "slotStart")->currentText(), "08h");
    EXPECT_EQ(combo(form, "slotEnd")->currentText(), "09h");
    EXPECT_EQ(combo(form, "slotSubject")->currentText(), "Aucune — créneau libre");
    EXPECT_EQ(combo(form, "slotTeacher")->currentText(), "Non attribué");
    EXPECT_EQ(child<QLineEdit>(form, "slotRoom")->text(), "");
    EXPECT_EQ(child<QLineEdit>(form, "slotLabel")->text(), "");
    EXPECT_TRUE(combo(form, "slotDay")->hasFocus());
    EXPECT_EQ(child<QPushButton>(form, "slotSave")->text(), "Enregistrer");
    // Escape closes an add form, so the next openFromScreen finds only the new form.
    QTest::keyClick(form, Qt::Key_Escape);
    settle();

    // Weekday 3 is Wednesday and row 2 is two hours after 08h, so the form starts at 10h and ends
    // an hour later, at 11h.
    form = openFromScreen([this] { clickPlus(m_screen, 3, 2); });
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(combo(form, "slotDay")->currentText(), "Mercredi");
    EXPECT_EQ(combo(form, "slotStart")->currentText(), "10h");
    EXPECT_EQ(combo(form, "slotEnd")->currentText(), "11h");
}

TEST_F(SlotFormTest, TimesAndSubjectFillTheForm) {
    SlotFormDialog* form = openForm("cls_a");
    ChoiceCombo* start = combo(form, "slotStart");
    ChoiceCombo* end = combo(form, "slotEnd");
    // Both lists hold ten whole hours, with the end list shifted one hour later. A start of 1020
    // minutes is 17h, which leaves only 18h as an end.
    EXPECT_EQ(entries(start), QStringList({"08h", "09h", "10h", "11h", "12h", "13h", "14h", "15h", "16h", "17h"}));
    EXPECT_EQ(entries(end), QStringList({"09h", "10h", "11h", "12h", "13h", "14h", "15h", "16h", "17h", "18h"}));
    choose(start, 1020);
    EXPECT_EQ(entries(end), QStringList({"18h"}));

    // A start at or after the end moves the end an hour after it; an earlier start keeps the end.
    choose(start, 480);
    choose(end, 600);
    choose(start, 660);
    EXPECT_EQ(end->currentText(), "12h");
    choose(start, 540);
    EXPECT_EQ(end->currentText(), "12h");

    // The subjects of the class with their coefficients; the teachers with their speciality.
    ChoiceCombo* subject = combo(form, "slotSubject");
    ChoiceCombo* teacher = combo(form, "slotTeacher");
    EXPECT_EQ(entries(subject),
              QStringList({"Aucune — créneau libre", "Mathématiques  (coef 4)", "Français  (coef 3)"}));
    EXPECT_EQ(entries(teacher), QStringList({"Non attribué", "Awa Diop — Mathématiques", "Moussa Fall"}));
    // A subject's teacher replaces the teacher chosen; a subject without one keeps it.
    choose(teacher, QStringLiteral("ens_moussa"));
    choose(subject, QStringLiteral("sub_fr"));
    EXPECT_EQ(teacher->currentText(), "Moussa Fall");
    choose(subject, QStringLiteral("sub_maths"));
    EXPECT_EQ(teacher->currentText(), "Awa Diop — Mathématiques");
    // A null QVariant picks the "Aucune" entry; it has no teacher, so Awa stays chosen.
    choose(subject, QVariant());
    EXPECT_EQ(teacher->currentText(), "Awa Diop — Mathématiques");

    // built() reads the current choices: 09h to 12h as 540 to 720 minutes, no subject, ens_awa,
    // and an id with the edt_ prefix.
    const TimetableSlot slot = form->built();
    EXPECT_EQ(slot.startMinutes, 540);
    EXPECT_EQ(slot.endMinutes, 720);
    EXPECT_EQ(slot.subjectId, std::nullopt);
    EXPECT_EQ(slot.teacherId, "ens_awa");
    EXPECT_TRUE(slot.id.startsWith("edt_"));

    // A class without subjects says where they are made.
    SlotFormDialog* other = openForm("cls_c");
    EXPECT_EQ(child<LabeledControl>(other, "slotSubjectControl")->findChild<QLabel*>("labeledControlNote")->text(),
              "Aucune matière dans cette classe. Ajoutez-les depuis Notes.");
}

// Days are numbered from 1 for Monday, so 5 is Friday. Times are minutes from midnight: 540 to 600
// is 09h to 10h.
TEST_F(SlotFormTest, ClashesAreCheckedInOrder) {
    struct Case {
        const char* name;
        QString classId;
        int day;
        qint64 start, end;
        QVariant teacher;
        QString room;
        QString error;      // the red box after the first press
        QStringList lines;  // the clashes listed after it
        bool savedAtFirst;  // else at the second press ("Enregistrer quand même"), unless refused
        bool refused = false;
    };
    // Worked cases: cls_a on Monday from 09h overlaps its own 08h30 to 10h30 lesson and is refused
    // even at the second press. In cls_b the same hour only touches Awa's 08h to 09h lesson there
    // and saves at once. The room " labo" matches the stored "Labo" whatever the case and spacing.
    const Case cases[] = {
        {"the class is busy",
         "cls_a",
         1,
         540,
         600,
         {},
         "",
         "La classe a déjà cours sur ce créneau",
         {"• La classe a déjà cours de 08h30 à 10h30"},
         false,
         true},
        {"lessons that only touch", "cls_b", 1, 540, 600, {}, "", "", {}, true},
        {"the teacher is in another class",
         "cls_a",
         5,
         600,
         660,
         QStringLiteral("ens_moussa"),
         "",
         "",
         {"• Cet enseignant est en CM2 B de 10h à 10h55"},
         false},
        {"the room, case and spaces aside",
         "cls_c",
         1,
         480,
         540,
         {},
         "B12",
         "",
         {"• La salle B12 est occupée par CM2 B de 08h à 09h", "• La salle B12 est occupée par CM2 A de 08h30 à 10h30"},
         false},
        {"teacher and room at once",
         "cls_a",
         5,
         600,
         660,
         QStringLiteral("ens_moussa"),
         " labo",
         "",
         {"• Cet enseignant est en CM2 B de 10h à 10h55", "• La salle labo est occupée par CM2 B de 10h à 10h55"},
         false},
        {"no teacher and no room", "cls_c", 5, 600, 660, {}, "", "", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotFormDialog* form = openForm(c.classId);
        choose(combo(form, "slotDay"), c.day);
        choose(combo(form, "slotStart"), c.start);
        choose(combo(form, "slotEnd"), c.end);
        choose(combo(form, "slotTeacher"), c.teacher);
        typeRoom(form, c.room);
        // The id is read before the press, because the test relies on the saved lesson carrying
        // the id that built() gives now.
        const QString id = form->built().id;

        const bool saved = press(form);
        EXPECT_EQ(saved, c.savedAtFirst);
        if (!saved) {
            EXPECT_EQ(error(form), c.error);
            QStringList expected = c.lines;
            expected.sort();
            EXPECT_EQ(clashes(form), expected);
            auto* save = child<QPushButton>(form, "slotSave");
            EXPECT_EQ(save->text(), "Enregistrer quand même");
            EXPECT_EQ(theme::variantOf(save), theme::ButtonVariant::Warning);
            // Nothing was written by the first press: the class still has its seeded count of 5, 2
            // or 0 lessons.
            EXPECT_EQ(lessonsOf(c.classId).size(), c.classId == "cls_a" ? 5u : c.classId == "cls_b" ? 2u : 0u);
            // The second press saves over a teacher or a room, never over the class.
            EXPECT_EQ(press(form), !c.refused);
            if (c.refused) {
                EXPECT_EQ(error(form), c.error);
                // A refused form stays open, so it is dismissed here before the next case opens a
                // form.
                form->dismiss();
                settle();
            }
        }
        if (!c.refused) {
            const auto kept = lessonsOf(c.classId);
            const auto it = std::find_if(kept.begin(), kept.end(), [&](const TimetableSlot& s) { return s.id == id; });
            ASSERT_NE(it, kept.end());
            // The room is stored trimmed, so " labo" becomes "labo".
            EXPECT_EQ(it->room, c.room.trimmed());
            EXPECT_EQ(it->weekday, c.day);
        }
        // Without this cleanup, lessons saved in one case would clash in later ones. For example,
        // case three's Friday 10h lesson for cls_a would make case five a clash with the class
        // itself.
        forgetNewLessons();
    }
}

TEST_F(SlotFormTest, AChangeBetweenPressesMakesTheNextOnePlain) {
    SlotFormDialog* form = openForm("cls_a");
    choose(combo(form, "slotDay"), 5);
    choose(combo(form, "slotStart"), 600);
    choose(combo(form, "slotTeacher"), QStringLiteral("ens_moussa"));
    // Friday at 10h with ens_moussa clashes with his CM2 B lesson, so the first press only warns.
    EXPECT_FALSE(press(form));
    EXPECT_EQ(clashes(form), QStringList({"• Cet enseignant est en CM2 B de 10h à 10h55"}));

    // Saturday is free: the warning goes with the change, and the next press is a plain check that saves.
    choose(combo(form, "slotDay"), 6);
    EXPECT_EQ(clashes(form), QStringList());
    EXPECT_EQ(child<QPushButton>(form, "slotSave")->text(), "Enregistrer");
    EXPECT_TRUE(press(form));

    // Each field the check uses clears the warning; the label does not.
    form = openForm("cls_a");
    choose(combo(form, "slotDay"), 5);
    choose(combo(form, "slotStart"), 600);
    choose(combo(form, "slotTeacher"), QStringLiteral("ens_moussa"));
    EXPECT_FALSE(press(form));
    // Typing in the label leaves the single warning in place, while typing one letter in the room
    // empties it.
    testing::typeKeys(child<QLineEdit>(form, "slotLabel"), "Soutien");
    EXPECT_EQ(clashes(form).size(), 1);
    typeRoom(form, "C");
    EXPECT_EQ(clashes(form), QStringList());
}

TEST_F(SlotFormTest, TheEndMustFollowTheStart) {
    // A lesson stored with its end at its start (an old record): refused before any check.
    SlotFormDialog* form = openForm("cls_a", lesson("edt_a1", "cls_a", 1, 600, 600, "sub_maths"));
    EXPECT_EQ(form->title(), "Modifier le cours");
    EXPECT_FALSE(press(form));
    EXPECT_EQ(error(form), "L'heure de fin doit suivre l'heure de début");
    EXPECT_EQ(clashes(form), QStringList());
    EXPECT_EQ(stored("edt_a1")->startMinutes, 510);
}

TEST_F(SlotFormTest, ALessonSavedAsItStandsNeverClashesWithItself) {
    SlotFormDialog* form = openForm("cls_a", kLessons.front());
    EXPECT_EQ(combo(form, "slotSubject")->currentText(), "Mathématiques  (coef 4)");
    EXPECT_EQ(child<QLineEdit>(form, "slotRoom")->text(), "B12");
    // 08h30 is not an hour of the lists: the start list shows its first hour but the lesson keeps its times.
    // It clashes with Awa's lesson in CM2 B, in the same room, but never with itself.
    EXPECT_FALSE(press(form));
    EXPECT_EQ(clashes(form), QStringList({"• Cet enseignant est en CM2 B de 08h à 09h",
                                          "• La salle B12 est occupée par CM2 B de 08h à 09h"}));
    // The second press saves despite the teacher and room clashes.
    EXPECT_TRUE(press(form));
    TimetableSlot same = kLessons.front();
    same.label = QString();  // the form writes the empty label it shows
    EXPECT_EQ(*stored("edt_a1"), same);

    // Empty room and label are stored as empty texts.
    form = openForm("cls_c");
    // A new cls_c form with default values (Monday 08h to 09h, no teacher, no room) has nothing to
    // clash with and saves at the first press.
    const QString id = form->built().id;
    EXPECT_TRUE(press(form));
    const auto saved = stored(id);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->room, QString(""));
    EXPECT_EQ(saved->label, QString(""));
    EXPECT_EQ(saved->academicYear, kWalkYear);
}

TEST_F(SlotFormTest, ALongListOfClashesScrollsInsideTheForm) {
    // Twenty classes in the hall at once on Saturday morning.
    {
        // A separate connection writes the twenty classes and their lessons and is closed before
        // the form opens and reads the database.
        AppDatabase db(m_database.path());
        ClassRepository classes(db);
        TimetableRepository lessons(db);
        for (int i = 0; i < 20; ++i) {
            const QString id = QStringLiteral("cls_hall%1").arg(i);
            classes.save(fixtures::makeClass(id, QStringLiteral("Classe de la salle %1").arg(i), kWalkYear));
            // Each lesson is on day 6 from 480 to 540 (08h to 09h) in the same room, so a new
            // lesson there clashes with all twenty.
            lessons.save(lesson(QStringLiteral("edt_hall%1").arg(i), id, 6, 480, 540, std::nullopt, std::nullopt,
                                QStringLiteral("Salle polyvalente")));
        }
        db.close();
    }
    SlotFormDialog* form = openForm("cls_c");
    choose(combo(form, "slotDay"), 6);
    // The room is typed in lower case, yet it matches all twenty lessons, because the room
    // comparison ignores case.
    typeRoom(form, QStringLiteral("salle polyvalente"));
    EXPECT_FALSE(press(form));
    EXPECT_EQ(clashes(form).size(), 20);
    // Every clash is listed, yet the card and its buttons fit a 768-pixel screen.
    EXPECT_LT(form->card()->height(), 700);
    auto* scroll = child<QScrollArea>(form, "conflictScroll");
    // The list inside the scroll area is taller than its viewport, so the clashes scroll while the
    // save button stays visible.
    EXPECT_GT(scroll->widget()->height(), scroll->viewport()->height());
    EXPECT_TRUE(child<QPushButton>(form, "slotSave")->isVisible());

    // One clash shows whole, without a scroll bar.
    choose(combo(form, "slotDay"), 1);
    choose(combo(form, "slotTeacher"), QStringLiteral("ens_awa"));
    EXPECT_FALSE(press(form));
    EXPECT_EQ(clashes(form).size(), 2);
    // An extra settle lets the scroll area lay out the shorter list before the sizes are compared.
    settle();
    EXPECT_LE(scroll->widget()->height(), scroll->viewport()->height());
}

TEST_F(SlotFormTest, AFailedSaveKeepsTheFormOpenWithTheError) {
    // The trigger makes every insert into the lessons table fail with the given message, so saving
    // a new lesson fails inside the database.
    m_database.statement(
        QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON timetable_table "
                       "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    SlotFormDialog* form = openForm("cls_c");
    EXPECT_FALSE(press(form));
    EXPECT_TRUE(error(form).startsWith("Erreur : ")) << error(form).toStdString();
    EXPECT_TRUE(error(form).contains("disque plein"));
    // After the failure, the save button has left its busy state, cancel is enabled again and the
    // form is not finished, so the user can retry or leave.
    EXPECT_FALSE(child<BusyButton>(form, "slotSave")->isBusy());
    EXPECT_TRUE(child<QPushButton>(form, "slotCancel")->isEnabled());
    EXPECT_FALSE(form->isFinished());
}

}  // namespace
}  // namespace tav
