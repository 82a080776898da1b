// The roll call of a class of forty, saved with the current pupil low in the view: "Appel enregistré" shows in the
// room kept for it, and the pupils' lines stay where they were, each as much in sight and as clickable as before,
// however low; the keyboard goes on where it was.
#include "presentation/screens/attendance/attendance_screen.h"
#include "presentation/screens/attendance/roll_call_list.h"
#include "presentation/shell/shell_window.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/messages/message_bar_host.h"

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

TEST_F(RollCallBar, TheLinesStayInPlaceAndClickableWhileTheSaveIsSaid) {
    auto* screen = qobject_cast<AttendanceScreen*>(open(testing::director::kAttendance));
    ASSERT_NE(screen, nullptr);
    RollCallList* list = screen->rollCall();
    auto* page = screen->findChild<QScrollArea*>(QStringLiteral("pageBody"));
    ASSERT_NE(page, nullptr);
    QWidget* view = page->viewport();
    const QRect viewOnScreen(view->mapToGlobal(QPoint(0, 0)), view->size());
    // A status button where the screen shows it; empty when the view shows none of it.
    const auto buttonOnScreen = [&](const QString& pupil, AttendanceStatus status) {
        const QRect button = list->statusButtonRect(pupil, status);
        return QRect(list->mapToGlobal(button.topLeft()), button.size()) & viewOnScreen;
    };

    // Down from the first pupil until the current one is the lowest the view shows whole but one.
    const auto lineInView = [&] {
        const QRect button = list->statusButtonRect(list->currentPupilId(), AttendanceStatus::present);
        return QRect(0, list->mapTo(view, button.topLeft()).y(), view->width(), button.height());
    };
    list->setFocus(Qt::TabFocusReason);
    settle();
    for (int i = 0; i < 40 && lineInView().bottom() + 2 * lineInView().height() < view->height(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(view->rect().contains(lineInView()));
    const QString pupil = list->currentPupilId();
    QTest::keyClick(list, Qt::Key_A);
    settle();
    // The lowest pupil the view shows any of, and where each line's buttons are.
    QString lowest;
    QHash<QString, QRect> before;
    for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("elv_%1").arg(i, 2, 10, QLatin1Char('0'));
        const QRect shown = buttonOnScreen(id, AttendanceStatus::absent);
        before.insert(id, shown);
        if (!shown.isEmpty()) lowest = id;
    }
    ASSERT_FALSE(lowest.isEmpty());

    // The save, from its button: the bar shows, and nothing under the pointer has moved.
    auto* save = screen->findChild<QPushButton*>(QStringLiteral("saveRollCallButton"));
    save->setFocus(Qt::TabFocusReason);
    QTest::keyClick(save, Qt::Key_Space);
    settle();
    MessageBarHost* host = MessageBarHost::find(m_shell);
    ASSERT_EQ(host->currentText(), QStringLiteral("Appel enregistré"));
    testing::snapshot(&m_window, QStringLiteral("roll_call_saved"));
    EXPECT_EQ(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()), viewOnScreen);
    EXPECT_FALSE(viewOnScreen.intersects(host->geometry())) << "the bar covers the pupils";
    for (auto line = before.cbegin(); line != before.cend(); ++line)
        EXPECT_EQ(buttonOnScreen(line.key(), AttendanceStatus::absent), line.value()) << line.key().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), list) << "the keyboard goes on in the roll call";
    EXPECT_EQ(list->currentPupilId(), pupil);

    // The lowest line, even cut by the view's edge, answers a click on what shows of it while the bar is there.
    const QRect absent = before.value(lowest);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->mapFromGlobal(absent.center()));
    settle();
    EXPECT_EQ(list->heldStatus(lowest), AttendanceStatus::absent);
    EXPECT_EQ(host->currentText(), QStringLiteral("Appel enregistré"));
}

}  // namespace
}  // namespace tav
