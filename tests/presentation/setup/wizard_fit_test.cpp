// How the wizard sits on a small screen and answers the keyboard: drop-down lists that show every
// entry in the theme's colours, swatches and cards reached with Tab and chosen with Space or Enter,
// and message bars that leave the navigation buttons in view.
#include "presentation/providers/test_app.h"
#include "presentation/screens/setup/colour_swatches.h"
#include "presentation/screens/setup/setup_wizard_screen.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/messages/message_bar.h"
#include "presentation/widgets/messages/message_bar_host.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::containerOver;
using testing::messageBarText;
using testing::settle;
using testing::TempDatabase;

class WizardFitTest : public testing::ThemedTest {
protected:
    // Each test gets a container over its own temporary database and a wizard built on it with a
    // fixed date in place of the real clock, so anything the wizard derives from the date is the
    // same on every run.
    void SetUp() override {
        ThemedTest::SetUp();
        container = containerOver(file.path());
        wizard = std::make_unique<SetupWizardScreen>(*container, nullptr, [] { return QDate(2026, 8, 1); });
        wizard->resize(1366, 705);
        wizard->show();
        // The wizard is made the active window so that setFocus and simulated keys in the tests
        // land in it; settle then lets layout finish before anything is measured.
        QApplication::setActiveWindow(wizard.get());
        settle();
    }
    void TearDown() override {
        // An open drop-down popup is closed before the wizard goes, so no popup stays active into
        // the next test.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        wizard.reset();
        settle();
        ThemedTest::TearDown();
    }

    template <class T = QWidget>
    T* child(const QString& name) {
        // findChild searches all descendants and yields nullptr when no widget of that type and
        // name exists, so callers assert on the result before using it.
        return wizard->findChild<T*>(name);
    }
    void next(int times) {
        for (int i = 0; i < times; ++i) {
            // The button is looked up again on each pass, and settle runs after each click, so the
            // next step is laid out before the following click.
            QTest::mouseClick(child<QPushButton>(QStringLiteral("nextButton")), Qt::LeftButton);
            settle();
        }
    }
    // The chain of names that Tab walks from `start`, `count` steps long.
    QStringList tabWalk(QWidget* start, int count) {
        start->setFocus(Qt::TabFocusReason);
        settle();
        QStringList names;
        for (int i = 0; i < count; ++i) {
            // The name is read before each Tab, so the first entry is `start` itself and the last
            // is where focus stands after count - 1 presses.
            QWidget* focused = QApplication::focusWidget();
            // A field's line edit stands for its field.
            if (focused && focused->objectName() == QStringLiteral("inputFieldEdit")) focused = focused->parentWidget();
            names << (focused ? focused->objectName() : QStringLiteral("<none>"));
            // Tab goes to whatever holds focus now, not to `start`, so each press moves on from
            // where the previous one left focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
        }
        return names;
    }

    TempDatabase file;
    std::unique_ptr<state::Container> container;
    std::unique_ptr<SetupWizardScreen> wizard;
};

TEST_F(WizardFitTest, EveryDropDownListShowsAllItsEntriesInTheThemesColours) {
    // Three Next clicks move from the first step to the step that holds the three drop-down lists.
    next(3);
    for (const char* name : {"academicYear", "currency", "language"}) {
        SCOPED_TRACE(name);
        auto* combo = child<QComboBox>(QString::fromLatin1(name));
        ASSERT_NE(combo, nullptr);
        combo->showPopup();
        settle();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        // A maximum of 0 means the list needs no scrolling; with the per-row check below, no entry
        // is hidden or clipped.
        EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "nothing to scroll to";
        const QRect room = list->viewport()->rect();
        for (int row = 0; row < combo->count(); ++row) {
            const QRect entry = list->visualRect(combo->model()->index(row, 0));
            EXPECT_TRUE(room.contains(entry)) << combo->itemText(row).toStdString() << " is cut";
            EXPECT_GE(entry.height(), 28) << "entries are as tall as a line of the page";
        }
        // The highlighted entry (the current one when the list opens) is pale blue, not the platform's.
        const QRect current = list->visualRect(combo->model()->index(combo->currentIndex(), 0));
        // The viewport is rendered to an image; sampling 4 px inside the right edge at mid-height
        // reads the highlight background rather than the entry's text.
        const QImage picture = list->viewport()->grab().toImage();
        EXPECT_EQ(QColor(picture.pixel(current.right() - 4, current.center().y())), theme::primarySoft);
        combo->hidePopup();
        settle();
    }
    // Six academic years are offered; only the last one's text is checked.
    EXPECT_EQ(child<QComboBox>(QStringLiteral("academicYear"))->count(), 6);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("academicYear"))->itemText(5), QStringLiteral("2030-2031"));
}

