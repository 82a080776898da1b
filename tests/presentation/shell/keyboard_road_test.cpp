// The keyboard's road through the shell, in its own window of 1280 × 720: message bars that stay with their
// screen and answer the keyboard, a focus that never goes nowhere (nor to "Se déconnecter"), the sidebar that
// keeps its arrows, a refused mark that shows it, and bars that keep clear of dialogs.
#include "presentation/providers/account_providers.h"
#include "presentation/providers/file_dialog_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/attendance/attendance_screen.h"
#include "presentation/screens/attendance/day_stepper.h"
#include "presentation/screens/attendance/roll_call_list.h"
#include "presentation/screens/grades/grade_field.h"
#include "presentation/screens/grades/grade_list.h"
#include "presentation/screens/grades/grade_table.h"
#include "presentation/screens/grades/grades_screen.h"
#include "presentation/screens/settings/backup_tab.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/shell/nav_entry.h"
#include "presentation/screens/shell/sidebar.h"
#include "presentation/screens/students/import_dialog.h"
#include "presentation/screens/students/student_form_dialog.h"
#include "presentation/shell/shell_window.h"
#include "presentation/support/focus_ring.h"
#include "presentation/support/focus_walk.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/action_choice_dialog.h"
#include "presentation/widgets/dialogs/date_picker_dialog.h"
#include "presentation/widgets/dialogs/modal_dialog.h"
#include "presentation/widgets/inputs/tab_row.h"
#include "presentation/widgets/keyboard/keyboard_habits.h"
#include "presentation/widgets/lists/row_focus.h"
#include "presentation/widgets/messages/message_bar_host.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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
constexpr int kBackupTab = 3;  // the director's "Sauvegarde"

// The folder with the system's own separator ("Le Tavelune\\Exports" on Windows).
const QString kExportBar =
    QStringLiteral("Export enregistré dans ") + QDir::toNativeSeparators(QStringLiteral("Le Tavelune/Exports"));

// The shell of a signed-in director over a small school (its marks and roll call included), in a window of
// 1280 × 720, with a home folder of the test's own. "Sauvegarder vers…" is answered by a dialog of the test's that
// opens and closes, as the system's would, taking the window's focus along.
class KeyboardRoad : public testing::ShellWindowTest {
protected:
    void writeSchool(School& school) override {
        school.addClass(QStringLiteral("cls_a"), QStringLiteral("CM2 A"));
        school.addSubject(QStringLiteral("mat_a"), QStringLiteral("cls_a"));
        for (int i = 0; i < 6; ++i) school.addPupil(QStringLiteral("elv_%1").arg(i), QStringLiteral("cls_a"));
    }
    void prepare(state::Container& container) override {
        container.overrideWith(fileDialogsProvider,
                               [target = m_home.filePath(QStringLiteral("ecole.tavelune"))](state::Ref&) {
                                   FileDialogs dialogs = FileDialogs::system();
                                   dialogs.saveFile = [target](QWidget* parent, const QString&, const QString&) {
                                       QDialog chooser(parent);
                                       QTimer::singleShot(0, &chooser, &QDialog::accept);
                                       chooser.exec();
                                       return target;
                                   };
                                   return dialogs;
                               });
    }
    void SetUp() override {
        ShellWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // Bars without action stay until closed: no test waits for a bar's four seconds.
        MessageBarHost::of(m_shell)->setTimer(nullptr);
        settle();
    }

public:
    MessageBarHost* host() const { return MessageBarHost::find(m_shell); }
    // A key pressed where the keyboard is.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &m_window, key, modifiers);
        settle();
    }
    // Focuses a control of a list's row as Tab does once the arrows have made its row the current one (Tab
    // into any other row goes on to the current row's controls).
    static void tabInto(QWidget* widget) {
        for (QWidget* at = widget; at->parentWidget(); at = at->parentWidget()) {
            if (RowFocus* list = RowFocus::of(at->parentWidget())) list->setCurrentRow(at);
            if (auto* painted = qobject_cast<PaintedRowList*>(at)) painted->setCurrentKey(painted->keyOf(widget));
        }
        widget->setFocus(Qt::TabFocusReason);
    }
    GradeField* markField(int row) const {
        auto* marks = m_shell->findChild<GradesScreen*>();
        if (!marks || marks->table()->pupilIds().size() <= row) return nullptr;
        return marks->table()->list()->field(marks->table()->pupilIds()[row], GradeType::devoir);
    }
};

