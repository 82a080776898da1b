// The roll call's day belongs to the person taking it: kept while they move between sections, back to
// today for whoever signs in next.
#include "presentation/providers/account_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/attendance/day_stepper.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/shell/shell_world.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/date_field.h"

#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tav {
namespace {

using testing::School;
using testing::settle;

// Section indices passed to AppShell::selectSection; the test finds the DayStepper only in
// kAttendance's screen and uses kPupils only as somewhere else to go.
constexpr int kAttendance = 9;
constexpr int kPupils = 1;

// One class of four pupils, opened into a container that outlives every shell, so provider state
// can be read after a sign-out has removed the shell.
class RollCallDay : public testing::ThemedTest {
protected:
    void SetUp() override {
        ThemedTest::SetUp();
        m_school.setYear(testing::kYear);
        m_school.addClass(QStringLiteral("cls_a"), QStringLiteral("CM2 A"));
        for (int i = 0; i < 4; ++i) m_school.addPupil(QStringLiteral("elv_%1").arg(i), QStringLiteral("cls_a"));
        m_container = m_school.open();
        // A zero-margin vertical layout in a central widget that stays, so each signIn can add a
        // new shell to it and signOut can take it out again.
        m_window.setCentralWidget(new QWidget);
        new QVBoxLayout(m_window.centralWidget());
        m_window.centralWidget()->layout()->setContentsMargins(0, 0, 0, 0);
        m_window.resize(1280, 720);
    }
    // The shell is built on a reference to the container, so it is deleted and events settled
    // before the container is reset; if signOut already deleted it, the QPointer is null and the
    // delete does nothing.
    void TearDown() override {
        delete m_shell;
        settle();
        m_container.reset();
        ThemedTest::TearDown();
    }
    // Signs in through the provider before building the shell, so the AppShell starts already
    // knowing who is signed in.
    AppShell* signIn(UserRole role) {
        m_container->notifier(currentUserProvider).signIn(testing::userWithRole(role));
        m_shell = new AppShell(*m_container, m_window.centralWidget());
        m_window.centralWidget()->layout()->addWidget(m_shell);
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        settle();
        return m_shell;
    }
    // As the router does: the shell leaves the window once nobody is signed in.
    void signOut() {
        m_container->notifier(currentUserProvider).signOut();
        m_window.centralWidget()->layout()->removeWidget(m_shell);
        m_shell->deleteLater();
        settle();
    }
    // Looked up again on every call, so it finds whatever DayStepper the current section screen
    // holds, or null if it holds none.
    DayStepper* stepper() const { return m_shell->sectionScreen()->findChild<DayStepper*>(); }
    // Read from the provider, not from a widget, so it still works after signOut when no shell
    // exists.
    QDateTime day() const { return m_container->read(attendanceDateProvider); }

    School m_school;
    std::unique_ptr<state::Container> m_container;
    QMainWindow m_window;
    QPointer<AppShell> m_shell;
};

TEST_F(RollCallDay, StaysWithinASessionAndIsTodayForTheNextPerson) {
    const QDateTime today = QDate::currentDate().startOfDay();
    AppShell* shell = signIn(UserRole::secretaire);
    shell->selectSection(kAttendance);
    settle();
    ASSERT_NE(stepper(), nullptr);
    QTest::mouseClick(stepper()->previousButton(), Qt::LeftButton);
    settle();
    QTest::mouseClick(stepper()->previousButton(), Qt::LeftButton);
    settle();
    // Two clicks on the previous button from today: today minus 2, at the start of that day.
    const QDateTime chosen = today.date().addDays(-2).startOfDay();
    ASSERT_EQ(day(), chosen);

    // Another section and back: the same person finds the day they chose.
    shell->selectSection(kPupils);
    settle();
    shell->selectSection(kAttendance);
    settle();
    EXPECT_EQ(day(), chosen);
    EXPECT_EQ(stepper()->day(), chosen.date());
    // The next button is enabled here because the chosen day is before today; it is disabled when
    // the stepper shows today.
    EXPECT_TRUE(stepper()->nextButton()->isEnabled());

    // The next person opens the roll call on today, whoever they are.
    signOut();
    // Checked before any new shell exists, so the reset to today comes from the sign-out itself.
    EXPECT_EQ(day(), today);
    shell = signIn(UserRole::directeur);
    shell->selectSection(kAttendance);
    settle();
    EXPECT_EQ(day(), today);
    EXPECT_EQ(stepper()->day(), today.date());
    EXPECT_EQ(stepper()->dayField()->shownText(), QStringLiteral("Aujourd'hui"));
    EXPECT_FALSE(stepper()->nextButton()->isEnabled());
}

TEST_F(RollCallDay, TheSameAccountSignedInAgainWithANewPinKeepsItsDay) {
    signIn(UserRole::secretaire);
    const QDateTime chosen = QDate::currentDate().addDays(-5).startOfDay();
    // Set through the notifier rather than the stepper, so only the provider's rule is tested.
    m_container->notifier(attendanceDateProvider).set(chosen);
    UserModel same = testing::userWithRole(UserRole::secretaire);
    same.pinHash = QStringLiteral("autre");
    // Same role, only pinHash changed: this does not count as another person, so the day stays.
    m_container->notifier(currentUserProvider).signIn(same);
    settle();
    EXPECT_EQ(day(), chosen);
}

}  // namespace
}  // namespace tav
