// The long lists walked with the keyboard alone, in the shell's own window of 1280 × 720: each list is one Tab
// stop that the arrows go through, left in a few presses from any row, and the roll call of a class taken at
// about a key a pupil.
#include "data/repositories/attendance_repository.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/attendance/roll_call_list.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/shell/shell_window.h"
#include "presentation/support/focus_walk.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/dialogs/modal_dialog.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/painted_row_list.h"
#include "presentation/widgets/lists/row_focus.h"
#include "presentation/widgets/messages/message_bar_host.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <ostream>

namespace tav {
namespace {

using testing::School;
using testing::settle;

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

using namespace testing::director;

constexpr int kClassSize = 30;

// The shell of a signed-in director in a window of 1280 × 720, over a school whose lists are long enough to have
// a first, a middle and a last row: a class of 30 (10 guardians of 3 children each, the first pupil with four
// months paid), 9 staff members, 6 canteen formulas, the first with 5 subscribers.
class LongListKeys : public testing::ShellWindowTest {
protected:
    void writeSchool(School& school) override {
        school.addClass(QStringLiteral("cls_a"), QStringLiteral("CM2 A"));
        school.addSubject(QStringLiteral("sub_fr"), QStringLiteral("cls_a"));
        for (int i = 0; i < kClassSize; ++i) {
            const QString guardian = QStringLiteral("par_%1").arg(i / 3, 2, 10, QLatin1Char('0'));
            if (i % 3 == 0) school.addParent(guardian);
            school.addPupil(QStringLiteral("elv_%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("cls_a"),
                            guardian);
        }
        // The first pupil's year: a receipt to reprint a month.
        for (int month = 9; month <= 12; ++month)
            school.pay(QStringLiteral("elv_00"), PaymentType::mensualite, 15000, testing::at(2025, month, 5), month);
        for (int i = 0; i < 9; ++i) school.addTeacher(QStringLiteral("ens_%1").arg(i));
        for (int i = 0; i < 6; ++i) school.addService(QStringLiteral("srv_%1").arg(i), ServiceType::cantine, 10000);
        for (int i = 0; i < 5; ++i)
            school.subscribe(QStringLiteral("elv_%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("srv_0"));
    }
};

// A long list: where it is, and how many Down presses take its current row from the first to one in the middle.
struct ListCase {
    const char* name;
    int section;
    const char* list;
    int middle;
    std::function<void(LongListKeys&)> prepare = {};  // what is done on the screen first (a dialog opened)
};

void PrintTo(const ListCase& list, std::ostream* out) {
    *out << list.name;
}

// Home or End: with Ctrl in a field, whose own Home and End move the cursor.
void pressEnd(Qt::Key key) {
    press(key, qobject_cast<QLineEdit*>(QApplication::focusWidget()) ? Qt::ControlModifier : Qt::NoModifier);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
    QTest::qWait(1);
}

bool inside(const QWidget* list, const QWidget* widget) {
    return widget && (widget == list || list->isAncestorOf(widget));
}

// Which row the list's focus is on, as something that compares (a table's row, a list's row widget, a pupil).
QString currentRowOf(QWidget* list) {
    if (auto* table = qobject_cast<QAbstractItemView*>(list)) return QString::number(table->currentIndex().row());
    if (auto* rollCall = qobject_cast<RollCallList*>(list)) return rollCall->currentPupilId();
    if (auto* painted = qobject_cast<PaintedRowList*>(list)) return painted->currentKey();
    if (RowFocus* rows = RowFocus::of(list)) return QString::number(reinterpret_cast<quintptr>(rows->currentRow()), 16);
    return {};
}

// Gives the list the focus as Tab coming into it does.
void enter(QWidget* list) {
    if (RowFocus* rows = RowFocus::of(list))
        rows->focusCurrentRow(Qt::TabFocusReason);
    else
        list->setFocus(Qt::TabFocusReason);
    settle();
}

// Presses the key until the focus is out of the list; the presses it took (past `most`, most + 1).
int pressesToLeave(QWidget* list, Qt::Key key, Qt::KeyboardModifiers modifiers, int most) {
    for (int presses = 1; presses <= most; ++presses) {
        press(key, modifiers);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_NE(focus, nullptr) << "the focus went nowhere";
        if (focus && !inside(list, focus)) return presses;
    }
    return most + 1;
}

// The pixels of a pupil's status button close to `colour`.
int pixelsNear(RollCallList* list, const QString& pupil, AttendanceStatus status, const QColor& colour) {
    const QImage picture = list->grab(list->statusButtonRect(pupil, status)).toImage();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            count += qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green()) +
                                 qAbs(pixel.blue() - colour.blue()) <
                             40
                         ? 1
                         : 0;
        }
    return count;
}

class LeaveAList : public LongListKeys, public ::testing::WithParamInterface<ListCase> {};

const ListCase kLists[] = {
    {"Eleves", kPupils, "studentTable", 15},
    {"Paiements", kPayments, "paymentTable", 15},
    {"PaiementsLignesOuvertes", kPayments, "paymentTable", 15,
     [](LongListKeys& k) {
         // The first row open, its year of receipts under it, and the third: only the current row's panel
         // holds stops, its receipts one.
         auto* table = static_cast<DataTableView*>(k.named("paymentTable"));
         table->setRowExpanded(0, true);
         table->setRowExpanded(2, true);
         settle();
     }},
    {"Personnel", kStaff, "staffGrid", 1},  // three cards a line: the middle line
    {"Notes", kMarks, "gradeList", 15},
    {"Services", kServices, "serviceList", 3},
    {"ServicesTuileOuverte", kServices, "serviceList", 3,
     [](LongListKeys& k) {
         // The first tile open with its subscribers: they are one stop of it.
         QTest::mouseClick(k.named("expandButton"), Qt::LeftButton);
         settle();
     }},
    {"ServicesInscription", kServices, "candidateList", 12,
     [](LongListKeys& k) {
         QTest::mouseClick(k.named("subscribeButton"), Qt::LeftButton);
         settle();
     }},
    {"Presences", kAttendance, "attendanceList", 15},
    {"FinDAnnee", kPromotion, "promotionList", 15},
    {"Portail", kPortal, "codesTable", 5},
};

TEST_P(LeaveAList, InAtMostSixPressesFromAnyRow) {
    const ListCase& c = GetParam();
    open(c.section);
    if (c.prepare) c.prepare(*this);
    QWidget* list = named(c.list);
    ASSERT_NE(list, nullptr) << c.list;
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 30000));
    settle();

