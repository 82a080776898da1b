/*
 * Tests the staff screen at two levels. The pure helpers are checked directly: summaryLine builds
 * the member count and payroll text, and staffMatches applies the search and post filter. The rest
 * go through StaffScreenTest, whose screen() builds the screen lazily over the fixture's
 * container, so members stored beforehand are already present. Widgets are found by object name,
 * and settle() runs after each event so changes reach the cards. The summary and the card footers
 * are read back as text. Changes written straight to the repository show up only after the list
 * provider is invalidated.
 */
#include "presentation/screens/staff/staff_fixture.h"

#include "presentation/providers/list_providers.h"
#include "presentation/screens/staff/staff_card.h"
#include "presentation/screens/staff/staff_filter.h"
#include "presentation/screens/staff/staff_screen.h"
#include "presentation/screens/staff/teacher_form_dialog.h"
#include "presentation/widgets/buttons/menu_button.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/search_field.h"
#include "presentation/widgets/layout/card_grid.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/empty_state.h"

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

namespace tav {
namespace {

using testing::settle;
using testing::StaffTest;

// The word "membre" stays singular for 0 and 1 and becomes plural from 2. The payroll is grouped
// by thousands with spaces, so 1850000 reads "1 850 000".
TEST(StaffSummary, CountsMembersWithThePluralFromTwoAndTheMonthlyPayroll) {
    EXPECT_EQ(StaffScreen::summaryLine(0, 0), "0 membre  ·  masse salariale 0 FCFA/mois");
    EXPECT_EQ(StaffScreen::summaryLine(1, 150000), "1 membre  ·  masse salariale 150 000 FCFA/mois");
    EXPECT_EQ(StaffScreen::summaryLine(2, 1850000), "2 membres  ·  masse salariale 1 850 000 FCFA/mois");
}

// The post filter is checked first: a member whose post differs fails whatever the search says.
// Search text is matched against the full name, the speciality or the stored phone. It ignores
// case and leading spaces, but a trailing space stays part of the text.
TEST(StaffFilter, PostFirstThenTheSearchAsTyped) {
    TeacherModel m{.firstName = "Aïssatou", .lastName = "DIOP", .phone = "77 123 45 67", .role = StaffRole::enseignant};
    m.speciality = QStringLiteral("Mathématiques");
    // An empty post means every post passes.
    const std::optional<StaffRole> any;
    struct Case {
        const char* search;
        std::optional<StaffRole> post;
        bool in;
    };
    const Case cases[] = {
        {"", any, true},
        {"   ", any, true},  // spaces only filter nothing
        {"aïssatou diop", any, true},
        {"DIOP", any, true},  // names ignore case
        {"mathém", any, true},
        {"MATHÉM", any, true},  // so does the speciality
        {"123 45", any, true},  // phones as stored
        {"12345", any, false},
        {" diop", any, true},   // the space between the names
        {"diop ", any, false},  // a trailing space is kept
        {"fall", any, false},
        {"", StaffRole::surveillant, false},
        {"diop", StaffRole::enseignant, true},
    };
    // The search text is streamed after the check so a failure names the case that broke.
    for (const Case& c : cases) EXPECT_EQ(staffMatches(m, QString::fromUtf8(c.search), c.post), c.in) << c.search;
    // Without a speciality there is nothing to match "math" against, so the member is left out.
    EXPECT_FALSE(staffMatches(TeacherModel{.firstName = "A", .lastName = "B"}, "math", any));  // no speciality
}

// Adds a lazily built StaffScreen and text readers for its subtitle and cards. Tests can therefore
// store members, or switch user, before the screen exists.
class StaffScreenTest : public StaffTest {
protected:
    // Builds the screen on first use under the window's central widget at 1130 x 700, then settles
    // so its first load is done before any check.
    StaffScreen& screen() {
        if (!m_screen) {
            m_screen = new StaffScreen(*container, window.centralWidget());
            m_screen->resize(1130, 700);
            m_screen->show();
            settle();
        }
        return *m_screen;
    }
    QString summary() { return screen().findChild<PageScaffold*>()->subtitleLabel()->text(); }
    // Returns null when the grid has no card for the id. Tests use that to check that a card has
    // left.
    StaffCard* card(const QString& id) { return static_cast<StaffCard*>(screen().grid()->card(id)); }
    // Joins the two footer texts with " | " only when the right one is non-empty. For example "2
    // classes  ·  1 matière | 0 élèves" has both parts, while "Vacataire" has only the left one.
    QString foot(const QString& id) {
        StaffCard* c = card(id);
        if (!c) return QStringLiteral("<no card>");
        const QString right = c->text(StaffCard::Text::FootRight);
        return c->text(StaffCard::Text::Foot) + (right.isEmpty() ? QString() : " | " + right);
    }
    // The screen is deleted before the base class resets the container it was built over.
    void TearDown() override {
        delete m_screen;
        StaffTest::TearDown();
    }