// ---- Message bars stay with their screen

// Where a bar is posted from, and how its screen goes.
struct GoneCase {
    const char* name;
    std::function<QWidget*(KeyboardRoad&, QWidget* screen)> from;  // the widget the bars are posted from
    std::function<void(KeyboardRoad&)> leave;
};

void PrintTo(const GoneCase& c, std::ostream* out) {
    *out << c.name;
}

class BarsGoWithTheirScreen : public KeyboardRoad, public ::testing::WithParamInterface<GoneCase> {};

const GoneCase kGone[] = {
    {"FromTheScreenForAnotherSection", [](KeyboardRoad&, QWidget* screen) { return screen; },
     [](KeyboardRoad& k) { k.shell()->selectSection(kAttendance); }},
    {"FromAFieldOfTheScreen", [](KeyboardRoad& k, QWidget*) { return k.named<QWidget>("studentSearch"); },
     [](KeyboardRoad& k) { k.shell()->selectSection(kPayments); }},
    // A dialog opened from the screen speaks for it, and outlives it for a moment here.
    {"FromADialogOfTheScreen",
     [](KeyboardRoad&, QWidget* screen) {
         auto* dialog = new ModalDialog(screen, QStringLiteral("Importer des élèves"));
         dialog->setAttribute(Qt::WA_DeleteOnClose);
         return static_cast<QWidget*>(dialog);
     },
     [](KeyboardRoad& k) { k.shell()->selectSection(kAttendance); }},
};

TEST_P(BarsGoWithTheirScreen, ShownOrWaitingAndNoneShowsOnAnother) {
    QWidget* screen = open(kPupils);
    QWidget* from = GetParam().from(*this, screen);
    ASSERT_NE(from, nullptr);
    MessageBars::showAction(from, kExportBar, QStringLiteral("Ouvrir"), [] {});
    MessageBars::show(from, QStringLiteral("Appel enregistré"));
    ASSERT_EQ(host()->currentText(), kExportBar);
    ASSERT_EQ(host()->queuedCount(), 1);

    QPointer<QWidget> left = from;
    GetParam().leave(*this);
    EXPECT_EQ(host()->currentText(), QString()) << "the bar shown went with its screen";
    EXPECT_EQ(host()->queuedCount(), 0) << "and so did the one waiting";
    // A late answer of the screen gone (its work ended after it): nothing shows.
    if (left) MessageBars::show(left, QStringLiteral("Élève enregistré"));
    settle();
    EXPECT_EQ(host()->currentText(), QString());

    // The next screen's own word shows at once, behind nothing.
    MessageBars::show(m_shell->sectionScreen(), QStringLiteral("Aucun numéro pour ce tuteur"));
    EXPECT_EQ(host()->currentText(), QStringLiteral("Aucun numéro pour ce tuteur"));
}

INSTANTIATE_TEST_SUITE_P(Bars, BarsGoWithTheirScreen, ::testing::ValuesIn(kGone),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardRoad, SigningOutLeavesNoBarToTheNextPerson) {
    QWidget* screen = open(kPupils);
    MessageBars::showAction(screen, kExportBar, QStringLiteral("Ouvrir"), [] {});
    MessageBars::show(m_shell->sidebar(), QStringLiteral("Vérifiez votre connexion"));
    MessageBarHost* bars = host();
    delete m_shell;
    settle();
    EXPECT_EQ(bars->currentText(), QString());
    EXPECT_EQ(bars->queuedCount(), 0);
}

// What a screen says as it goes is no late answer: a mark typed and not written is said over the next section.
TEST_F(KeyboardRoad, AMarkNotWrittenIsSaidOverTheNextSection) {
    open(kMarks);
    GradeField* field = markField(0);
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("25"));
    open(kPupils);
    EXPECT_TRUE(host()->currentText().startsWith(QStringLiteral("Note non enregistrée")))
        << host()->currentText().toStdString();
}

// ---- An action bar from the keyboard

// Where the keyboard is when Escape is pressed, and whether the bar closes.
struct EscapeCase {
    const char* name;
    std::function<QWidget*(KeyboardRoad&)> focus;  // gives the focus, returns where Escape is pressed
    bool closes;
};

void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name;
}

class EscapeOnABar : public KeyboardRoad, public ::testing::WithParamInterface<EscapeCase> {};