    struct Start {
        const char* name;
        std::function<void()> go;
    };
    const Start starts[] = {
        {"first", [] { pressEnd(Qt::Key_Home); }},
        {"middle",
         [&c] {
             pressEnd(Qt::Key_Home);
             for (int i = 0; i < c.middle; ++i) press(Qt::Key_Down);
         }},
        {"last", [] { pressEnd(Qt::Key_End); }},
    };
    QStringList rowsSeen;
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        enter(list);
        ASSERT_TRUE(inside(list, QApplication::focusWidget()))
            << testing::describeWidget(QApplication::focusWidget()).toStdString();
        start.go();
        ASSERT_TRUE(inside(list, QApplication::focusWidget()));
        const QString row = currentRowOf(list);
        rowsSeen << row;

        const int tabs = pressesToLeave(list, Qt::Key_Tab, Qt::NoModifier, 6);
        EXPECT_LE(tabs, 6) << "Tab from the " << start.name << " row";
        // Shift+Tab comes back into the list at the same row, on its last stop, and leaves it again.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(inside(list, QApplication::focusWidget()))
            << testing::describeWidget(QApplication::focusWidget()).toStdString();
        EXPECT_EQ(currentRowOf(list), row) << "back at the row it was left from";
        const int backs = pressesToLeave(list, Qt::Key_Backtab, Qt::ShiftModifier, 6);
        EXPECT_LE(backs, 6) << "Shift+Tab from the " << start.name << " row";
        // And Tab comes back at that row's first stop.
        press(Qt::Key_Tab);
        EXPECT_TRUE(inside(list, QApplication::focusWidget()));
        EXPECT_EQ(currentRowOf(list), row);
        std::cout << "[ keys     ] " << c.name << ", " << start.name << " row: Tab " << tabs << ", Shift+Tab " << backs
                  << std::endl;
    }
    // The arrows did move: three rows apart (a list with a first, a middle and a last row).
    if (c.middle > 0) {
        EXPECT_NE(rowsSeen[0], rowsSeen[1]);
        EXPECT_NE(rowsSeen[1], rowsSeen[2]);
    }
    EXPECT_NE(rowsSeen[0], rowsSeen[2]);
}

INSTANTIATE_TEST_SUITE_P(Lists, LeaveAList, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.name); });