    StaffScreen* m_screen = nullptr;
};

// With no stored member the screen shows the empty state. Because the director is signed in, both
// its action button and the add button are visible.
TEST_F(StaffScreenTest, NoMemberShowsTheEmptyStateWithItsButtonForTheDirector) {
    EXPECT_EQ(summary(), "0 membre  ·  masse salariale 0 FCFA/mois");
    auto* empty = screen().findChild<EmptyState*>("staffEmptyState");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->findChild<QLabel*>("emptyStateTitle")->text(), "Aucun membre du personnel");
    EXPECT_EQ(empty->findChild<QLabel*>("emptyStateText")->text(),
              "Enregistrez vos enseignants pour les affecter aux classes.");
    EXPECT_TRUE(empty->findChild<QPushButton*>("emptyStateAction")->isVisible());
    EXPECT_TRUE(screen().findChild<QPushButton*>("addStaffButton")->isVisible());
}

// ens_1 is the main teacher of cls_1 and teaches the subject in cls_2, which gives two classes and
// one subject. Only permanent members count toward the payroll: 150 000 for ens_1 plus 0 for
// ens_4. The vacataire and stagiaire pay is left out.
TEST_F(StaffScreenTest, CardsShowPayForOthersAndLoadForTeachersAndOnlyPermanentSalariesCount) {
    store(member("ens_1", "Moussa", "Ndiaye"));                                                     // teacher
    store(member("ens_2", "Awa", "Ba", StaffRole::surveillant, ContractType::vacataire, 5000));     // hourly
    store(member("ens_3", "Ali", "Sy", StaffRole::administratif, ContractType::stagiaire, 60000));  // trainee
    store(member("ens_4", "Ina", "Cissé", StaffRole::technique, ContractType::permanent, 0));       // unpaid
    store(member("ens_5", "Omar", "Fall", StaffRole::enseignant, ContractType::vacataire, 4000));   // teacher
    // The first teacher heads a class of the year and teaches a subject in another one.
    auto& classes = container->read(classRepositoryProvider);
    const QDateTime created = QDateTime::currentDateTime();
    classes.save({.id = "cls_1",
                  .name = "CM1 A",
                  .level = "CM1",
                  .academicYear = "2026-2027",
                  .mainTeacher = "ens_1",
                  .createdAt = created});
    classes.save({.id = "cls_2", .name = "CM2 A", .level = "CM2", .academicYear = "2026-2027", .createdAt = created});
    container->read(gradeRepositoryProvider)
        .saveSubject({.id = "sub_1",
                      .name = "Français",
                      .code = "FR",
                      .classId = "cls_2",
                      .coefficient = 4,
                      .teacher = "ens_1",
                      .createdAt = created});

    // Five members, but a payroll of only 150 000: ens_2, ens_3 and ens_5 are not permanent and
    // ens_4 earns 0.
    EXPECT_EQ(summary(), "5 membres  ·  masse salariale 150 000 FCFA/mois");
    EXPECT_EQ(foot("ens_1"), "2 classes  ·  1 matière | 0 élèves");
    EXPECT_EQ(foot("ens_2"), "Vacataire");
    EXPECT_EQ(foot("ens_3"), "60 000 FCFA/mois");
    EXPECT_EQ(foot("ens_4"), "0 FCFA/mois");
    EXPECT_EQ(foot("ens_5"), "Aucune classe affectée");  // a teacher never shows pay
    EXPECT_EQ(card("ens_2")->text(StaffCard::Text::Post), "Surveillant · Vacataire");
    EXPECT_EQ(card("ens_4")->text(StaffCard::Text::Post), "Personnel technique · Permanent");
    // ens_1 has no userId and no speciality, so its card shows neither the account badge nor the
    // speciality.
    EXPECT_FALSE(card("ens_1")->showsAccount());
    EXPECT_FALSE(card("ens_1")->showsSpeciality());
}

// The filters change only which cards show. The summary still counts both stored members: 2 x 150
// 000 = 300 000.
TEST_F(StaffScreenTest, SearchAndPostFilterNarrowTheCardsButNotTheSummary) {
    TeacherModel math = member("ens_1", "Moussa", "Ndiaye");
    math.speciality = QStringLiteral("Mathématiques");
    math.userId = QStringLiteral("usr_enseignant");
    store(math);
    store(member("ens_2", "Awa", "Ba", StaffRole::surveillant));
    EXPECT_EQ(screen().grid()->count(), 2);
    // ens_1 has a linked userId, so its card shows the account badge.
    EXPECT_TRUE(card("ens_1")->showsAccount());

    auto* search = screen().findChild<SearchField*>("staffSearch");
    // Typed in upper case, the text still matches the speciality "Mathématiques".
    QTest::keyClicks(search, "MATH");
    settle();
    EXPECT_EQ(screen().grid()->count(), 1);
    EXPECT_TRUE(card("ens_1"));

    search->clear();
    auto* post = screen().findChild<ChoiceCombo*>("postFilter");
    // Six entries, with index 0 being every post.
    EXPECT_EQ(post->count(), 6);
    // activated is emitted directly with the index of the direction post. No stored member holds
    // that post, so the grid empties and the empty state shows.
    emit post->activated(post->indexOfValue(StaffRoleX::index(StaffRole::direction)));
    settle();
    EXPECT_EQ(screen().grid()->count(), 0);
    EXPECT_TRUE(screen().findChild<EmptyState*>("staffEmptyState")->isVisible());
    EXPECT_EQ(summary(), "2 membres  ·  masse salariale 300 000 FCFA/mois");

    emit post->activated(0);  // "Tous les postes"
    settle();
    EXPECT_EQ(screen().grid()->count(), 2);
}

// Cancelling the confirmation changes nothing. Confirming marks the member inactive while keeping
// the record, removes the card and drops that member's 150 000 from the summary.
TEST_F(StaffScreenTest, WithdrawingAsksThenDeactivatesAndTheCardLeaves) {
    store(member("ens_1", "Moussa", "Ndiaye"));
    store(member("ens_2", "Awa", "Ba"));
    QAction* withdraw = card("ens_1")->menu()->entries()->findChild<QAction*>("withdrawStaffAction");
    ASSERT_TRUE(withdraw);

    withdraw->trigger();
    settle();
    auto* question = screen().findChild<ConfirmDialog*>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title(), "Retirer Moussa Ndiaye");
    EXPECT_EQ(question->confirmButton()->text(), "Retirer");
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(stored("ens_1")->isActive);

