#include "presentation/providers/account_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/attendance/day_stepper.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/shell/shell_world.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/messages/message_bar_host.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tav {
namespace {

using testing::School;
using testing::settle;

constexpr int kPupilsSection = 1;
constexpr int kMarksSection = 4;
constexpr int kAttendanceSection = 9;
constexpr int kReportsSection = 10;

class ShellSession : public testing::ThemedTest {
protected:
    void SetUp() override {
        ThemedTest::SetUp();
        m_school.setYear(testing::kYear);
        m_school.addClass(QStringLiteral("cls_a"), QStringLiteral("CM2 A"));
        for (int i = 0; i < 5; ++i) m_school.addPupil(QStringLiteral("elv_%1").arg(i), QStringLiteral("cls_a"));
        m_container = m_school.open();
        m_window.setCentralWidget(new QWidget);
        new QVBoxLayout(m_window.centralWidget());
        m_window.centralWidget()->layout()->setContentsMargins(0, 0, 0, 0);
        m_window.resize(1280, 720);
    }
    void TearDown() override {
        delete m_shell;
        settle();
        m_container.reset();
        ThemedTest::TearDown();
    }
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

    DayStepper* stepper() const { return m_shell->sectionScreen()->findChild<DayStepper*>(); }
    QDateTime day() const { return m_container->read(attendanceDateProvider); }

    School m_school;
    std::unique_ptr<state::Container> m_container;
    QMainWindow m_window;
    QPointer<AppShell> m_shell;
};

TEST_F(ShellSession, TheNextPersonSeesThePupilsListWithoutTheLastOnesSearch) {
    AppShell* shell = signIn(UserRole::secretaire);
    shell->selectSection(1);
    settle();
    auto* search = shell->findChild<QLineEdit*>(QStringLiteral("studentSearch"));
    ASSERT_NE(search, nullptr);
    testing::typeKeys(search, QStringLiteral("elv_3"));
    m_container->notifier(studentClassFilterProvider).setState(QStringLiteral("cls_a"));
    settle();
    ASSERT_EQ(shell->findChild<QLabel*>(QStringLiteral("pageSubtitle"))->text(), QStringLiteral("1 élève"));

    signOut();
    shell = signIn(UserRole::comptable);
    shell->selectSection(1);
    settle();
    EXPECT_EQ(m_container->read(studentSearchProvider), QString());
    EXPECT_EQ(m_container->read(studentClassFilterProvider), std::nullopt);
    EXPECT_EQ(shell->findChild<QLineEdit*>(QStringLiteral("studentSearch"))->text(), QString());
    EXPECT_EQ(shell->findChild<QLabel*>(QStringLiteral("pageSubtitle"))->text(), QStringLiteral("5 élèves"));
}

TEST_F(ShellSession, TheSameAccountChangingItsPinKeepsItsSearch) {
    signIn(UserRole::secretaire);
    m_container->notifier(studentSearchProvider).setState(QStringLiteral("Diop"));
    UserModel same = testing::userWithRole(UserRole::secretaire);
    same.pinHash = QStringLiteral("autre");
    m_container->notifier(currentUserProvider).signIn(same);
    settle();
    EXPECT_EQ(m_container->read(studentSearchProvider), QStringLiteral("Diop"));
}

TEST_F(ShellSession, ABarStaysInItsSectionAndKeepsTheLastRowsClear) {
    AppShell* shell = signIn(UserRole::directeur);
    shell->selectSection(10);
    settle();
    MessageBarHost* host = MessageBarHost::of(shell);
    host->setTimer(nullptr);  // plain bars stay until closed here
    QWidget* screen = shell->sectionScreen();
    const int screenHeight = screen->height();
    MessageBars::post(screen, QStringLiteral("49 bulletins enregistrés"),
                      {.action = MessageBarAction{QStringLiteral("Ouvrir le dossier"), [] {}}});
    settle();
    ASSERT_EQ(host->currentText(), QStringLiteral("49 bulletins enregistrés"));
    // The screen ends above the bar, which takes the room kept for it: its last rows are not under it, and the
    // screen keeps its height.
    const int barTop = host->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_LE(screen->mapToGlobal(QPoint(0, screen->height())).y(), barTop);
    EXPECT_EQ(screen->height(), screenHeight);

    // Another section: the bar and its action are gone.
    MessageBars::showAction(screen, QStringLiteral("Enregistré dans Le Tavelune\\Bulletins"), QStringLiteral("Ouvrir"),
                            [] {});
    shell->selectSection(6);
    settle();
    EXPECT_EQ(host->currentText(), QString());
    EXPECT_EQ(host->queuedCount(), 0);
    EXPECT_EQ(shell->sectionScreen()->height(), screenHeight);

    // A bar without action goes with its section too: it would show over another one.
    MessageBars::show(shell->sectionScreen(), QStringLiteral("Appel enregistré"));
    shell->selectSection(9);
    settle();
    EXPECT_EQ(host->currentText(), QString());

    // Signing out leaves nothing to the next person.
    MessageBars::showAction(shell->sectionScreen(), QStringLiteral("Sauvegarde créée : 2 Ko"),
                            QStringLiteral("Ouvrir le dossier"), [] {});
    settle();
    signOut();
    EXPECT_EQ(host->currentText(), QString());
}

// A bar without action, the commonest (an error after "Ouvrir"), over the pupils' list scrolled to its end: the
// last pupil stays in sight above the bar, and the search field above the list does not move.
TEST_F(ShellSession, AnErrorBarLeavesTheLastPupilInSight) {
    for (int i = 5; i < 60; ++i) m_school.addPupil(QStringLiteral("elv_%1").arg(i), QStringLiteral("cls_a"));
    AppShell* shell = signIn(UserRole::secretaire);
    shell->selectSection(1);
    settle();
    auto* table = shell->findChild<QTableView*>(QStringLiteral("studentTable"));
    auto* search = shell->findChild<QLineEdit*>(QStringLiteral("studentSearch"));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(table->model()->rowCount(), 60);
    table->scrollToBottom();
    settle();
    const QPoint searchAt = search->mapToGlobal(QPoint(0, 0));

    MessageBars::showError(shell->sectionScreen(), QStringLiteral("Le dossier n'a pas pu être ouvert"));
    settle();
    MessageBarHost* host = MessageBarHost::find(shell);
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->currentText(), QStringLiteral("Erreur : Le dossier n'a pas pu être ouvert"));
    testing::snapshot(&m_window, QStringLiteral("students_error_bar"));
    const QRect lastRow = table->visualRect(table->model()->index(59, 0));
    EXPECT_TRUE(table->viewport()->rect().contains(lastRow));
    EXPECT_LT(table->viewport()->mapToGlobal(lastRow.bottomLeft()).y(), host->geometry().top());
    EXPECT_EQ(search->mapToGlobal(QPoint(0, 0)), searchAt);
    host->dismissCurrent();
}