// The roll call of a class of 30 with 3 absent pupils, by keys alone from the first pupil to "Enregistrer
// l'appel" pressed: Down to each absent pupil, A, then back to the button.
TEST_F(LongListKeys, ARollCallOfThirtyWithThreeAbsencesTakesAtMostFortyKeys) {
    open(kAttendance);
    auto* list = static_cast<RollCallList*>(named("attendanceList"));
    auto* save = static_cast<QPushButton*>(named("saveRollCallButton"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(save, nullptr);
    ASSERT_EQ(list->count(), kClassSize);
    const QStringList absent{QStringLiteral("elv_04"), QStringLiteral("elv_17"), QStringLiteral("elv_29")};

    list->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(list->currentPupilId(), QStringLiteral("elv_00"));
    ASSERT_EQ(list->focusedButtonName(), QStringLiteral("statusButton_P"));
    int keys = 0;
    const auto key = [&keys](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        press(k, modifiers);
        ++keys;
    };
    for (const QString& pupil : absent) {
        for (int guard = 0; guard < kClassSize && list->currentPupilId() != pupil; ++guard) key(Qt::Key_Down);
        ASSERT_EQ(list->currentPupilId(), pupil);
        key(Qt::Key_A);
        EXPECT_EQ(list->heldStatus(pupil), AttendanceStatus::absent);
        // The focus stays on the pupil's "A", ringed.
        EXPECT_EQ(list->focusedButtonName(), QStringLiteral("statusButton_A"));
    }
    for (int guard = 0; guard < 10 && QApplication::focusWidget() != save; ++guard)
        key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), save);
    key(Qt::Key_Return);
    settle();
    std::cout << "[ keys     ] roll call of " << kClassSize << " with " << absent.size() << " absences: " << keys
              << " keys" << std::endl;
    EXPECT_LE(keys, 40);

    const std::vector<AttendanceModel> saved =
        AttendanceRepository(db()).ofDay(QStringLiteral("cls_a"), container()->read(attendanceDateProvider));
    ASSERT_EQ(int(saved.size()), kClassSize);
    for (const AttendanceModel& record : saved)
        EXPECT_EQ(record.status,
                  absent.contains(record.studentId) ? AttendanceStatus::absent : AttendanceStatus::present)
            << record.studentId.toStdString();
    if (auto* host = MessageBarHost::find(m_shell)) host->dismissCurrent();
}

// A pupil's four statuses are one group: Left and Right choose the one beside, Up and Down keep the column; Tab
// from a pupil not present goes through its own fields, then out of the list.
TEST_F(LongListKeys, TheRollCallsArrowsChooseAndMoveInTheSameColumn) {
    open(kAttendance);
    auto* list = static_cast<RollCallList*>(named("attendanceList"));
    ASSERT_NE(list, nullptr);
    list->setFocus(Qt::TabFocusReason);
    settle();
    // The focused status shows the buttons' ring, held or not: dark round the blue of a held "P".
    const QString first = QStringLiteral("elv_00");
    const QString second = QStringLiteral("elv_01");
    const int heldRing = pixelsNear(list, first, AttendanceStatus::present, theme::ink);
    press(Qt::Key_Right);  // "A"
    press(Qt::Key_Down);   // the second pupil's "A", which it does not hold: blue
    EXPECT_EQ(list->heldStatus(second), AttendanceStatus::present);
    const int emptyRing = pixelsNear(list, second, AttendanceStatus::absent, theme::primary);
    press(Qt::Key_Up);
    press(Qt::Key_P);
    list->clearFocus();
    EXPECT_GT(heldRing, 100);
    EXPECT_LT(pixelsNear(list, first, AttendanceStatus::present, theme::ink), 10);
    EXPECT_GT(emptyRing, 100);
    EXPECT_LT(pixelsNear(list, second, AttendanceStatus::absent, theme::primary), 10);
    list->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(list->focusedButtonName(), QStringLiteral("statusButton_P"));

    press(Qt::Key_Right);
    EXPECT_EQ(list->heldStatus(QStringLiteral("elv_00")), AttendanceStatus::absent);
    press(Qt::Key_Right);
    EXPECT_EQ(list->heldStatus(QStringLiteral("elv_00")), AttendanceStatus::retard);
    EXPECT_EQ(list->focusedButtonName(), QStringLiteral("statusButton_R"));
    press(Qt::Key_Left);
    EXPECT_EQ(list->heldStatus(QStringLiteral("elv_00")), AttendanceStatus::absent);
    press(Qt::Key_E);
    EXPECT_EQ(list->heldStatus(QStringLiteral("elv_00")), AttendanceStatus::excuse);
    press(Qt::Key_A);

    // Down: the next pupil, on "A" still, which it does not hold.
    press(Qt::Key_Down);
    EXPECT_EQ(list->currentPupilId(), QStringLiteral("elv_01"));
    EXPECT_EQ(list->focusedButtonName(), QStringLiteral("statusButton_A"));
    EXPECT_EQ(list->heldStatus(QStringLiteral("elv_01")), AttendanceStatus::present);
    press(Qt::Key_Up);
    EXPECT_EQ(list->currentPupilId(), QStringLiteral("elv_00"));

    // The absent pupil: its status, the notice to its guardian, its reason, then out.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(list->noticeButton(QStringLiteral("elv_00"))));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(list->reasonField(QStringLiteral("elv_00"))));
    press(Qt::Key_Tab);
    EXPECT_FALSE(inside(list, QApplication::focusWidget()));
    // Shift+Tab comes back to the reason, and Up from the reason goes to the pupil before.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(list->reasonField(QStringLiteral("elv_00"))));
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->currentPupilId(), QStringLiteral("elv_01"));
}

}  // namespace
}  // namespace tav