    // The action is looked up again on the card's menu before triggering it a second time.
    card("ens_1")->menu()->entries()->findChild<QAction*>("withdrawStaffAction")->trigger();
    settle();
    QTest::mouseClick(screen().findChild<ConfirmDialog*>()->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(stored("ens_1")->isActive);
    EXPECT_EQ(stored("ens_1")->lastName, "Ndiaye");  // kept, only withdrawn
    EXPECT_FALSE(card("ens_1"));
    EXPECT_EQ(summary(), "1 membre  ·  masse salariale 150 000 FCFA/mois");
}

// The cards are one Tab stop: Tab reaches the current card's menu, the arrows go from card to card.
TEST_F(StaffScreenTest, TabReachesACardMenuTheArrowsTheNextAndSpaceOpensIt) {
    // Two members are stored so that Right and Left have a second card to move to.
    store(member("ens_1", "Moussa", "Ndiaye"));
    store(member("ens_2", "Awa", "Ba"));
    auto* add = screen().findChild<QPushButton*>("addStaffButton");
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    add->setFocus(Qt::TabFocusReason);
    settle();
    // Past the add button and the scrolling page, Tab reaches the first card's menu; Right the second's.
    auto key = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sends the key to whichever widget has focus, settles, and returns that focus as a
        // MenuButton. It returns null when the focus is anything else.
        QTest::keyClick(window.focusWidget(), key, modifiers);
        settle();
        return qobject_cast<MenuButton*>(window.focusWidget());
    };
    MenuButton* first = nullptr;
    // Up to three Tabs are allowed, since the add button and the scrolling page come before the
    // first card's menu.
    for (int step = 0; step < 3 && !first; ++step) first = key(Qt::Key_Tab);
    ASSERT_TRUE(first);
    MenuButton* second = key(Qt::Key_Right);
    ASSERT_TRUE(second);
    EXPECT_NE(first->parentWidget(), second->parentWidget());
    for (MenuButton* button : {first, second})
        EXPECT_TRUE(button->parentWidget() == card("ens_1") || button->parentWidget() == card("ens_2"));
    EXPECT_EQ(key(Qt::Key_Left), first);
    // Tab leaves the cards; Shift+Tab comes back to the card it left.
    EXPECT_EQ(key(Qt::Key_Tab), nullptr);
    EXPECT_EQ(key(Qt::Key_Tab, Qt::ShiftModifier), first);