const EscapeCase kEscapes[] = {
    {"InTheScreensSearch", [](KeyboardRoad& k) { return k.named<QWidget>("studentSearch"); }, true},
    {"OnTheScreensButton", [](KeyboardRoad& k) { return k.named<QWidget>("studentsEnrol"); }, true},
    // The sidebar is no part of the screen whose bar it is.
    {"InTheSidebar", [](KeyboardRoad& k) { return static_cast<QWidget*>(k.shell()->sidebar()->entry(kPupils)); },
     false},
    // A dialog open takes Escape for itself.
    {"InADialog",
     [](KeyboardRoad& k) {
         auto* dialog = new ModalDialog(k.shell()->sectionScreen(), QStringLiteral("Se déconnecter ?"));
         QPushButton* cancel = dialog->addAction(QStringLiteral("Annuler"));
         dialog->openFor(dialog, {});
         settle();
         return static_cast<QWidget*>(cancel);
     },
     false},
};

TEST_P(EscapeOnABar, ClosesItOnlyFromItsScreen) {
    QWidget* screen = open(kPupils);
    int opened = 0;
    MessageBars::showAction(screen, kExportBar, QStringLiteral("Ouvrir"), [&opened] { ++opened; });
    QWidget* at = GetParam().focus(*this);
    ASSERT_NE(at, nullptr);
    // As a key gives it: Tab itself stops only on the sidebar's current entry.
    at->setFocus(Qt::ShortcutFocusReason);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), at);
    QTest::keyClick(at, Qt::Key_Escape);
    settle();
    EXPECT_EQ(host()->currentText(), GetParam().closes ? QString() : kExportBar);
    EXPECT_EQ(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Bars, EscapeOnABar, ::testing::ValuesIn(kEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardRoad, F6ReachesAnActionBarAndGoesBack) {
    QWidget* screen = open(kPupils);
    auto* search = named<QLineEdit>("studentSearch");
    search->setFocus(Qt::TabFocusReason);
    int opened = 0;
    MessageBars::showAction(screen, kExportBar, QStringLiteral("Ouvrir"), [&opened] { ++opened; });
    MessageBar* bar = host()->currentBar();
    ASSERT_NE(bar, nullptr);
    const QImage plain = bar->grab().toImage();

    // There: the action ringed, and nothing else showing the focus.
    press(Qt::Key_F6);
    EXPECT_TRUE(host()->holdsKeyboard());
    EXPECT_EQ(bar->keyPart(), MessageBar::KeyPart::Action);
    EXPECT_NE(bar->grab().toImage(), plain);
    EXPECT_FALSE(search->hasFocus());
    // And back, the bar still there.
    press(Qt::Key_F6);
    EXPECT_FALSE(host()->holdsKeyboard());
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(host()->currentText(), kExportBar);

    // Tab goes to the cross, which Enter presses: closed, nothing opened, the keyboard back in the search.
    press(Qt::Key_F6);
    press(Qt::Key_Tab);
    EXPECT_EQ(bar->keyPart(), MessageBar::KeyPart::Close);
    press(Qt::Key_Return);
    EXPECT_EQ(host()->currentText(), QString());
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(search->hasFocus());

    // Enter on the action opens.
    MessageBars::showAction(screen, kExportBar, QStringLiteral("Ouvrir"), [&opened] { ++opened; });
    press(Qt::Key_F6);
    press(Qt::Key_Space);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(host()->currentText(), QString());
    EXPECT_TRUE(search->hasFocus());
}

// ---- The focus never goes nowhere

TEST_F(KeyboardRoad, TheNextDayPressedUpToTodayLeavesTheFocusOnThePreviousDay) {
    m_container->notifier(attendanceDateProvider).set(QDate::currentDate().addDays(-2).startOfDay());
    open(kAttendance);
    auto* stepper = m_shell->sectionScreen()->findChild<DayStepper*>();
    ASSERT_NE(stepper, nullptr);
    stepper->nextButton()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    EXPECT_EQ(stepper->day(), QDate::currentDate());
    EXPECT_FALSE(stepper->nextButton()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), stepper->previousButton())
        << testing::describeWidget(QApplication::focusWidget()).toStdString();
    EXPECT_TRUE(testing::paintsItsFocus(stepper->previousButton()));
}

