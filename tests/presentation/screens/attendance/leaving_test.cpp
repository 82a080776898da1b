/*
 * Drives the application shell over the attendance screen to check what happens to roll-call marks
 * when the user moves to another section. The fixture builds one shell lazily on first use, opens
 * section 9 (the roll call) and lets pending events run. roll() re-reads the shell's current
 * screen on every call, so it turns null once the shell has moved on. Each test marks or saves
 * through real clicks, asks for section 1, then checks the selected section, any ConfirmDialog
 * under the roll call and the stored marks.
 */
#include "presentation/screens/attendance/attendance_fixture.h"

#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/shell/nav_entry.h"
#include "presentation/screens/shell/sidebar.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"

#include <QPushButton>

namespace tav {
namespace {

using testing::AttendanceTest;
using testing::settle;

// The shell asks the roll call before replacing it: marks the user changed and did not save are dropped
// only once the user agrees; the pre-fill alone never holds the user back.
class LeavingTest : public AttendanceTest {
protected:
    // Built on the first call so every test starts from a roll call that has just opened; later
    // calls return the same shell. settle() after selectSection lets the screen load before any
    // check reads it.
    AppShell& shell() {
        if (!m_shell) {
            m_shell = std::make_unique<AppShell>(*container);
            m_shell->resize(1366, 768);
            m_shell->show();
            m_shell->selectSection(9);
            settle();
        }
        return *m_shell;
    }
    // Yields null when the current section screen is not an AttendanceScreen, which is how the
    // tests see that the roll call was replaced.
    AttendanceScreen* roll() { return qobject_cast<AttendanceScreen*>(shell().sectionScreen()); }
    // Clicks the centre of the absent button in the pupil's row, so the mark goes through the
    // list's own mouse handling.
    void tapAbsent(const StudentModel& pupil) {
        RollCallList* lines = roll()->rollCall();
        QTest::mouseClick(lines, Qt::LeftButton, {},
                          lines->statusButtonRect(pupil.id, AttendanceStatus::absent).center());
    }
    // The shell goes first so it never outlives the container it was built on.
    void TearDown() override {
        m_shell.reset();
        AttendanceTest::TearDown();
    }

private:
    std::unique_ptr<AppShell> m_shell;
};

// Right after opening, the roll call reports itself unsaved, yet a plain section change goes
// through with no question.
TEST_F(LeavingTest, ThePrefillAloneLetsTheSectionGo) {
    ASSERT_TRUE(roll());
    EXPECT_TRUE(roll()->isUnsaved());
    shell().selectSection(1);
    settle();
    EXPECT_EQ(shell().selectedSection(), 1);
    EXPECT_FALSE(roll());
}

TEST_F(LeavingTest, ChangedMarksAskBeforeTheyAreDropped) {
    ASSERT_TRUE(roll());
    const auto pupils = pupilsOf(firstClass());
    tapAbsent(pupils[0]);
    settle();

    // Leaving through the sidebar entry opens the question while the shell stays on section 9 with
    // its entry still highlighted.
    QTest::mouseClick(shell().sidebar()->entry(1), Qt::LeftButton);
    settle();
    auto* question = roll()->findChild<ConfirmDialog*>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->confirmButton()->text(), "Abandonner");
    EXPECT_EQ(shell().selectedSection(), 9);
    EXPECT_TRUE(shell().sidebar()->entry(9)->isSelected());
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell().selectedSection(), 9);
    ASSERT_TRUE(roll());
    // Cancelling keeps the working copy: the pupil is still marked absent.
    EXPECT_EQ(roll()->workingCopy().value(pupils[0].id).status, AttendanceStatus::absent);

    // Dismissing the question (Escape) keeps the marks too.
    shell().selectSection(1);
    settle();
    question = roll()->findChild<ConfirmDialog*>();
    ASSERT_TRUE(question);
    QTest::keyClick(question, Qt::Key_Escape);
    settle();
    EXPECT_EQ(shell().selectedSection(), 9);

    shell().selectSection(1);
    settle();
    question = roll()->findChild<ConfirmDialog*>();
    ASSERT_TRUE(question);
    // Only the confirm button lets the shell move on.
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell().selectedSection(), 1);
    EXPECT_TRUE(shell().sidebar()->entry(1)->isSelected());
    // Confirming drops the changed marks, so nothing is stored for the first class today.
    EXPECT_TRUE(storedOf(firstClass(), today()).empty());
}

// Once the marks are saved, leaving asks nothing, and every pupil of the class has a stored mark.
TEST_F(LeavingTest, SavedMarksLeaveWithoutAQuestion) {
    ASSERT_TRUE(roll());
    const auto pupils = pupilsOf(firstClass());
    tapAbsent(pupils[0]);
    QTest::mouseClick(roll()->findChild<QPushButton*>("saveRollCallButton"), Qt::LeftButton);
    settle();
    shell().selectSection(1);
    settle();
    EXPECT_EQ(shell().selectedSection(), 1);
    EXPECT_EQ(storedOf(firstClass(), today()).size(), pupils.size());
}

}  // namespace
}  // namespace tav