    bool opened = false;
    // The timer is queued before Space is pressed. The check then runs and closes the popup even
    // if opening the menu blocks in its own event loop.
    QTimer::singleShot(0, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = popup->isVisible() && popup->findChild<QAction*>("withdrawStaffAction");
            popup->close();
        }
    });
    QTest::keyClick(first, Qt::Key_Space);
    settle();
    EXPECT_TRUE(opened);
}

// The real menu button, once made, stays where the painted one stood as the card changes width.
TEST_F(StaffScreenTest, AMadeMenuFollowsItsCardsWidth) {
    // Calling screen() builds the grid, so the card and its menu button exist.
    store(member("ens_1", "Moussa", "Ndiaye"));
    screen();
    StaffCard* c = card("ens_1");
    MenuButton* button = c->menu();
    ASSERT_TRUE(button);
    // The button's distance from the card's right edge and its top are recorded, then must stay
    // the same after the card grows by 120 and shrinks by 60.
    const int fromRight = c->width() - button->geometry().right();
    const int top = button->y();
    for (const int width : {c->width() + 120, c->width() - 60}) {
        c->resize(width, c->height());
        EXPECT_EQ(c->width() - button->geometry().right(), fromRight) << width;
        EXPECT_EQ(button->y(), top) << width;
    }
}