TEST_F(KeyboardRoad, TheRollCallSavedLeavesTheFocusInTheRollCall) {
    open(kAttendance);
    auto* screen = qobject_cast<AttendanceScreen*>(m_shell->sectionScreen());
    ASSERT_NE(screen, nullptr);
    RollCallList* list = screen->rollCall();
    const QRect absent = list->statusButtonRect(QStringLiteral("elv_0"), AttendanceStatus::absent);
    ASSERT_TRUE(absent.isValid());
    QTest::mouseClick(list, Qt::LeftButton, {}, absent.center());
    settle();
    auto* save = named<QPushButton>("saveRollCallButton");
    ASSERT_TRUE(save->isEnabled());
    save->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), list) << testing::describeWidget(QApplication::focusWidget()).toStdString();
}

// The backup to a place the user chooses: its own button turns (not "Sauvegarder maintenant"), the focus shows
// nowhere meanwhile (never on "Se déconnecter", where Enter would sign out) and is back on it once written.
TEST_F(KeyboardRoad, SauvegarderVersTurnsAndGetsTheFocusBack) {
    open(kSettings);
    auto* tabs = m_shell->sectionScreen()->findChild<TabRow*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs->tab(kBackupTab), Qt::LeftButton);
    settle();
    auto* tab = m_shell->sectionScreen()->findChild<BackupTab*>();
    auto* elsewhere = named<BusyButton>("backupElsewhereButton");
    auto* now = named<BusyButton>("backupNowButton");
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(elsewhere, nullptr);
    elsewhere->setFocus(Qt::TabFocusReason);
    QTest::keyClick(elsewhere, Qt::Key_Return);
    ASSERT_TRUE(tab->isBusy());
    EXPECT_TRUE(elsewhere->isBusy());
    EXPECT_FALSE(now->isBusy());
    EXPECT_FALSE(now->isEnabled());
    QWidget* focus = m_window.focusWidget();
    EXPECT_NE(focus, named<QWidget>("signOutButton"));
    EXPECT_TRUE(!focus || focus == elsewhere || focus->focusPolicy() == Qt::NoFocus)
        << testing::describeWidget(focus).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->isBusy(); }, 30000));
    settle();
    // However late the window is active again after the dialog.
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), elsewhere)
        << testing::describeWidget(QApplication::focusWidget()).toStdString();
    EXPECT_TRUE(host()->currentText().startsWith(QStringLiteral("Sauvegarde créée")))
        << host()->currentText().toStdString();
}

// ---- The sidebar keeps its arrows

constexpr int kLast = -1;
constexpr int kOut = -2;  // out of the sections' list

struct ArrowCase {
    const char* name;
    int from;  // an index in the listed sections, or kLast
    Qt::Key key;
    int presses;
    int to;  // an index, kLast or kOut
};

void PrintTo(const ArrowCase& c, std::ostream* out) {
    *out << c.name;
}

class SidebarArrows : public KeyboardRoad, public ::testing::WithParamInterface<ArrowCase> {};

const ArrowCase kArrows[] = {
    // On "Présences", five Downs went on into the page, where Enter ran "Tous présents".
    {"FiveDownsFromPresencesStopAtTheLast", kAttendance, Qt::Key_Down, 5, kLast},
    {"DownOnTheLastStays", kLast, Qt::Key_Down, 1, kLast},
    {"RightOnTheLastStays", kLast, Qt::Key_Right, 1, kLast},
    {"UpOnTheFirstStays", 0, Qt::Key_Up, 1, 0},
    {"DownGoesToTheNext", 0, Qt::Key_Down, 1, 1},
    {"UpGoesToThePrevious", kLast, Qt::Key_Up, 1, 12},
    {"HomeGoesToTheFirst", kLast, Qt::Key_Home, 1, 0},
    {"EndGoesToTheLast", 0, Qt::Key_End, 1, kLast},
    {"TabLeaves", 3, Qt::Key_Tab, 1, kOut},
    {"ShiftTabLeaves", 3, Qt::Key_Backtab, 1, kOut},
};

