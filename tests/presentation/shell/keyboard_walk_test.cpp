// The application walked with the keyboard alone, in the shell's own window of 1280 × 720: every Tab stop of
// the screens and dialogs shows where the focus is, a mouse click puts no ring on a button it did not touch,
// and a disabled tool button looks disabled.
#include "presentation/providers/account_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/screens/attendance/day_stepper.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/shell/nav_entry.h"
#include "presentation/screens/shell/sidebar.h"
#include "presentation/screens/students/import_dialog.h"
#include "presentation/screens/students/student_form_dialog.h"
#include "presentation/shell/shell_window.h"
#include "presentation/support/focus_walk.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/buttons/export_button.h"
#include "presentation/widgets/keyboard/keyboard_habits.h"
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
#include <memory>
#include <ostream>

namespace tav {
namespace {

using testing::School;
using testing::settle;

using namespace testing::director;

// The shell of a signed-in director over a small school, in a window of 1280 × 720; exports go to a home
// folder of the test's own.
class KeyboardWalk : public testing::ShellWindowTest {
protected:
    void writeSchool(School& school) override {
        school.addClass(QStringLiteral("cls_a"), QStringLiteral("CM2 A"));
        school.addClass(QStringLiteral("cls_b"), QStringLiteral("CE1 B"));
        for (int i = 0; i < 6; ++i)
            school.addPupil(QStringLiteral("elv_%1").arg(i), i % 2 ? QStringLiteral("cls_a") : QStringLiteral("cls_b"));
    }
    static StudentFormDialog* shownWizard() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* wizard = qobject_cast<StudentFormDialog*>(top); wizard && wizard->isVisible()) return wizard;
        return nullptr;
    }
};

// A walk: how to get there (the section, the widget that has the focus first) and the window it goes round.
struct WalkCase {
    const char* name;
    std::function<QWidget*(KeyboardWalk&)> start;  // gives the focus to the first stop, returns the window
    bool backwards = false;
};

void PrintTo(const WalkCase& walk, std::ostream* out) {
    *out << walk.name;
}

class TabWalk : public KeyboardWalk, public ::testing::WithParamInterface<WalkCase> {
public:
    // The test's own accessors, for the cases' functions.
    QWidget* openSection(int section) { return open(section); }
    QWidget* widget(const char* name) const { return named(name); }
    QMainWindow& window() { return m_window; }
};

QWidget* focusOn(QWidget* widget, QWidget* window) {
    EXPECT_NE(widget, nullptr);
    if (widget) widget->setFocus(Qt::TabFocusReason);
    settle();
    return window;
}

// The enrolment wizard opened from "Inscrire un élève", on its step `step`.
QWidget* wizardOn(TabWalk& walk, int step) {
    walk.openSection(kPupils);
    QTest::mouseClick(walk.widget("studentsEnrol"), Qt::LeftButton);
    settle();
    StepDialog* wizard = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<StudentFormDialog*>(top); found && found->isVisible()) wizard = found;
    EXPECT_NE(wizard, nullptr);
    if (!wizard) return nullptr;
    wizard->setCurrentStep(step);
    settle();
    EXPECT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr, wizard)
        << "the step's first field has the focus";
    return wizard;
}

const WalkCase kWalks[] = {
    // The dashboard holds no control: its scroll area is the stop, ringed, that the arrows scroll.
    {"TableauDeBord",
     [](KeyboardWalk& k) {
         auto& w = static_cast<TabWalk&>(k);
         w.openSection(0);
         return focusOn(w.widget("navEntry0"), &w.window());
     }},
    {"Eleves",
     [](KeyboardWalk& k) {
         auto& w = static_cast<TabWalk&>(k);
         w.openSection(kPupils);
         return focusOn(w.widget("studentSearch"), &w.window());
     }},
    {"Paiements",
     [](KeyboardWalk& k) {
         auto& w = static_cast<TabWalk&>(k);
         w.openSection(kPayments);
         return focusOn(w.widget("paymentSearch"), &w.window());
     }},
    {"PaiementsALEnvers",
     [](KeyboardWalk& k) {
         auto& w = static_cast<TabWalk&>(k);
         w.openSection(kPayments);
         return focusOn(w.widget("paymentSearch"), &w.window());
     },
     true},
    {"Presences",
     [](KeyboardWalk& k) {
         auto& w = static_cast<TabWalk&>(k);
         w.openSection(kAttendance);
         return focusOn(w.widget("previousDayButton"), &w.window());
     }},
    {"InscriptionTuteur", [](KeyboardWalk& k) { return wizardOn(static_cast<TabWalk&>(k), 0); }},
    {"InscriptionEtatCivil", [](KeyboardWalk& k) { return wizardOn(static_cast<TabWalk&>(k), 1); }},
    {"InscriptionScolarite", [](KeyboardWalk& k) { return wizardOn(static_cast<TabWalk&>(k), 2); }},
};

