#pragma once

// The school of the timetable walks. CM2 A has a two-hour Monday lesson, two lessons in one Tuesday cell,
// and lessons before 08h and from 18h that no cell shows; CM2 B has two lessons (1.9 hours in all); CM2 C
// has none. Awa Diop teaches in CM2 A and CM2 B, both on Monday at 08h; Fatou Sarr works in the office.
#include "data/repositories/class_repository.h"
#include "data/repositories/fixtures.h"
#include "data/repositories/grade_repository.h"
#include "data/repositories/teacher_repository.h"
#include "data/repositories/timetable_repository.h"
#include "presentation/screens/timetable/timetable_grid.h"
#include "presentation/screens/timetable/timetable_screen.h"
#include "presentation/support/section_screen_test.h"
#include "presentation/widgets/inputs/choice_combo.h"

#include <QPushButton>

#include <algorithm>

namespace tav::testing {

inline const QString kWalkYear = QStringLiteral("2026-2027");

inline TimetableSlot lesson(const QString& id, const QString& classId, int weekday, qint64 start, qint64 end,
                            const std::optional<QString>& subject = std::nullopt,
                            const std::optional<QString>& teacher = std::nullopt,
                            const std::optional<QString>& room = std::nullopt,
                            const std::optional<QString>& label = std::nullopt) {
    return TimetableSlot{.id = id,
                         .classId = classId,
                         .subjectId = subject,
                         .teacherId = teacher,
                         .weekday = weekday,
                         .startMinutes = start,
                         .endMinutes = end,
                         .room = room,
                         .label = label,
                         .academicYear = kWalkYear,
                         .createdAt = fixtures::at(2026, 9, 1, 8)};
}

class TimetableWalk : public SectionScreenTest {
protected:
    void SetUp() override {
        SectionScreenTest::SetUp();
        m_database.saveConfig();
        AppDatabase db(m_database.path());
        ClassRepository classes(db);
        classes.save(fixtures::makeClass("cls_a", "CM2 A", kWalkYear));
        classes.save(fixtures::makeClass("cls_b", "CM2 B", kWalkYear));
        classes.save(fixtures::makeClass("cls_c", "CM2 C", kWalkYear));
        TeacherRepository staff(db);
        TeacherModel awa = fixtures::makeTeacher("ens_awa", "Awa", "Diop");
        awa.gender = Gender::f;
        awa.speciality = QStringLiteral("Mathématiques");
        staff.save(awa);
        staff.save(fixtures::makeTeacher("ens_moussa", "Moussa", "Fall"));
        TeacherModel fatou = fixtures::makeTeacher("ens_fatou", "Fatou", "Sarr");
        fatou.role = StaffRole::administratif;
        staff.save(fatou);
        GradeRepository grades(db);
        SubjectModel maths = fixtures::makeSubject("sub_maths", "Mathématiques", "cls_a", QStringLiteral("ens_awa"));
        maths.coefficient = 4;
        grades.saveSubject(maths);
        SubjectModel french = fixtures::makeSubject("sub_fr", "Français", "cls_a");
        french.coefficient = 3;
        french.position = 1;
        grades.saveSubject(french);
        grades.saveSubject(fixtures::makeSubject("sub_b_sci", "Sciences", "cls_b", QStringLiteral("ens_moussa")));
        TimetableRepository lessons(db);
        for (const TimetableSlot& slot : kLessons) lessons.save(slot);
        db.close();
    }

    TimetableScreen* open(UserRole role = UserRole::directeur) {
        signIn(role);
        return show(new TimetableScreen(container()));
    }

    std::vector<TimetableSlot> lessonsOf(const QString& classId) {
        AppDatabase db(m_database.path());
        auto list = TimetableRepository(db).ofClass(kWalkYear, classId);
        db.close();
        return list;
    }

    static TimetableGrid* grid(QWidget* screen) { return child<TimetableGrid>(screen, "timetableGrid"); }
    static QStringList titles(QWidget* screen, int weekday, int row) {
        QStringList out;
        for (const TimetableGrid::Look& look : grid(screen)->lessonsAt(weekday, row)) out << look.title;
        return out;
    }
    // Clicks the lesson `index` of a cell, or the cell's "+", where the grid draws it.
    static void clickLesson(QWidget* screen, int weekday, int row, int index = 0) {
        const QRect at = grid(screen)->lessonRect(weekday, row, index);
        ASSERT_FALSE(at.isEmpty());
        QTest::mouseClick(grid(screen), Qt::LeftButton, {}, at.center());
    }
    static void clickPlus(QWidget* screen, int weekday, int row) {
        const QRect at = grid(screen)->addRect(weekday, row);
        ASSERT_FALSE(at.isEmpty());
        QTest::mouseClick(grid(screen), Qt::LeftButton, {}, at.center());
    }
    static void choose(ChoiceCombo* choice, const QVariant& value) {
        const int index = choice->indexOfValue(value);
        ASSERT_GE(index, 0) << value.toString().toStdString();
        // As a pick in the list does: the entry shows, then the choice is told.
        choice->setCurrentIndex(index);
        emit choice->activated(index);
        settle();
    }

    const std::vector<TimetableSlot> kLessons{
        lesson("edt_a1", "cls_a", 1, 510, 630, "sub_maths", "ens_awa", "B12"),  // Lundi 08h30 — 10h30
        lesson("edt_a2", "cls_a", 2, 600, 645, std::nullopt, std::nullopt, std::nullopt, "Étude"),
        lesson("edt_a3", "cls_a", 2, 645, 660),                                     // Mardi 10h45 — 11h, free
        lesson("edt_a4", "cls_a", 3, 450, 480, "sub_fr"),                           // Mercredi 07h30: no cell
        lesson("edt_a5", "cls_a", 4, 1080, 1110, "sub_fr"),                         // Jeudi 18h: no cell
        lesson("edt_b1", "cls_b", 1, 480, 540, "sub_b_sci", "ens_awa", "b12 "),     // Lundi 08h — 09h
        lesson("edt_b2", "cls_b", 5, 600, 655, "sub_b_sci", "ens_moussa", "Labo"),  // Vendredi 10h — 10h55
    };
};

}  // namespace tav::testing