// A name too long for the card gives the whole name as its tooltip. A name that fits gives no such
// tooltip.
TEST_F(StaffScreenTest, ACutNameShowsWholeAsATooltip) {
    store(member("ens_1", "Marie-Thérèse Aminata Khadidiatou", "Ndiaye-Diallo de la Tour d'Auvergne"));
    store(member("ens_2", "Awa", "Ba"));
    screen();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto tipOver = [this](const QString& id) {
        StaffCard* c = card(id);
        // The event is sent straight to the card at a fixed point, in card coordinates and mapped
        // to global.
        const QPoint onName(80, 25);  // right of the badge, on the name's line
        QHelpEvent help(QEvent::ToolTip, onName, c->mapToGlobal(onName));
        QApplication::sendEvent(c, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tipOver("ens_1"), card("ens_1")->text(StaffCard::Text::Name));
    // Shown whole: no tooltip, and the previous one goes away.
    EXPECT_NE(tipOver("ens_2"), card("ens_2")->text(StaffCard::Text::Name));
    // Waits up to 30 seconds for the long name's tooltip, shown just before, to be hidden.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000));
}

// At the program's smallest window (1,100 x 640: the screen beside the sidebar) two cards share the width, and a
// member's name and phone show whole, the phone beside its "Compte actif" badge; the window's own 1280 x 720
// keeps three cards across.
TEST_F(StaffScreenTest, AtTheSmallestWindowNamesAndPhonesShowWhole) {
    // Each entry holds the first and last name separated by '|', and they are split with
    // section().
    const QStringList names{QStringLiteral("Ndèye Khadidiatou|Diédhiou"), QStringLiteral("Cheikh Ahmadou Bamba|Mbaye"),
                            QStringLiteral("Fatoumata Binetou|Baldé"), QStringLiteral("Adja Maïmouna|Sagna")};
    for (int i = 0; i < names.size(); ++i) {
        TeacherModel m = member(QStringLiteral("ens_%1").arg(i), names[i].section('|', 0, 0), names[i].section('|', 1));
        m.phone = QStringLiteral("+221 77 706 35 70");
        // Only the first member is linked to an account, so only its card carries the "Compte
        // actif" badge next to the phone.
        if (i == 0) m.userId = QStringLiteral("usr_enseignant");
        store(m);
    }
    // A width of 1100 - 236 = 864 px gives two columns. Every name and phone must then show
    // without being cut.
    screen().resize(1100 - 236, 640);
    settle();
    EXPECT_EQ(screen().grid()->columns(), 2);
    ASSERT_TRUE(card("ens_0"));
    EXPECT_TRUE(card("ens_0")->showsAccount());
    for (int i = 0; i < names.size(); ++i) {
        StaffCard* c = card(QStringLiteral("ens_%1").arg(i));
        ASSERT_TRUE(c) << i;
        EXPECT_TRUE(c->showsWhole(StaffCard::Text::Name)) << c->text(StaffCard::Text::Name).toStdString();
        EXPECT_TRUE(c->showsWhole(StaffCard::Text::Phone)) << i;
    }

    // A width of 1280 - 236 = 1044 px gives three columns, and the badged phone still shows whole.
    screen().resize(1280 - 236, 720);
    settle();
    EXPECT_EQ(screen().grid()->columns(), 3);
    EXPECT_TRUE(card("ens_0")->showsWhole(StaffCard::Text::Phone));
}

// The secretary is signed in before the screen is built. The add button and the card menu must
// then stay hidden, and so must the empty state's action button.
TEST_F(StaffScreenTest, OnlyTheDirectorMayAddEditOrWithdraw) {
    signIn(QStringLiteral("secretaire"));
    store(member("ens_1", "Moussa", "Ndiaye"));
    EXPECT_FALSE(screen().findChild<QPushButton*>("addStaffButton")->isVisible());
    EXPECT_FALSE(card("ens_1")->menu()->isVisible());
    // The member is deactivated straight through the repository, so the list provider is
    // invalidated to make the screen reload and show its empty state.
    container->read(teacherRepositoryProvider).deactivate("ens_1");
    container->invalidate(teacherListProvider);
    settle();
    EXPECT_FALSE(
        screen().findChild<EmptyState*>("staffEmptyState")->findChild<QPushButton*>("emptyStateAction")->isVisible());
}

// Only the last name, the phone and the salary are filled. The defaults supply a permanent
// contract, so the new member's 200 000 becomes the whole payroll.
TEST_F(StaffScreenTest, AddingThroughTheFormRefreshesTheCardsAndThePayroll) {
    screen();
    QTest::mouseClick(screen().findChild<QPushButton*>("addStaffButton"), Qt::LeftButton);
    settle();
    auto* form = screen().findChild<TeacherFormDialog*>();
    ASSERT_TRUE(form);
    QTest::keyClicks(form->findChild<InputField*>("lastNameField")->lineEdit(), "Sagna");
    QTest::keyClicks(form->findChild<InputField*>("phoneField")->lineEdit(), "776543210");
    form->findChild<InputField*>("salaryField")->lineEdit()->clear();
    QTest::keyClicks(form->findChild<InputField*>("salaryField")->lineEdit(), "200000");
    QTest::mouseClick(form->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    settle();
    // The form closes on save, so it is no longer found as a child of the screen.
    EXPECT_FALSE(screen().findChild<TeacherFormDialog*>());
    EXPECT_EQ(screen().grid()->count(), 1);
    EXPECT_EQ(summary(), "1 membre  ·  masse salariale 200 000 FCFA/mois");
}

}  // namespace
}  // namespace tav