TEST_P(SidebarArrows, StayInTheSidebar) {
    open(kAttendance);
    const QList<int> sections = m_shell->sidebar()->sections();
    ASSERT_EQ(sections.size(), 14);
    const auto entryAt = [&](int index) { return m_shell->sidebar()->entry(sections[index < 0 ? 13 : index]); };
    NavEntry* from = entryAt(GetParam().from);
    // As a key gives it: Tab itself stops only on the list's current entry.
    from->setFocus(Qt::ShortcutFocusReason);
    settle();
    ASSERT_TRUE(from->hasFocus());
    for (int i = 0; i < GetParam().presses; ++i)
        press(GetParam().key, GetParam().key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QWidget* focus = QApplication::focusWidget();
    if (GetParam().to == kOut) {
        EXPECT_NE(focus, nullptr);
        EXPECT_FALSE(qobject_cast<NavEntry*>(focus)) << testing::describeWidget(focus).toStdString();
        return;
    }
    EXPECT_EQ(focus, entryAt(GetParam().to)) << testing::describeWidget(focus).toStdString();
    EXPECT_TRUE(focus && testing::paintsItsFocus(focus));
    // Enter then opens that section, never a button of the page.
    press(Qt::Key_Return);
    EXPECT_EQ(m_shell->selectedSection(), sections[GetParam().to < 0 ? 13 : GetParam().to]);
}

INSTANTIATE_TEST_SUITE_P(Sidebar, SidebarArrows, ::testing::ValuesIn(kArrows),
                         [](const auto& info) { return std::string(info.param.name); });

// A click on another section takes the sidebar's focus along, so that its ring never stays on the section left;
// a focus in the page stays there.
TEST_F(KeyboardRoad, AClickOnASectionTakesTheSidebarsFocusAlong) {
    open(kPupils);
    NavEntry* pupils = m_shell->sidebar()->entry(kPupils);
    NavEntry* marks = m_shell->sidebar()->entry(kMarks);
    pupils->setFocus(Qt::TabFocusReason);
    settle();
    QTest::mouseClick(marks, Qt::LeftButton);
    settle();
    EXPECT_EQ(m_shell->selectedSection(), kMarks);
    EXPECT_EQ(QApplication::focusWidget(), marks);
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), m_shell->sidebar()->entry(kMarks - 1)) << "the arrows go on from there";

    open(kPupils);
    QWidget* search = named("studentSearch");
    ASSERT_NE(search, nullptr);
    search->setFocus(Qt::MouseFocusReason);
    settle();
    QTest::mouseClick(m_shell->sidebar()->entry(kPayments), Qt::LeftButton);
    settle();
    EXPECT_EQ(m_shell->selectedSection(), kPayments);
    // Every section opened leaves the focus on its entry, the search of "Élèves" as the rest: ringed for no click.
    EXPECT_EQ(QApplication::focusWidget(), m_shell->sidebar()->entry(kPayments));
    EXPECT_FALSE(KeyboardHabits::showsRing(QApplication::focusWidget()));
}

// ---- A refused mark shows it

// How a field refused stops being red: a mark that can be written, the stored mark again, or nothing.
struct RefusalCase {
    const char* name;
    QString typed;
    bool escape = false;  // Escape pressed rather than the text typed
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedMark : public KeyboardRoad, public ::testing::WithParamInterface<RefusalCase> {};

const RefusalCase kRefusals[] = {
    {"UntilAMarkThatCanBeWritten", QStringLiteral("15")},
    {"UntilTheStoredMark", QStringLiteral("12")},
    {"UntilBlank", QString()},
    {"UntilEscapePutsTheStoredMarkBack", QString(), true},
};

// The pixels of the field's picture in the red of errors.
int redPixels(QWidget* field) {
    const QImage picture = field->grab().toImage();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            count += qAbs(c.red() - theme::error.red()) < 24 && qAbs(c.green() - theme::error.green()) < 24 &&
                             qAbs(c.blue() - theme::error.blue()) < 24
                         ? 1
                         : 0;
        }
    return count;
}