TEST_P(TabWalk, EveryStopShowsWhereTheFocusIs) {
    QWidget* window = GetParam().start(*this);
    ASSERT_NE(window, nullptr);
    const std::vector<testing::FocusStop> stops = testing::walkTab(window, 120, GetParam().backwards);
    testing::expectEveryStopShown(stops, QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Screens, TabWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardWalk, ATableRowsStopsAreTheRowAndItsButtons) {
    open(kPayments);
    auto* table = named<QAbstractItemView>("paymentTable");
    ASSERT_NE(table, nullptr);
    QWidget* before = named("unpaidOnlyChip");
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), table);
    // The row, "Encaisser", "Détails", then out of the table: the other rows are the arrows'.
    QList<int> columns;
    for (int press = 0; press < 3; ++press) {
        columns << table->currentIndex().column();
        QTest::keyClick(table, Qt::Key_Tab);
    }
    EXPECT_EQ(columns, (QList<int>{0, 3, 4}));
    EXPECT_NE(QApplication::focusWidget(), table);
    // Back: the row's buttons from the last, the row, then out before the table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->currentIndex().row(), 0);
    columns.clear();
    for (int press = 0; press < 3; ++press) {
        columns << table->currentIndex().column();
        QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
    }
    EXPECT_EQ(columns, (QList<int>{4, 3, 0}));
    EXPECT_EQ(QApplication::focusWidget(), before);
    // Tab comes back in at the row it left; Down and End go from row to row.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 1);
    QTest::keyClick(table, Qt::Key_End);
    EXPECT_EQ(table->currentIndex().row(), table->model()->rowCount() - 1);
    EXPECT_EQ(table->currentIndex().column(), 0);
    QTest::keyClick(table, Qt::Key_Home);
    EXPECT_EQ(table->currentIndex().row(), 0);
}

TEST_F(KeyboardWalk, AClickOnExporterRingsNoOtherButton) {
    open(kPupils);
    auto* exporter = named<ExportButton>("studentsExport");
    auto* importer = named<QPushButton>("studentsImport");
    ASSERT_NE(exporter, nullptr);
    ASSERT_NE(importer, nullptr);
    QTest::mouseClick(exporter, Qt::LeftButton);
    ASSERT_TRUE(exporter->isBusy());
    // While the export runs, and once it is written: the focus is on what was clicked, or on a container that
    // never shows it (no Tab stop of its own).
    const auto check = [&](const char* when) {
        QWidget* focus = QApplication::focusWidget();
        EXPECT_NE(focus, importer) << when;
        EXPECT_TRUE(!focus || focus == exporter || focus->focusPolicy() == Qt::NoFocus)
            << when << ": " << testing::describeWidget(focus).toStdString();
    };
    check("busy");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !exporter->isBusy(); }, 30000));
    settle();
    check("written");
    EXPECT_EQ(QApplication::focusWidget(), exporter)
        << "the focus is back on the button once it can be pressed, not on "
        << testing::describeWidget(QApplication::focusWidget()).toStdString();
    if (auto* host = MessageBarHost::find(m_shell)) host->dismissCurrent();

    // Space and Enter, pressed then, open nothing else.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, key);
        settle();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<ImportDialog*>(top) && top->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !exporter->isBusy(); }, 30000));
        settle();
        if (auto* host = MessageBarHost::find(m_shell)) host->dismissCurrent();
    }
}

// The section left takes its focused button along: the focus does not fall on the next button of the chain,
// the sidebar's "Se déconnecter", where Enter would ask to sign out, but stays with the section opened, on its
// entry, ringed for no click.
TEST_F(KeyboardWalk, AClickOnAnotherSectionRingsNoButtonLeftBehind) {
    open(kPupils);
    named("studentsEnrol")->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(m_shell->sidebar()->entry(kAttendance), Qt::LeftButton);
    settle();
    ASSERT_EQ(m_shell->selectedSection(), kAttendance);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, m_shell->sidebar()->entry(kAttendance)) << testing::describeWidget(focus).toStdString();
    EXPECT_NE(focus, named("signOutButton"));
    EXPECT_FALSE(KeyboardHabits::showsRing(focus));
}

// The widget as it shows in its window, over whatever is painted behind it.
QImage inWindow(QWidget* widget) {
    return widget->window()->grab(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size())).toImage();
}

// The darkest pixel of the widget's picture, as a lightness from 0 (black) to 255 (white).
int darkest(QWidget* widget) {
    const QImage picture = inWindow(widget);
    int lightness = 255;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) lightness = qMin(lightness, picture.pixelColor(x, y).lightness());
    return lightness;
}

TEST_F(KeyboardWalk, ADisabledToolButtonLooksDisabled) {
    open(kAttendance);
    auto* stepper = m_shell->sectionScreen()->findChild<DayStepper*>();
    ASSERT_NE(stepper, nullptr);
    QToolButton* next = stepper->nextButton();
    QToolButton* previous = stepper->previousButton();
    ASSERT_FALSE(next->isEnabled()) << "on today";
    ASSERT_TRUE(previous->isEnabled());
    // The same chevron: dark ink enabled, no darker than the grey of disabled text disabled.
    EXPECT_LT(darkest(previous), 90);
    EXPECT_GE(darkest(next), theme::hint.lightness() - 12);
    next->setFocus(Qt::TabFocusReason);
    EXPECT_NE(QApplication::focusWidget(), next) << "a disabled button takes no focus";
}

TEST_F(KeyboardWalk, TheFocusedSidebarEntryIsRinged) {
    NavEntry* entry = m_shell->sidebar()->entry(kPayments);
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->hasFocus());
    const QImage plain = inWindow(entry);
    // As a key gives it: Tab itself stops only on the sidebar's current entry.
    entry->setFocus(Qt::ShortcutFocusReason);
    settle();
    const QImage focused = inWindow(entry);
    // A ring of white (the hover's faint fill alone is not enough): count the near-white pixels it adds.
    const auto whites = [](const QImage& picture) {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y).lightness() > 230 ? 1 : 0;
        return count;
    };
    EXPECT_GT(whites(focused), whites(plain) + 2 * (entry->width() + entry->height()));
}

}  // namespace
}  // namespace tav