// The roll call's day belongs to the person taking it: kept while they move between sections, back to today for
// whoever signs in next.
TEST_F(ShellSession, StaysWithinASessionAndIsTodayForTheNextPerson) {
    const QDateTime today = QDate::currentDate().startOfDay();
    AppShell* shell = signIn(UserRole::secretaire);
    shell->selectSection(kAttendanceSection);
    settle();
    ASSERT_NE(stepper(), nullptr);
    QTest::mouseClick(stepper()->previousButton(), Qt::LeftButton);
    settle();
    QTest::mouseClick(stepper()->previousButton(), Qt::LeftButton);
    settle();
    const QDateTime chosen = today.date().addDays(-2).startOfDay();
    ASSERT_EQ(day(), chosen);

    // Another section and back: the same person finds the day they chose.
    shell->selectSection(kPupilsSection);
    settle();
    shell->selectSection(kAttendanceSection);
    settle();
    EXPECT_EQ(day(), chosen);
    EXPECT_EQ(stepper()->day(), chosen.date());
    EXPECT_TRUE(stepper()->nextButton()->isEnabled());

    // The next person opens the roll call on today, whoever they are.
    signOut();
    EXPECT_EQ(day(), today);
    shell = signIn(UserRole::directeur);
    shell->selectSection(kAttendanceSection);
    settle();
    EXPECT_EQ(day(), today);
    EXPECT_EQ(stepper()->day(), today.date());
    EXPECT_EQ(stepper()->dayField()->shownText(), QStringLiteral("Aujourd'hui"));
    EXPECT_FALSE(stepper()->nextButton()->isEnabled());
}

// The term belongs to the person entering marks, as the roll call's day: kept across sections, the first term
// again for whoever signs in next (the director's "Trimestre 3" is no teacher's).
TEST_F(ShellSession, TheTermStaysWithinASessionAndIsTheFirstForTheNextPerson) {
    const auto termShown = [this](int section) {
        m_shell->selectSection(section);
        settle();
        auto* choice = m_shell->sectionScreen()->findChild<ChoiceCombo*>(QStringLiteral("termChoice"));
        return choice ? choice->value().toInt() : 0;
    };
    AppShell* shell = signIn(UserRole::directeur);
    ASSERT_EQ(termShown(kMarksSection), 1);
    auto* choice = shell->sectionScreen()->findChild<ChoiceCombo*>(QStringLiteral("termChoice"));
    ASSERT_NE(choice, nullptr);
    choice->setCurrentIndex(choice->indexOfValue(3));
    emit choice->activated(choice->currentIndex());
    settle();
    ASSERT_EQ(m_container->read(selectedTermProvider), 3);
    EXPECT_EQ(termShown(kPupilsSection), 0);
    EXPECT_EQ(termShown(kMarksSection), 3);
    EXPECT_EQ(termShown(kReportsSection), 3);

    signOut();
    EXPECT_EQ(m_container->read(selectedTermProvider), 1);
    signIn(UserRole::enseignant);
    EXPECT_EQ(termShown(kMarksSection), 1);
    EXPECT_EQ(termShown(kReportsSection), 1);
}

TEST_F(ShellSession, TheSameAccountSignedInAgainWithANewPinKeepsItsDay) {
    signIn(UserRole::secretaire);
    const QDateTime chosen = QDate::currentDate().addDays(-5).startOfDay();
    m_container->notifier(attendanceDateProvider).set(chosen);
    UserModel same = testing::userWithRole(UserRole::secretaire);
    same.pinHash = QStringLiteral("autre");
    m_container->notifier(currentUserProvider).signIn(same);
    settle();
    EXPECT_EQ(day(), chosen);
}

}  // namespace
}  // namespace tav