TEST_P(RefusedMark, IsFramedInRedWhileItsMessageWaits) {
    QWidget* screen = open(kMarks);
    GradeField* field = markField(0);
    ASSERT_NE(field, nullptr);
    // A stored mark of 12 to come back to.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    tabInto(markField(0));
    settle();
    // The row was left for the next pupil: its fields are made anew as it is reached again.
    field = markField(0);
    const int calm = redPixels(field);

    // An export's bar is shown: the refusal's message waits behind it, the field says it meanwhile.
    MessageBars::showAction(screen, kExportBar, QStringLiteral("Ouvrir"), [] {});
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("25"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    ASSERT_EQ(host()->currentText(), kExportBar);
    ASSERT_EQ(host()->queuedCount(), 1);
    EXPECT_TRUE(field->isRefused());
    EXPECT_GT(redPixels(field), calm + 2 * (field->width() + field->height()));
    // Still refused when the focus goes on (the next pupil).
    tabInto(markField(1));
    settle();
    EXPECT_GT(redPixels(field), calm + field->width() + field->height());

    tabInto(field);
    if (GetParam().escape) {
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_EQ(field->text(), QStringLiteral("12"));
        EXPECT_EQ(host()->currentText(), kExportBar) << "Escape was the field's, not the bar's";
    } else {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, GetParam().typed);
    }
    settle();
    EXPECT_FALSE(field->isRefused());
    EXPECT_LE(redPixels(field), calm);
}

INSTANTIATE_TEST_SUITE_P(Marks, RefusedMark, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- One clear focus mark everywhere

// Where the focus is taken to; the control that has it is returned.
struct RingCase {
    const char* name;
    std::function<QWidget*(KeyboardRoad&)> reach;
};

void PrintTo(const RingCase& c, std::ostream* out) {
    *out << c.name;
}

class FocusRing : public KeyboardRoad, public ::testing::WithParamInterface<RingCase> {};

QWidget* tabbedTo(QWidget* widget) {
    if (widget) widget->setFocus(Qt::TabFocusReason);
    settle();
    return widget;
}

// The control a dialog opens focused on.
QWidget* openedOn(ModalDialog* dialog) {
    settle();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && focus->window() == dialog) << "a dialog opens with a focused control";
    return focus;
}

const RingCase kRings[] = {
    // Was a pale grey fill (239, 239, 241 on white).
    {"PreviousDay",
     [](KeyboardRoad& k) {
         k.open(kAttendance);
         return tabbedTo(k.named("previousDayButton"));
     }},
    // Both opened on a button of the text kind, with a faint fill only.
    {"SignOutCancel",
     [](KeyboardRoad& k) {
         k.named("signOutButton")->setFocus(Qt::TabFocusReason);
         QTest::keyClick(k.named("signOutButton"), Qt::Key_Return);
         QWidget* focus = openedOn(qobject_cast<ModalDialog*>(QApplication::activeModalWidget()));
         EXPECT_EQ(focus ? focus->objectName() : QString(), QStringLiteral("confirmDialogCancel"));
         return focus;
     }},
    {"PaymentRecordedNothing",
     [](KeyboardRoad& k) {
         ActionChoiceDialog* dialog = ActionChoiceDialog::ask(
             k.open(kPayments),
             {.title = QStringLiteral("Paiement enregistré — reçu REC-0001"),
              .text = QStringLiteral("Que souhaitez-vous faire ?"),
              .noneLabel = QStringLiteral("Rien"),
              .choices =
                  {{QStringLiteral("print"), QStringLiteral("Imprimer le reçu"), theme::ButtonVariant::Primary, {}}}},
             {});
         QWidget* focus = openedOn(dialog);
         EXPECT_EQ(focus ? focus->objectName() : QString(), QStringLiteral("actionChoiceNone"));
         return focus;
     }},
    // Was a thin dotted frame.
    {"SettingsTabs",
     [](KeyboardRoad& k) {
         k.open(kSettings);
         return tabbedTo(k.shell()->sectionScreen()->findChild<TabRow*>());
     }},
    // Took the focus with no mark at all.
    {"DatePickerDays", [](KeyboardRoad& k) { return openedOn(DatePickerDialog::pick(k.open(kAttendance), {}, {})); }},
    {"RepeatingPupilCheckBox",
     [](KeyboardRoad& k) {
         auto* wizard = new StudentFormDialog(*k.container(), std::nullopt, testing::kYear, {}, k.open(kPupils));
         wizard->openFor(wizard, {});
         wizard->setCurrentStep(1);
         settle();
         return tabbedTo(wizard->findChild<QWidget*>(QStringLiteral("identityRepeating")));
     }},
    // Had no focus at all, and Tab did nothing: its only way out, the cross, holds it.
    {"ImportAfterAFileError",
     [](KeyboardRoad& k) -> QWidget* {
         const QString damaged = k.home().filePath(QStringLiteral("eleves.xlsx"));
         QFile file(damaged);
         EXPECT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("pas un classeur");
         file.close();
         auto* dialog = new ImportDialog(*k.container(), k.open(kPupils), [damaged](QWidget*) { return damaged; });
         dialog->openFor(dialog, {});
         QWidget* focus = openedOn(dialog);
         if (!focus) return nullptr;
         QTest::keyClick(focus, Qt::Key_Return);
         EXPECT_TRUE(QTest::qWaitFor(
             [dialog] {
                 auto* main = dialog->findChild<QPushButton*>(QStringLiteral("importMainButton"));
                 return main && !main->isEnabled() && !qobject_cast<BusyButton*>(main)->isBusy();
             },
             30000));
         settle();
         focus = QApplication::focusWidget();
         EXPECT_TRUE(focus && focus->window() == dialog) << testing::describeWidget(focus).toStdString();
         if (!focus) return nullptr;
         QTest::keyClick(focus, Qt::Key_Tab);
         EXPECT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog);
         return QApplication::focusWidget();
     }},
};

