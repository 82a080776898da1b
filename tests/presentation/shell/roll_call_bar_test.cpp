// The roll call of a class of forty, saved from the keyboard with the current pupil low in the view: the message bar
// that says so makes room under the screen, and the pupil's line stays whole above it, where the keyboard goes on.
#include "presentation/screens/attendance/attendance_screen.h"
#include "presentation/screens/attendance/roll_call_list.h"
#include "presentation/shell/shell_window.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/message_bar_host.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::School;
using testing::settle;

class RollCallBar : public testing::ShellWindowTest {
protected:
    void writeSchool(School& school) override {
        school.addClass(QStringLiteral("cls_a"), QStringLiteral("CM2 A"));
        for (int i = 0; i < 40; ++i)
            school.addPupil(QStringLiteral("elv_%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("cls_a"));
    }
    void SetUp() override {
        ShellWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // The bar stays until the test has looked.
        MessageBarHost::of(m_shell)->setTimer(nullptr);
    }
};

TEST_F(RollCallBar, TheCurrentPupilStaysAboveTheBarOfTheSave) {
    auto* screen = qobject_cast<AttendanceScreen*>(open(testing::director::kAttendance));
    ASSERT_NE(screen, nullptr);
    RollCallList* list = screen->rollCall();
    auto* page = screen->findChild<QScrollArea*>(QStringLiteral("pageBody"));
    ASSERT_NE(page, nullptr);
    QWidget* view = page->viewport();
    const auto lineInView = [&] {
        const QRect button = list->statusButtonRect(list->currentPupilId(), AttendanceStatus::present);
        return QRect(0, list->mapTo(view, button.topLeft()).y(), view->width(), button.height());
    };

    // Down from the first pupil until the current one is the lowest the view shows whole but one.
    list->setFocus(Qt::TabFocusReason);
    settle();
    for (int i = 0; i < 40 && lineInView().bottom() + 2 * lineInView().height() < view->height(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(view->rect().contains(lineInView()));
    const QString pupil = list->currentPupilId();
    QTest::keyClick(list, Qt::Key_A);
    settle();

    // The save, from its button: the bar shows and the screen above it ends higher.
    auto* save = screen->findChild<QPushButton*>(QStringLiteral("saveRollCallButton"));
    save->setFocus(Qt::TabFocusReason);
    const int before = view->height();
    QTest::keyClick(save, Qt::Key_Space);
    settle();
    ASSERT_EQ(MessageBarHost::find(m_shell)->currentText(), QStringLiteral("Appel enregistré"));
    ASSERT_LT(view->height(), before);
    EXPECT_EQ(QApplication::focusWidget(), list) << "the keyboard goes on in the roll call";
    EXPECT_EQ(list->currentPupilId(), pupil);
    EXPECT_TRUE(view->rect().contains(lineInView()))
        << lineInView().top() << "+" << lineInView().height() << " in " << view->height();
}

}  // namespace
}  // namespace tav
