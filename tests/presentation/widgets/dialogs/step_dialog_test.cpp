/*
 * Tests StepDialog, a ModalDialog that pages through named steps with back and next buttons, step
 * bars and a "step n of total" line. The fixture opens a three-step wizard whose pages are line
 * edits named after their steps, so tests can find them and type into them. A step check callback
 * can refuse to move forward, and its message appears in the host's message bars. Next on the last
 * step emits finishRequested instead of moving; setBusy locks both buttons until the caller ends
 * the wizard with finishWith. The tests also cover which endings the cross and Escape give, how
 * the card fits into a smaller window, and the tab order.
 */
#include "presentation/widgets/dialogs/step_dialog.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/step_bars.h"
#include "presentation/widgets/messages/message_bar_host.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

class StepDialogTest : public testing::WindowTest {
protected:
    void SetUp() override {
        // Set before the base fixture's SetUp runs, so the window that is built already has this
        // 1366×768 size.
        m_size = QSize(1366, 768);
        WindowTest::SetUp();
        m_wizard = new StepDialog(host(), QStringLiteral("Inscription d'un élève"));
        for (const QString& name :
             {QStringLiteral("Tuteur légal"), QStringLiteral("État civil de l'élève"), QStringLiteral("Scolarité")}) {
            // Each page is named after its step so a test can reach a given step's field with
            // findChild.
            auto* page = new QLineEdit;
            page->setObjectName(name);
            m_wizard->addStep(name, page);
        }
        // Only the latest answer is kept; the optional stays empty until the wizard ends.
        m_wizard->openFor(host(), [this](const DialogResult& r) { m_result = r; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_wizard));
    }
    void TearDown() override {
        // Message bars raised by a refused step are removed so they do not carry over to later
        // tests.
        if (auto* bars = MessageBarHost::find(host())) delete bars;
    }
    void next() { QTest::mouseClick(m_wizard->nextButton(), Qt::LeftButton); }

    StepDialog* m_wizard = nullptr;
    std::optional<DialogResult> m_result;
};

TEST_F(StepDialogTest, WalksForwardAfterEachCheckAndBackWithoutOne) {
    auto* bars = m_wizard->findChild<StepBars*>(QStringLiteral("stepBars"));
    ASSERT_NE(bars, nullptr);
    // The step line joins the 1-based step number, the total and the step's name.
    EXPECT_EQ(m_wizard->stepLine(), QStringLiteral("Étape 1 sur 3  •  Tuteur légal"));
    // The first step has nowhere to go back to, so its back button is hidden.
    EXPECT_TRUE(m_wizard->backButton()->isHidden());
    EXPECT_EQ(m_wizard->nextButton()->text(), QStringLiteral("Suivant →"));
    // Step bars are lit up to and including the current step.
    EXPECT_TRUE(bars->isLit(0));
    EXPECT_FALSE(bars->isLit(1));

    bool guardianChosen = false;
    // The check gets the current step index; returning a message refuses the move, and nullopt
    // lets it through.
    m_wizard->setStepCheck([&](int step) -> std::optional<QString> {
        if (step == 0 && !guardianChosen) return QStringLiteral("Sélectionnez un tuteur ou créez-en un");
        return std::nullopt;
    });
    QSignalSpy refused(m_wizard, &StepDialog::stepRefused);
    next();
    EXPECT_EQ(m_wizard->currentStep(), 0);
    ASSERT_EQ(refused.count(), 1);
    // A refusal also puts its message in the host's message bar.
    EXPECT_EQ(MessageBarHost::find(host())->currentText(), QStringLiteral("Sélectionnez un tuteur ou créez-en un"));

    guardianChosen = true;
    next();
    EXPECT_EQ(m_wizard->currentStep(), 1);
    EXPECT_EQ(m_wizard->stepLine(), QStringLiteral("Étape 2 sur 3  •  État civil de l'élève"));
    EXPECT_TRUE(bars->isLit(1));
    // From the second step on, the back button is shown.
    EXPECT_FALSE(m_wizard->backButton()->isHidden());
    // What was typed on a step is still there after going back and forth.
    auto* identity = m_wizard->findChild<QLineEdit*>(QStringLiteral("État civil de l'élève"));
    // Text typed on step 2 has to survive a trip back to step 1 and forward to step 3, because the
    // pages are kept rather than rebuilt.
    QTest::keyClicks(identity, QStringLiteral("Awa"));
    QTest::mouseClick(m_wizard->backButton(), Qt::LeftButton);
    EXPECT_EQ(m_wizard->currentStep(), 0);
    next();
    next();
    EXPECT_EQ(m_wizard->currentStep(), 2);
    // On the last step, next becomes the save action.
    EXPECT_EQ(m_wizard->nextButton()->text(), QStringLiteral("Enregistrer"));
    EXPECT_EQ(identity->text(), QStringLiteral("Awa"));
}