TEST_P(FocusRing, IsAsClearAsAMainButtons) {
    QWidget* focus = GetParam().reach(*this);
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), focus);
    const testing::FocusMark mark = testing::focusMarkOf(focus);
    EXPECT_TRUE(mark.clear()) << testing::describeWidget(focus).toStdString() << ": " << mark.strong
                              << " pixels at 3:1 or more, " << mark.needed << " needed (" << mark.changed
                              << " changed, best " << mark.best << ":1)";
}

INSTANTIATE_TEST_SUITE_P(Controls, FocusRing, ::testing::ValuesIn(kRings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Bars keep clear of dialogs

// The error bar of a mark refused in the last row of a long class: the row stays whole above the bar, its frame
// included (6 pixels of it went under the bar).
TEST_F(KeyboardRoad, AnErrorBarLeavesTheLastMarksRowWhole) {
    for (int i = 6; i < 40; ++i) m_school.addPupil(QStringLiteral("elv_%1").arg(i), QStringLiteral("cls_a"));
    m_container->invalidate(studentListProvider);
    open(kMarks);
    auto* marks = m_shell->findChild<GradesScreen*>();
    ASSERT_NE(marks, nullptr);
    const QStringList pupils = marks->table()->pupilIds();
    ASSERT_EQ(pupils.size(), 40);
    GradeList* list = marks->table()->list();
    GradeField* field = list->field(pupils.last(), GradeType::devoir);
    QScrollArea* page = nullptr;
    for (QWidget* up = list->parentWidget(); up && !page; up = up->parentWidget())
        page = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(page, nullptr);
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    tabInto(field);
    settle();
    QTest::keyClicks(field, QStringLiteral("25"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    ASSERT_EQ(host()->currentText(), QStringLiteral("La note doit être entre 0 et 20"));
    const QRect last = list->rowRect(list->indexOf(pupils.last()));
    const QRect row(list->mapTo(page->viewport(), last.topLeft()), last.size());
    EXPECT_LE(row.bottom(), page->viewport()->height() - 1) << "the row ends under the bar";
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(KeyboardRoad, ABarNeverCoversTheImportDialog) {
    QWidget* screen = open(kPupils);
    // Shown before the dialog opens, and after it.
    MessageBars::showAction(screen, kExportBar, QStringLiteral("Ouvrir"), [] {});
    QTest::mouseClick(named<QPushButton>("studentsImport"), Qt::LeftButton);
    settle();
    ImportDialog* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<ImportDialog*>(top); found && found->isVisible()) dialog = found;
    ASSERT_NE(dialog, nullptr);
    const auto cardArea = [dialog] { return QRect(dialog->card()->mapToGlobal(QPoint(0, 0)), dialog->card()->size()); };
    ASSERT_TRUE(host()->isVisible());
    EXPECT_FALSE(cardArea().intersects(host()->geometry())) << "the card ends above the bar";
    const QRect card = cardArea();
    host()->dismissCurrent();
    settle();
    EXPECT_EQ(cardArea(), card) << "the card stays where it was";
    MessageBars::show(dialog, QStringLiteral("Erreur : le fichier est ouvert dans un autre programme"));
    settle();
    ASSERT_TRUE(host()->isVisible());
    EXPECT_FALSE(cardArea().intersects(host()->geometry()));
    EXPECT_EQ(cardArea(), card);
    host()->dismissCurrent();
    settle();
    EXPECT_EQ(cardArea(), card);
}

}  // namespace
}  // namespace tav