TEST_F(WizardFitTest, StepsScrollOnlyWhenTheyAreTallerThanTheWindow) {
    auto* area = wizard->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    // Maximised at 1366 x 768: no step scrolls.
    for (int step = 0; step < SetupWizardScreen::kStepCount; ++step) {
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "step " << step + 1;
        // Next is clicked after every step except the last, so the loop ends on the final step.
        if (step + 1 < SetupWizardScreen::kStepCount) next(1);
    }
    // At 150 % on 1920 x 1080 the first step scrolls, but a short step is not as tall as the tallest one.
    wizard->resize(1280, 645);
    settle();
    // The walk runs from the last step down to the second, clicking Back after each check, so the
    // first step, which may scroll at this size, is never checked.
    for (int step = SetupWizardScreen::kStepCount - 1; step > 0; --step) {
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "step " << step + 1;
        QTest::mouseClick(child<QPushButton>(QStringLiteral("backButton")), Qt::LeftButton);
        settle();
    }
}

TEST_F(WizardFitTest, TabWalksTheFirstStepInReadingOrder) {
    QStringList expected{QStringLiteral("schoolName"), QStringLiteral("address"), QStringLiteral("city"),
                         QStringLiteral("matricule")};
    // One swatch per colour, in the order choices() returns them, follows the four fields.
    for (const QString& colour : ColourSwatches::choices()) expected << QStringLiteral("swatch") + colour;
    // schoolName listed again after nextButton shows that Tab wraps back to the first field.
    expected << QStringLiteral("nextButton") << QStringLiteral("schoolName");
    // The walk starts on the line edit, which tabWalk reports as its InputField, so the first name
    // is schoolName.
    EXPECT_EQ(tabWalk(child<InputField>(QStringLiteral("schoolName"))->lineEdit(), int(expected.size())).join(u' '),
              expected.join(u' '));
}

TEST_F(WizardFitTest, AFieldsMessageMovesNothingBelowIt) {
    auto* name = child<InputField>(QStringLiteral("schoolName"));
    const auto place = [this](const QWidget* widget) {
        // Each widget's top-left corner is mapped into wizard coordinates, so positions compare
        // across different parent layouts.
        return QRect(widget->mapTo(wizard.get(), QPoint(0, 0)), widget->size());
    };
    const QRect address = place(child<InputField>(QStringLiteral("address")));
    const QRect swatches = place(child<QWidget>(QStringLiteral("colourSwatches")));
    name->lineEdit()->setFocus();
    // Typing one letter and erasing it leaves the field edited and empty, which must show
    // "Requis"; the positions taken before are compared after, so the message may take no extra
    // room.
    QTest::keyClicks(name->lineEdit(), QStringLiteral("A"));
    QTest::keyClick(name->lineEdit(), Qt::Key_Backspace);
    settle();
    ASSERT_EQ(name->error(), QStringLiteral("Requis"));
    EXPECT_TRUE(name->findChild<QWidget*>(QStringLiteral("inputFieldError"))->isVisible());
    EXPECT_EQ(place(child<InputField>(QStringLiteral("address"))), address);
    EXPECT_EQ(place(child<QWidget>(QStringLiteral("colourSwatches"))), swatches);
}

TEST_F(WizardFitTest, TheMessageBarLeavesTheNavigationButtonsInView) {
    // Five Next clicks reach the step with the finish button; finishing with no school type chosen
    // raises the message bar checked below.
    next(5);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("finishButton")), Qt::LeftButton);
    settle();
    ASSERT_EQ(messageBarText(wizard.get()), QStringLiteral("Sélectionnez un type d'école"));
    MessageBarHost* host = MessageBarHost::find(wizard.get());
    ASSERT_NE(host, nullptr);
    QWidget* navigation = child<QWidget>(QStringLiteral("wizardNavigation"));
    // Both rectangles are in global coordinates, because the bar host and the navigation have
    // different parents.
    const QRect bar(host->mapToGlobal(QPoint(0, 0)), host->size());
    const QRect buttons(navigation->mapToGlobal(QPoint(0, 0)), navigation->size());
    EXPECT_FALSE(bar.intersects(buttons)) << "the bar sits above the buttons";
    EXPECT_LE(buttons.top() - bar.bottom(), 40) << "and close to them";
}

TEST_F(WizardFitTest, SwatchesAndTypeCardsAnswerSpaceAndEnter) {
    auto* identity = child<QWidget>(QStringLiteral("colourSwatches"));
    auto* red = identity->findChild<QAbstractButton*>(QStringLiteral("swatch#A32D2D"));
    auto* blue = identity->findChild<QAbstractButton*>(QStringLiteral("swatch#185FA5"));
    red->setFocus(Qt::TabFocusReason);
    QTest::keyClick(red, Qt::Key_Space);
    // Space on one swatch and Return on another both set the draft's colour, and the checked state
    // moves, so only one swatch is checked at a time.
    EXPECT_EQ(wizard->draft().colour, QStringLiteral("#A32D2D"));
    blue->setFocus(Qt::TabFocusReason);
    QTest::keyClick(blue, Qt::Key_Return);
    EXPECT_EQ(wizard->draft().colour, QStringLiteral("#185FA5"));
    EXPECT_TRUE(blue->isChecked());
    EXPECT_FALSE(red->isChecked());

    next(1);
    auto* internat = child<QAbstractButton>(QStringLiteral("schoolType_internat"));
    internat->setFocus(Qt::TabFocusReason);
    // The keypad's Enter key is used here, where the swatch used Return, so both keys count.
    QTest::keyClick(internat, Qt::Key_Enter);
    EXPECT_EQ(wizard->draft().type, SchoolType::internat);
}

}  // namespace
}  // namespace tav