TEST_F(StepDialogTest, TheLastStepAsksToFinishAndStaysBusyUntilTold) {
    QSignalSpy finish(m_wizard, &StepDialog::finishRequested);
    next();
    next();
    EXPECT_EQ(finish.count(), 0);
    // Only Next on the last step asks to finish; the two before it just advanced.
    next();
    ASSERT_EQ(finish.count(), 1);
    // While busy, both buttons are disabled, so a second click cannot send a second finish
    // request.
    m_wizard->setBusy(true);
    EXPECT_FALSE(m_wizard->backButton()->isEnabled());
    EXPECT_FALSE(m_wizard->nextButton()->isEnabled());
    next();
    EXPECT_EQ(finish.count(), 1);
    // Clearing the busy state without answering leaves the wizard on its last step with its
    // entries intact.
    m_wizard->setBusy(false);  // the save failed: the step and its entries stay
    EXPECT_TRUE(m_wizard->backButton()->isEnabled());
    EXPECT_EQ(m_wizard->currentStep(), 2);
    m_wizard->finishWith(true);
    ASSERT_TRUE(m_result.has_value());
    EXPECT_EQ(m_result->valueAs<bool>(), true);
}

TEST_F(StepDialogTest, TheCloseCrossCancelsAndEscapeDismisses) {
    // The wizard shows the close cross, and it answers with a cancellation.
    QTest::mouseClick(m_wizard->findChild<QWidget*>(QStringLiteral("modalDialogClose")), Qt::LeftButton);
    ASSERT_TRUE(m_result.has_value());
    EXPECT_TRUE(m_result->isCancelled());

    m_result.reset();
    // A second, one-step wizard is needed because the first has already ended.
    auto* other = new StepDialog(host(), QStringLiteral("Modifier l'élève"));
    other->addStep(QStringLiteral("Tuteur légal"), new QWidget);
    other->openFor(host(), [this](const DialogResult& r) { m_result = r; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
    QTest::keyClick(other, Qt::Key_Escape);
    ASSERT_TRUE(m_result.has_value());
    EXPECT_TRUE(m_result->isDismissed());
}

TEST_F(StepDialogTest, TheCardKeepsItsSizeWithinTheWindow) {
    // At 1366×768 the card keeps its full 620×640 size.
    EXPECT_EQ(m_wizard->card()->size(), QSize(620, 640));
    // A window lower than the card: the card is made lower, never the window higher; it leaves the margin above
    // it and the message bars' room below it.
    host()->window()->resize(1100, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_wizard->geometry().size(), QSize(1100, 600));
    // Only the height shrinks: 600 minus the 8-pixel top margin and the message bars' room, and
    // the width stays 620.
    EXPECT_EQ(m_wizard->card()->size(), QSize(620, 600 - 8 - MessageBarHost::kRoom));
}

// The wizard's cross is its last stop, after the step's fields, "← Précédent" and "Suivant →" (made before the
// pages, the buttons came after them and the cross before them).
TEST_F(StepDialogTest, TabEndsOnTheButtonsThenTheCross) {
    // Moves to step 2 so its line edit is the starting point for tabbing.
    QTest::mouseClick(m_wizard->nextButton(), Qt::LeftButton);
    auto* field = m_wizard->findChild<QLineEdit*>(QStringLiteral("État civil de l'élève"));
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::TabFocusReason);
    QStringList stops;
    // Three Tab presses, recording where the focus lands after each.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(stops, QStringList({QStringLiteral("stepDialogBack"), QStringLiteral("stepDialogNext"),
                                  QStringLiteral("modalDialogClose")}));
}

}  // namespace
}  // namespace tav
