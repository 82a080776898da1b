/*
 * GUI tests for the promotion screen, plus plain checks of the promotion rules it uses. SetUp
 * writes a school into the test database: two classes, a mathematics subject for each, and six
 * pupils with per-term devoir marks. Each screen test then calls open(), which signs in, shows the
 * screen and waits for its load to end. The helpers reach one pupil's row through the list's
 * per-id accessors, and they emit `activated` as a user choice would. stored() and pupil() read
 * results back through their own repository connection, so each check sees what reached the file
 * rather than what the screen holds.
 */
#include "presentation/screens/promotion/promotion_screen.h"

#include "data/repositories/class_repository.h"
#include "data/repositories/fixtures.h"
#include "data/repositories/grade_repository.h"
#include "data/repositories/promotion_repository.h"
#include "data/repositories/student_repository.h"
#include "presentation/screens/promotion/promotion_list.h"
#include "presentation/screens/promotion/promotion_rules.h"
#include "presentation/support/section_screen_test.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/lists/row_widget_list.h"
#include "support/waits.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

namespace tav {
namespace {

using fixtures::makeClass;
using fixtures::makePupil;
using fixtures::makeSubject;
using testing::settle;
using Text = PromotionList::Text;

// A label made of two years, so promotion::nextYear can read it and applying moves pupils to the
// following label; AYearLabelThatIsNotTwoYearsIsRefused rewrites the school under a label that
// cannot be read this way.
const QString kYear = QStringLiteral("2026-2027");

// One pupil's marks: a devoir per term given (none for a term left out).
struct Pupil {
    QString id;
    QString firstName;
    QString lastName;
    // Index 0 is term 1. A nullopt entry gets no grade, and neither does any term past the end of
    // the list: {10.0} leaves terms 2 and 3 without a mark, and {} leaves all three.
    QList<std::optional<double>> terms;
    bool repeating = false;
    // The default class is the one the screen opens on and the one stored() reads, so a pupil only
    // leaves it by naming another class, as Fatou does.
    QString classId = QStringLiteral("cls_6a");
    // A pupil with another status, like Élise with parti, is left out of the list even though she
    // is in the class.
    StudentStatus status = StudentStatus::inscrit;
};

// The class CM1 A: Awa averages exactly 10, Binta 9.99, Cheikh has no mark, Djibril 14 over three terms
// and repeats already. Élise has left; Fatou is in CM2 A.
const QList<Pupil> kPupils{
    {"elv_awa", "Awa", "Ba", {10.0}},
    {"elv_binta", "Binta", "Cissé", {9.99}},
    {"elv_cheikh", "Cheikh", "Diop", {}},
    {"elv_djibril", "Djibril", "Fall", {12.0, 14.0, 16.0}, true},
    {"elv_elise", "Élise", "Gueye", {15.0}, false, "cls_6a", StudentStatus::parti},
    {"elv_fatou", "Fatou", "Ndiaye", {11.0}, false, "cls_5a"},
};

class PromotionScreenTest : public testing::SectionScreenTest {
protected:
    void SetUp() override {
        // Every test starts from the same fixture school; a test that needs another state deletes
        // rows, rewrites the school or adds triggers after this.
        SectionScreenTest::SetUp();
        writeSchool(kYear);
    }

    // The config goes through the test database helper. The rows are written through a separate
    // AppDatabase on the same file, which is closed before the screen opens its own connection.
    void writeSchool(const QString& year) {
        SchoolConfigModel config = testing::sampleConfig();
        config.academicYear = year;
        m_database.saveConfig(config);
        AppDatabase db(m_database.path());
        ClassRepository classes(db);
        classes.save(makeClass("cls_6a", "CM1 A", year));
        classes.save(makeClass("cls_5a", "CM2 A", year));
        GradeRepository grades(db);
        grades.saveSubject(makeSubject("sub_m", "Mathématiques", "cls_6a"));
        grades.saveSubject(makeSubject("sub_m5", "Mathématiques", "cls_5a"));
        StudentRepository students(db);
        // One counter runs over all pupils so grade ids never repeat: Awa's single mark is grd_1,
        // Binta's grd_2, and Djibril's three marks are grd_3 to grd_5, since Cheikh has none.
        int mark = 0;
        for (const Pupil& p : kPupils) {
            StudentModel pupil = makePupil(p.id, p.firstName, p.lastName, year);
            pupil.classId = p.classId;
            pupil.isRepeating = p.repeating;
            pupil.status = p.status;
            students.save(pupil);
            for (int term = 0; term < p.terms.size(); ++term) {
                // A term given as nullopt is skipped, leaving that term without a mark rather than
                // writing a zero.
                if (!p.terms[term]) continue;
                // The subject is picked from the pupil's class, so each mark belongs to a subject
                // of the pupil's own class.
                grades.saveGrade(GradeModel{.id = QStringLiteral("grd_%1").arg(++mark),
                                            .studentId = p.id,
                                            .subjectId = p.classId == "cls_6a" ? "sub_m" : "sub_m5",
                                            .term = term + 1,
                                            .type = GradeType::devoir,
                                            .score = *p.terms[term],
                                            .outOf = 20,
                                            .academicYear = year,
                                            .recordedAt = fixtures::at(2026, 11, 2)});
            }
        }
        // Closing here releases the file before any screen connection reads it.
        db.close();
    }

    PromotionScreen* open(UserRole role = UserRole::directeur) {
        // Signing in comes before the screen is built, so the screen exists under the chosen role.
        signIn(role);
        auto* screen = show(new PromotionScreen(container()));
        // EXPECT rather than ASSERT: a load that never ends is reported, but the screen is still
        // returned and the test goes on.
        EXPECT_TRUE(QTest::qWaitFor([screen] { return !screen->isLoading(); }, tav::testing::kWaitMs));
        settle();
        return screen;
    }

    // A pupil's row of the list: what it paints, and its editors (made as they are asked for).
    struct Row {
        // A Row keeps only the list and the pupil id, never a widget, so each call asks the list
        // afresh and a Row stays usable after the list replaces its line.
        PromotionList* list;
        QString id;
        QString text(Text which) const { return list->text(id, which); }
        QColor colour(Text which) const { return list->colour(id, which); }
        bool showsReason() const { return list->showsReason(id); }
        bool isDerogation() const { return list->isDerogation(id); }
        // The editors are created when asked for, which is why the large-class test checks that no
        // decision combo exists before any row() accessor is used.
        ChoiceCombo* decisionChoice() const { return list->decisionChoice(id); }
        ChoiceCombo* targetChoice() const { return list->targetChoice(id); }
        QLineEdit* reasonField() const { return list->reasonField(id); }
    };
    static Row row(PromotionScreen* screen, const QString& id) {
        // A missing id is reported with the id printed, but a Row is still returned, so the later
        // calls on it show the failure in place.
        EXPECT_GE(screen->list()->indexOf(id), 0) << id.toStdString();
        return Row{screen->list(), id};
    }
    // What the row paints as `which`: empty when it does not show it.
    static QString cell(Row row, Text which) { return row.text(which); }
    // Whether the row shows its reason line, and the line is there to type in.
    static bool reasonShown(Row row) {
        // Checks that what the list paints and the widgets agree: a reason field exists with its
        // line visible exactly when showsReason() says so, and that line is the one named
        // promotionReasonLine.
        const bool shown = row.showsReason();
        QLineEdit* field = row.reasonField();
        EXPECT_EQ(field != nullptr && field->parentWidget()->isVisible(), shown);
        if (field) EXPECT_EQ(field->parentWidget()->objectName(), "promotionReasonLine");
        return shown;
    }
    static void decide(Row row, PromotionDecision decision) {
        ChoiceCombo* choice = row.decisionChoice();
        // The choice is looked up by its stored value, the decision's int, not by its display
        // text.
        choice->setCurrentIndex(choice->indexOfValue(int(decision)));
        // setCurrentIndex alone does not emit activated, the Qt signal for a user's choice, so the
        // test emits it as a user pick would; settle() then lets the list recount and repaint.
        emit choice->activated(choice->currentIndex());
        settle();
    }
    static void receive(Row row, const QString& classId) {
        ChoiceCombo* choice = row.targetChoice();
        // The receiving class is picked by its class id value, as in decide().
        choice->setCurrentIndex(choice->indexOfValue(classId));
        emit choice->activated(choice->currentIndex());
        settle();
    }
    static void motivate(Row row, const QString& reason) {
        QLineEdit* field = row.reasonField();
        // Focusing and selecting all first makes the typed keys replace any earlier reason rather
        // than append to it.
        field->setFocus();
        field->selectAll();
        // Real key events are sent, so the field goes through the same editing path as typing by
        // hand.
        testing::typeKeys(field, reason);
        settle();
    }

    // Only cls_6a promotions of kYear are read. Sorting by studentId makes the indexes fixed: 0 is
    // elv_awa, 1 elv_binta, 2 elv_cheikh, 3 elv_djibril.
    std::vector<PromotionModel> stored() {
        AppDatabase db(m_database.path());
        GradeRepository grades(db);
        StudentRepository students(db);
        auto list = PromotionRepository(db, grades, students).ofClass(kYear, "cls_6a");
        db.close();
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.studentId < b.studentId; });
        return list;
    }
    // Reads the pupil's row as it is now in the file, or nullopt when no such id exists.
    std::optional<StudentModel> pupil(const QString& id) {
        AppDatabase db(m_database.path());
        auto found = StudentRepository(db).getById(id);
        db.close();
        return found;
    }
    // Answers the confirmation of "Appliquer le passage" with its confirm button.
    void confirmApply(PromotionScreen* screen, const QString& expectedText) {
        auto* dialog = screen->findChild<ConfirmDialog*>("applyPassageDialog");
        // These ASSERTs only leave this helper; the calling test goes on after a failure here, so
        // its later checks fail as well.
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(child<QLabel>(dialog, "confirmDialogText")->text(), expectedText);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // Confirming starts the work, and the screen counts as loading until it is done, so the
        // wait ends once the passage has been applied.
        ASSERT_TRUE(QTest::qWaitFor([screen] { return !screen->isLoading(); }, tav::testing::kWaitMs));
        settle();
    }
};

// Tests the pure rules with no screen and no database.
TEST(PromotionRulesTest, ProposalReasonsAndYears) {
    // Proposals: from 10 up "admis"; below, or without any term, "redouble".
    EXPECT_EQ(promotion::proposedDecision(AnnualResult{.term1 = 10.0}), PromotionDecision::admis);
    // The threshold is inclusive: 10.0 admits, and 9.99 is just below it.
    EXPECT_EQ(promotion::proposedDecision(AnnualResult{.term1 = 9.99}), PromotionDecision::redouble);
    // A middle term left out still admits here, as averaging only the terms given would: (8 + 12)
    // / 2 = 10 reaches the threshold.
    EXPECT_EQ(promotion::proposedDecision(AnnualResult{.term1 = 8.0, .term3 = 12.0}), PromotionDecision::admis);
    // A result with no term at all, and no result at all, both propose redouble.
    EXPECT_EQ(promotion::proposedDecision(AnnualResult{}), PromotionDecision::redouble);
    EXPECT_EQ(promotion::proposedDecision(std::nullopt), PromotionDecision::redouble);

    struct Case {
        PromotionDecision decision, proposed;
        bool required;
    };
    // A reason is needed whenever the decision differs from the proposal, and always for
    // admisParDecision, oriente and exclu, whatever was proposed.
    const Case cases[] = {
        {PromotionDecision::admis, PromotionDecision::admis, false},
        {PromotionDecision::redouble, PromotionDecision::redouble, false},
        {PromotionDecision::redouble, PromotionDecision::admis, true},  // a derogation
        {PromotionDecision::admis, PromotionDecision::redouble, true},
        {PromotionDecision::admisParDecision, PromotionDecision::redouble, true},  // always motivated
        {PromotionDecision::oriente, PromotionDecision::redouble, true},
        {PromotionDecision::exclu, PromotionDecision::redouble, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(promotion::reasonRequired(c.decision, c.proposed), c.required)
            << int(c.decision) << " / " << int(c.proposed);
    // Whitespace alone, spaces and a tab here, counts as no reason.
    EXPECT_FALSE(promotion::hasReason(QStringLiteral("  \t ")));
    EXPECT_TRUE(promotion::hasReason(QStringLiteral(" Absences ")));

    // Each of the two years goes up by one; anything not read as two years gives nullopt.
    EXPECT_EQ(promotion::nextYear(QStringLiteral("2025-2026")), QStringLiteral("2026-2027"));
    // Refused forms: a single year, three parts, a part that is not a number, leading text, an
    // empty string, a missing second year and a signed number.
    for (const char* unreadable : {"2025", "2025-2026-2027", "2025-abcd", "Année 2025-2026", "", "2025-", "+1-2"})
        EXPECT_EQ(promotion::nextYear(QString::fromUtf8(unreadable)), std::nullopt) << unreadable;
}

TEST_F(PromotionScreenTest, ShowsAveragesAndProposesFromTheAnnualAverage) {
    PromotionScreen* screen = open();
    // Awa (10) and Djibril (14) are admis; Binta (9.99) and Cheikh (no mark) redouble; Élise and
    // Fatou are not counted.
    EXPECT_EQ(child<QLabel>(screen, "pageSubtitle")->text(), "2 admis  ·  0 par décision  ·  2 redoublent");
    // Only the class's enrolled pupils, by last name.
    EXPECT_EQ(screen->list()->keys(), QStringList({"elv_awa", "elv_binta", "elv_cheikh", "elv_djibril"}));

    auto awa = row(screen, "elv_awa");
    EXPECT_EQ(cell(awa, Text::Annual), "10.00");
    EXPECT_EQ(awa.decisionChoice()->currentText(), "Admis");
    // Awa has a mark in term 1 only, so 2 of the 3 terms lack one.
    EXPECT_EQ(cell(awa, Text::Missing), "2 trimestre(s) sans note");
    EXPECT_EQ(awa.colour(Text::Annual), theme::primary);
    // An admitted pupil's receiving class starts unchosen and can be picked.
    EXPECT_EQ(awa.targetChoice()->currentText(), "");  // the hint "À choisir"
    EXPECT_TRUE(awa.targetChoice()->isEnabled());

    auto binta = row(screen, "elv_binta");
    EXPECT_EQ(cell(binta, Text::Annual), "9.99");
    // 9.99 is painted in the error colour, while Awa's 10.00 above is painted in the primary
    // colour.
    EXPECT_EQ(binta.colour(Text::Annual), theme::error);
    EXPECT_EQ(binta.decisionChoice()->currentText(), "Redouble");
    // A pupil who repeats stays in the class: the receiving class is shown and cannot be changed.
    EXPECT_EQ(binta.targetChoice()->currentText(), "CM1 A");
    EXPECT_FALSE(binta.targetChoice()->isEnabled());

    auto cheikh = row(screen, "elv_cheikh");
    for (const Text which : {Text::Term1, Text::Term2, Text::Term3, Text::Annual})
        EXPECT_EQ(cell(cheikh, which), "—") << int(which);
    EXPECT_EQ(cell(cheikh, Text::Missing), "3 trimestre(s) sans note");
    EXPECT_EQ(cheikh.decisionChoice()->currentText(), "Redouble");

    auto djibril = row(screen, "elv_djibril");
    EXPECT_EQ(cell(djibril, Text::Term3), "16.00");
    // Marks of 12, 14 and 16 give 14.00; all three terms have a mark, so the Missing text is
    // empty.
    EXPECT_EQ(cell(djibril, Text::Annual), "14.00");
    EXPECT_EQ(cell(djibril, Text::Repeating), "Déjà redoublant");
    EXPECT_EQ(cell(djibril, Text::Missing), "");
    for (auto r : {awa, binta, cheikh, djibril}) {
        EXPECT_FALSE(r.isDerogation());
        EXPECT_FALSE(reasonShown(r));
    }
    // The proposals are not stored yet: they may be saved as they stand. The director may apply.
    EXPECT_TRUE(child<QPushButton>(screen, "promotionSave")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(screen, "promotionApply")->isVisible());
}

// At the program's smallest window (1,100 x 640: the screen beside the sidebar) the whole table lies in the page,
// "Classe d'accueil" included: every header shows whole, and so does every row's receiving class.
TEST_F(PromotionScreenTest, AtTheSmallestWindowTheReceivingClassShowsWhole) {
    PromotionScreen* screen = open();
    // The window is resized so that the screen is 864 pixels wide, which the next line asserts.
    m_window.resize(1100 - 236, 640);
    settle();
    ASSERT_EQ(screen->width(), 1100 - 236);
    auto* page = child<QScrollArea>(screen, "pageBody");
    ASSERT_NE(page, nullptr);
    const QRect seen = page->viewport()->rect();
    // Maps an area given in a widget's own coordinates into viewport coordinates, so
    // seen.contains() tells whether it lies wholly in the visible page without scrolling.
    const auto inPage = [page](const QWidget* widget, const QRect& area) {
        return QRect(widget->mapTo(page->viewport(), area.topLeft()), area.size());
    };
    auto* header = child<ColumnHeaderStrip>(screen, "columnHeaderRow");
    ASSERT_NE(header, nullptr);
    // Header widths are measured in the font the strip paints with, so a narrower rect would cut
    // the text.
    const QFontMetrics headerText(theme::font(12, QFont::DemiBold));  // as the strip paints its headers
    const QStringList headers = header->texts();
    ASSERT_EQ(headers.size(), 7);
    EXPECT_EQ(headers.back(), "Classe d'accueil");
    for (int column = 0; column < headers.size(); ++column) {
        const QRect cell = inPage(header, header->textRect(column));
        EXPECT_TRUE(seen.contains(cell)) << headers[column].toStdString();
        // Each header's text rect must be at least as wide as its text.
        EXPECT_GE(cell.width(), headerText.horizontalAdvance(headers[column])) << headers[column].toStdString();
    }
    for (const char* id : {"elv_awa", "elv_binta", "elv_cheikh", "elv_djibril"}) {
        ChoiceCombo* target = row(screen, id).targetChoice();
        EXPECT_TRUE(seen.contains(inPage(target, target->rect()))) << id;
        QStyleOptionComboBox option;
        option.initFrom(target);
        // The width asked of each combo is that of its edit field, as the style lays it out, not
        // that of the whole combo with its arrow.
        const QRect field =
            target->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, target);
        // With no class chosen the placeholder hint is what shows, so it must fit too.
        const QString shown = target->currentText().isEmpty() ? target->placeholderText() : target->currentText();
        EXPECT_GE(field.width(), target->fontMetrics().horizontalAdvance(shown)) << id << " " << shown.toStdString();
    }
}

TEST_F(PromotionScreenTest, ADerogationNeedsAReasonAndTypingKeepsTheField) {
    PromotionScreen* screen = open();
    auto* save = child<QPushButton>(screen, "promotionSave");
    // Djibril averages 14, so his proposal is admis.
    auto djibril = row(screen, "elv_djibril");

    // Redouble goes against his proposal, so it is a derogation that needs a reason.
    decide(djibril, PromotionDecision::redouble);
    EXPECT_TRUE(djibril.isDerogation());
    EXPECT_TRUE(reasonShown(djibril));
    // The missing reason is asked for in the warning colour.
    EXPECT_EQ(djibril.reasonField()->palette().color(QPalette::PlaceholderText), theme::warning);
    // His change moves one pupil across the counts: 1 admis (Awa), 3 redoublent (Binta, Cheikh,
    // Djibril).
    EXPECT_EQ(child<QLabel>(screen, "pageSubtitle")->text(), "1 admis  ·  0 par décision  ·  3 redoublent");
    EXPECT_TRUE(save->isEnabled());
    // Save stays enabled; clicking it names the rows without a reason, and nothing is written.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(takeMessageBar(screen), "1 décision(s) dérogatoire(s) sans motif. Renseignez-les avant d'enregistrer.");
    EXPECT_TRUE(stored().empty());

    // A blank reason is no reason.
    motivate(djibril, "   ");
    // A reason of spaces only still fails hasReason, so the save is refused again.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(stored().empty());

    // Typing goes on while another row changes: the field is the same, with its text, cursor and focus.
    QLineEdit* field = djibril.reasonField();
    // motivate() selects all first, so this text replaces the three spaces.
    motivate(djibril, "Absences répé");
    const int cursor = field->cursorPosition();
    // Editing another row must not rebuild Djibril's line.
    decide(row(screen, "elv_binta"), PromotionDecision::admisParDecision);
    EXPECT_EQ(djibril.reasonField(), field);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), cursor);
    // Typing resumes at the kept cursor, so the two pieces join into one word.
    testing::typeKeys(field, "tées");
    EXPECT_EQ(field->text(), "Absences répétées");

    // "Admis (déc.)" is always motivated, even where it is no derogation of the council's making.
    EXPECT_TRUE(reasonShown(row(screen, "elv_binta")));
    // Redouble is Binta's own proposal and is not always motivated, so her reason line goes away.
    decide(row(screen, "elv_binta"), PromotionDecision::redouble);
    EXPECT_FALSE(reasonShown(row(screen, "elv_binta")));

    // Back to the proposal: no reason needed any more.
    decide(djibril, PromotionDecision::admis);
    // Back on his proposal, Djibril's row is no derogation any more.
    EXPECT_FALSE(djibril.isDerogation());
    EXPECT_FALSE(reasonShown(djibril));
    // Both decisions need a reason even against a redouble proposal.
    for (PromotionDecision always : {PromotionDecision::oriente, PromotionDecision::exclu}) {
        decide(djibril, always);
        EXPECT_TRUE(reasonShown(djibril));
    }
}

// The list is one Tab stop: Tab goes along the current row's lists and reason, then leaves; the arrows go from
// row to row in the same column.
TEST_F(PromotionScreenTest, TabGoesAlongARowAndTheArrowsFromRowToRow) {
    PromotionScreen* screen = open();
    // The window must be active for the key clicks to reach the focus widget and for focus to move
    // between widgets.
    QApplication::setActiveWindow(screen->window());
    auto* list = screen->list();
    // True while the focus is anywhere inside the list, on any row's editor.
    const auto inList = [list] { return list->isAncestorOf(QApplication::focusWidget()); };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Each key goes to whatever holds the focus at that moment, so a series of presses follows
        // the focus as it moves.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    // Awa is admitted: her decision, her receiving class, then out of the list; Shift+Tab comes back at her
    // receiving class.
    row(screen, "elv_awa").decisionChoice()->setFocus();
    // Awa is admitted and needs no reason, so her row has two stops: decision, then receiving
    // class.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row(screen, "elv_awa").targetChoice());
    press(Qt::Key_Tab);
    EXPECT_FALSE(inList());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), row(screen, "elv_awa").targetChoice());

    // Down, from a closed list that keeps its value: Binta's row makes its lists as the focus comes. She
    // repeats, so her receiving class cannot be chosen and is passed over: her decision takes the focus.
    const QVariant awaTarget = row(screen, "elv_awa").targetChoice()->value();
    // Binta's line widget does not exist until the focus reaches her row.
    ASSERT_EQ(list->line("elv_binta"), nullptr);
    // Down keeps the column, but Binta repeats and her receiving class is disabled, so her
    // decision takes the focus.
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), row(screen, "elv_binta").decisionChoice());
    // The Down key must move the focus, not step Awa's closed combo to another class.
    EXPECT_EQ(row(screen, "elv_awa").targetChoice()->value(), awaTarget);
    // Binta's decision is her row's only stop, so one Tab leaves the list.
    press(Qt::Key_Tab);
    EXPECT_FALSE(inList());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), row(screen, "elv_binta").decisionChoice());
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), row(screen, "elv_awa").decisionChoice());

    // A reason asked for comes after the row's lists, then the list is left.
    auto djibril = row(screen, "elv_djibril");
    // The derogation makes his reason line show; as a repeater his receiving class is disabled, so
    // Tab goes from the decision straight to the reason.
    decide(djibril, PromotionDecision::redouble);
    djibril.decisionChoice()->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), djibril.reasonField());
    press(Qt::Key_Tab);
    EXPECT_FALSE(inList());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), djibril.reasonField());
    // Up from the reason: the pupil before, on his decision.
    press(Qt::Key_Up);
    // Up from the reason column lands on Cheikh's decision, since Cheikh has no reason line.
    EXPECT_EQ(QApplication::focusWidget(), row(screen, "elv_cheikh").decisionChoice());
    // Home: the first pupil.
    press(Qt::Key_Home);
    // Home goes to the first row's decision whichever row or column holds the focus.
    EXPECT_EQ(QApplication::focusWidget(), row(screen, "elv_awa").decisionChoice());
}

TEST_F(PromotionScreenTest, SavesEachDecisionOnceAndAppliesThePassage) {
    PromotionScreen* screen = open();
    // Both admitted pupils get a receiving class, so the passage can be applied later.
    receive(row(screen, "elv_awa"), "cls_5a");
    receive(row(screen, "elv_djibril"), "cls_5a");
    decide(row(screen, "elv_binta"), PromotionDecision::exclu);
    // The padded reason is stored trimmed, as binta.reason shows below.
    motivate(row(screen, "elv_binta"), "  Départ de la famille  ");
    auto* save = child<QPushButton>(screen, "promotionSave");
    QTest::mouseClick(save, Qt::LeftButton);
    // One decision per listed pupil: 4, with Élise and Fatou left out.
    EXPECT_EQ(takeMessageBar(screen), "4 décisions enregistrées");
    // Once saved, Save stays disabled and nothing counts as unsaved until an edit.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(screen->hasUnsavedChanges());

    // Saving again replaces each pupil's decision of the year.
    decide(row(screen, "elv_cheikh"), PromotionDecision::redouble);
    // Cheikh's decision stays redouble, and the count stays at 4.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(takeMessageBar(screen), "4 décisions enregistrées");
    const auto records = stored();
    // Still 4 records after two saves: the second save replaced the first rather than adding to
    // it.
    ASSERT_EQ(records.size(), 4u);
    const PromotionModel& awa = records[0];
    // The id is built from the year and the pupil id, one record per pupil and year.
    EXPECT_EQ(awa.id, "prm_2026-2027_elv_awa");
    EXPECT_EQ(awa.decision, PromotionDecision::admis);
    EXPECT_EQ(awa.toClassId, "cls_5a");
    EXPECT_EQ(awa.fromClassId, "cls_6a");
    // Awa's single mark of 10 is stored as her annual average.
    EXPECT_EQ(awa.annualAverage, 10.0);
    EXPECT_EQ(awa.reason, std::nullopt);
    EXPECT_EQ(awa.decidedBy, "Rokhaya Sarr");
    // A saved decision stays pending until the passage is applied.
    EXPECT_FALSE(awa.applied);
    const PromotionModel& binta = records[1];
    EXPECT_EQ(binta.decision, PromotionDecision::exclu);
    EXPECT_EQ(binta.reason, "Départ de la famille");
    // An excluded pupil gets no receiving class.
    EXPECT_EQ(binta.toClassId, std::nullopt);
    const PromotionModel& cheikh = records[2];
    EXPECT_EQ(cheikh.toClassId, "cls_6a");  // who repeats stays in the class
    // With no mark the average is stored as absent, not as zero.
    EXPECT_EQ(cheikh.annualAverage, std::nullopt);

    QTest::mouseClick(child<QPushButton>(screen, "promotionApply"), Qt::LeftButton);
    // All four saved decisions are counted, and the target year is the one after kYear.
    confirmApply(screen, "4 élèves vont changer de classe et basculer sur l'année 2027-2028.");
    // Awa and Djibril pass, Cheikh repeats, and Binta's exclusion counts among the partis.
    EXPECT_EQ(takeMessageBar(screen), "2 passés · 1 redoublent · 1 partis");

    const auto moved = pupil("elv_awa");
    // A passed pupil moves to the following year and to the chosen class, and the repeating flag
    // is cleared.
    EXPECT_EQ(moved->academicYear, "2027-2028");
    EXPECT_EQ(moved->classId, "cls_5a");
    EXPECT_FALSE(moved->isRepeating);
    EXPECT_EQ(pupil("elv_cheikh")->classId, "cls_6a");
    // A repeating pupil keeps the same class and is flagged as repeating.
    EXPECT_TRUE(pupil("elv_cheikh")->isRepeating);
    EXPECT_EQ(pupil("elv_binta")->status, StudentStatus::parti);
    // An excluded pupil is marked parti and stays in kYear.
    EXPECT_EQ(pupil("elv_binta")->academicYear, kYear);
    // Every applied record is flagged, so none is pending any more.
    for (const PromotionModel& record : stored()) EXPECT_TRUE(record.applied) << record.studentId.toStdString();

    // Everyone has gone on: the class of the year is empty.
    EXPECT_TRUE(child<QLabel>(screen, "promotionNoPupil")->isVisible());
    // No pupil of cls_6a is left in kYear, so the empty-class label replaces the list.
    EXPECT_FALSE(child<QWidget>(screen, "promotionList")->isVisible());
    // Nothing is left to apply.
    QTest::mouseClick(child<QPushButton>(screen, "promotionApply"), Qt::LeftButton);
    // All records are applied, so a second Apply finds nothing pending.
    EXPECT_EQ(takeMessageBar(screen), "Aucune décision enregistrée à appliquer");
}

TEST_F(PromotionScreenTest, ApplyingIsRefusedBeforeAnythingMoves) {
    PromotionScreen* screen = open();
    auto* apply = child<QPushButton>(screen, "promotionApply");
    QTest::mouseClick(apply, Qt::LeftButton);
    // Before any save there is no stored record to apply.
    EXPECT_EQ(takeMessageBar(screen), "Aucune décision enregistrée à appliquer");

    // Saved without receiving classes for the two pupils admitted; unsaved choices on screen do not count.
    QTest::mouseClick(child<QPushButton>(screen, "promotionSave"), Qt::LeftButton);
    EXPECT_EQ(takeMessageBar(screen), "4 décisions enregistrées");
    // The receiving class is chosen on screen but not saved; Apply reads only the stored records.
    receive(row(screen, "elv_awa"), "cls_5a");
    QTest::mouseClick(apply, Qt::LeftButton);
    // In the stored records both Awa and Djibril are admitted without a receiving class, hence 2.
    EXPECT_EQ(takeMessageBar(screen), "2 élève(s) admis sans classe d'accueil. Choisissez-la avant d'appliquer.");
    // The refusal comes before the confirmation dialog is even created.
    EXPECT_EQ(screen->findChild<ConfirmDialog*>("applyPassageDialog"), nullptr);
    EXPECT_EQ(pupil("elv_awa")->academicYear, kYear);
}

TEST_F(PromotionScreenTest, AYearLabelThatIsNotTwoYearsIsRefused) {
    // The fixture rows are cleared first, so only the pupils written under the new label remain.
    m_database.statement(QStringLiteral("DELETE FROM classes_table"));
    m_database.statement(QStringLiteral("DELETE FROM students_table"));
    m_database.statement(QStringLiteral("DELETE FROM grades_table"));
    writeSchool(QStringLiteral("Année 2026"));
    PromotionScreen* screen = open();
    QTest::mouseClick(child<QPushButton>(screen, "promotionApply"), Qt::LeftButton);
    // The unreadable year is reported before any dialog, and it is quoted in the message.
    EXPECT_EQ(takeMessageBar(screen),
              "Passage impossible : l'année scolaire « Année 2026 » ne se lit pas comme deux années (par exemple "
              "2025-2026). Corrigez-la dans les paramètres de l'établissement.");
    EXPECT_EQ(screen->findChild<ConfirmDialog*>("applyPassageDialog"), nullptr);
    EXPECT_EQ(pupil("elv_awa")->academicYear, "Année 2026");
}

TEST_F(PromotionScreenTest, ApplyCountsOnlyWhatWasCommittedAndListsTheRest) {
    PromotionScreen* screen = open();
    receive(row(screen, "elv_awa"), "cls_5a");
    receive(row(screen, "elv_djibril"), "cls_5a");
    QTest::mouseClick(child<QPushButton>(screen, "promotionSave"), Qt::LeftButton);
    EXPECT_EQ(takeMessageBar(screen), "4 décisions enregistrées");
    // Djibril's record cannot be changed any more.
    m_database.statement(
        QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE ON students_table WHEN OLD.id = 'elv_djibril' "
                       "BEGIN SELECT RAISE(ABORT, 'fiche verrouillée'); END"));

    // The trigger aborts any update of Djibril's student row, so applying his decision cannot
    // finish.
    QTest::mouseClick(child<QPushButton>(screen, "promotionApply"), Qt::LeftButton);
    confirmApply(screen, "4 élèves vont changer de classe et basculer sur l'année 2027-2028.");
    // Awa passes and Binta and Cheikh repeat; Djibril is not counted, so 3 of the 4 saved
    // decisions are reported.
    EXPECT_EQ(takeMessageBar(screen), "1 passés · 2 redoublent · 0 partis");
    auto* failures = screen->findChild<QWidget*>("promotionFailures");
    ASSERT_NE(failures, nullptr);
    const QString text = child<QLabel>(failures, "promotionFailuresText")->text();
    // The failures panel gives the count and lists each pending pupil by name.
    EXPECT_TRUE(text.startsWith("1 décision(s) n'ont pas pu être appliquées ; elles restent en attente :"));
    EXPECT_TRUE(text.contains("• Djibril Fall : ")) << text.toStdString();
    // Apply stays enabled, so the pending decision can be applied again.
    EXPECT_TRUE(child<QPushButton>(screen, "promotionApply")->isEnabled());

    // Djibril is still in the class, his decision pending.
    EXPECT_EQ(pupil("elv_djibril")->academicYear, kYear);
    // After reloading, only Djibril is still in kYear; the others have moved on.
    EXPECT_EQ(screen->list()->keys(), QStringList({"elv_djibril"}));
    for (const PromotionModel& record : stored())
        EXPECT_EQ(record.applied, record.studentId != "elv_djibril") << record.studentId.toStdString();
}

TEST_F(PromotionScreenTest, FailuresShowAnErrorAndClearTheBusyState) {
    PromotionScreen* screen = open();
    // This edit leaves the screen with unsaved changes.
    decide(row(screen, "elv_cheikh"), PromotionDecision::redouble);
    auto* save = child<BusyButton>(screen, "promotionSave");
    m_database.statement(
        QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON promotions_table "
                       "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    // The trigger aborts every insert into promotions_table, so the save fails at the database.
    decide(row(screen, "elv_binta"), PromotionDecision::admis);
    // Admis goes against Binta's proposal and needs a reason; giving one lets the save pass its
    // checks and reach the database.
    motivate(row(screen, "elv_binta"), "Progrès");
    QTest::mouseClick(save, Qt::LeftButton);
    const QString failure = takeMessageBar(screen);
    EXPECT_TRUE(failure.startsWith("Erreur : ")) << failure.toStdString();
    // After the failure the button is no longer busy, it can be clicked again, and the edits are
    // kept as unsaved.
    EXPECT_FALSE(save->isBusy());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(screen->hasUnsavedChanges());

    // A load that fails leaves no spinner and no table to save from.
    m_database.statement(QStringLiteral("DROP TABLE grades_table"));
    // With grades_table dropped the reload cannot read marks and fails.
    QTest::mouseClick(child<QPushButton>(screen, "promotionRecompute"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([screen] { return !screen->isLoading(); }, tav::testing::kWaitMs));
    settle();
    EXPECT_TRUE(takeMessageBar(screen).startsWith("Erreur : "));
    EXPECT_FALSE(child<QWidget>(screen, "promotionSpinner")->isVisible());
    EXPECT_TRUE(child<QLabel>(screen, "promotionLoadError")->isVisible());
    EXPECT_FALSE(child<QWidget>(screen, "promotionList")->isVisible());
    // With no table loaded there is nothing to save, so Save is disabled; Recompute stays enabled
    // for another try.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(child<QPushButton>(screen, "promotionRecompute")->isEnabled());
}

TEST_F(PromotionScreenTest, TeachersSaveButOnlyTheDirectorApplies) {
    // A teacher sees Save, and Apply is hidden for this role.
    PromotionScreen* screen = open(UserRole::enseignant);
    EXPECT_TRUE(child<QPushButton>(screen, "promotionSave")->isVisible());
    EXPECT_FALSE(child<QPushButton>(screen, "promotionApply")->isVisible());
    decide(row(screen, "elv_cheikh"), PromotionDecision::redouble);
    QTest::mouseClick(child<QPushButton>(screen, "promotionSave"), Qt::LeftButton);
    // A teacher's save writes all four decisions, as the director's does.
    EXPECT_EQ(takeMessageBar(screen), "4 décisions enregistrées");
}

TEST_F(PromotionScreenTest, ChangingClassLoadsItsPupils) {
    PromotionScreen* screen = open();
    auto* choice = child<ChoiceCombo>(screen, "promotionClass");
    // The class is picked by its id value and activated is emitted, as decide() does.
    choice->setCurrentIndex(choice->indexOfValue(QStringLiteral("cls_5a")));
    emit choice->activated(choice->currentIndex());
    ASSERT_TRUE(QTest::qWaitFor([screen] { return !screen->isLoading(); }, tav::testing::kWaitMs));
    settle();
    EXPECT_EQ(screen->list()->keys(), QStringList({"elv_fatou"}));
    // Fatou's 11 is her class's only average, so it counts as 1 admis.
    EXPECT_EQ(child<QLabel>(screen, "pageSubtitle")->text(), "1 admis  ·  0 par décision  ·  0 redoublent");
}

// A class of more rows than one turn shows: its marks are read on a worker while the spinner turns, and its
// rows arrive once read, all of them shown, with their averages and the figures above them.
TEST_F(PromotionScreenTest, ALargeClassIsReadOnAWorkerAndItsRowsArrive) {
    constexpr int kMore = 650;
    // Starting counts from the fixture pupils; each added pupil adds to one of them.
    int admitted = 2, repeating = 2;  // Awa and Djibril, Binta and Cheikh
    {
        AppDatabase db(m_database.path());
        StudentRepository students(db);
        GradeRepository grades(db);
        // All 650 pupils and their marks are written inside one transaction.
        db.transaction([&] {
            for (int i = 0; i < kMore; ++i) {
                // Zero-padded ids sort in number order (elv_n007 before elv_n010), and the Zz last
                // names sort after the fixture pupils' last names.
                const QString id = QStringLiteral("elv_n%1").arg(i, 3, 10, QLatin1Char('0'));
                StudentModel pupil =
                    makePupil(id, "Élève", QStringLiteral("Zz%1").arg(i, 3, 10, QLatin1Char('0')), kYear);
                pupil.classId = QStringLiteral("cls_6a");
                students.save(pupil);
                grades.saveGrade(GradeModel{.id = QStringLiteral("grd_n%1").arg(i),
                                            .studentId = id,
                                            .subjectId = "sub_m",
                                            .term = 1,
                                            .type = GradeType::devoir,
                                            .score = double(i % 20),
                                            .outOf = 20,
                                            .academicYear = kYear,
                                            .recordedAt = fixtures::at(2026, 11, 2)});
                // 650 = 32 × 20 + 10: each full run of 20 adds 10 admitted and 10 repeating, and i
                // = 640 to 649 (i % 20 from 0 to 9) repeat, so the totals are 322 admitted and 332
                // repeating.
                ++(i % 20 >= 10 ? admitted : repeating);
            }
        });
        db.close();
    }
    signIn(UserRole::directeur);
    // The screen is built and shown directly instead of through open(), so its loading state can
    // be seen before any wait.
    auto* screen = new PromotionScreen(container());
    m_window.setCentralWidget(screen);
    m_window.show();
    // The spinner first, no table.
    EXPECT_TRUE(screen->isLoading());
    EXPECT_TRUE(child<QWidget>(screen, "promotionSpinner")->isVisible());
    EXPECT_FALSE(child<QWidget>(screen, "promotionList")->isVisible());

    ASSERT_TRUE(QTest::qWaitFor([screen] { return !screen->isLoading(); }, tav::testing::kWaitMs));
    settle();
    PromotionList* list = screen->list();
    // 650 added pupils plus the 4 fixture pupils listed, 654 rows.
    ASSERT_EQ(list->count(), kMore + 4);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(child<QWidget>(screen, "promotionSpinner")->isVisible());
    // Every row is in the list, painted: none is a widget of its own.
    EXPECT_EQ(list->rowRect(kMore + 3).bottom() + 2, list->height());
    // This must run before any row() accessor call, since asking a row for its decision creates
    // that combo.
    EXPECT_TRUE(list->findChildren<ChoiceCombo*>(QStringLiteral("promotionDecision")).isEmpty());
    // In name order, each row with its own average, from the first row to the last.
    EXPECT_EQ(list->keys().front(), QStringLiteral("elv_awa"));
    // Awa (Ba) comes first and elv_n649 last, as the padded ids and Zz last names order them.
    EXPECT_EQ(list->keys().back(), QStringLiteral("elv_n649"));
    for (const int i : {0, 15, 299, 300, 649}) {
        auto pupil = row(screen, QStringLiteral("elv_n%1").arg(i, 3, 10, QLatin1Char('0')));
        // Each pupil's single term-1 mark is his annual average: elv_n299 has 299 % 20 = 19, so
        // 19.00 and Admis; elv_n300 has 0, so Redouble.
        EXPECT_EQ(cell(pupil, Text::Annual), QString::number(i % 20) + QStringLiteral(".00")) << i;
        EXPECT_EQ(pupil.decisionChoice()->currentText(), i % 20 >= 10 ? "Admis" : "Redouble") << i;
    }
    EXPECT_EQ(child<QLabel>(screen, "pageSubtitle")->text(),
              QStringLiteral("%1 admis  ·  0 par décision  ·  %2 redoublent").arg(admitted).arg(repeating));
    EXPECT_TRUE(child<QPushButton>(screen, "promotionSave")->isEnabled());

    // Saved as they stand, read again: each decision once.
    QTest::mouseClick(child<QPushButton>(screen, "promotionSave"), Qt::LeftButton);
    // One decision per row, 654 in all.
    EXPECT_EQ(takeMessageBar(screen), QStringLiteral("%1 décisions enregistrées").arg(kMore + 4));
    // Recompute reloads the class from the database, now with stored decisions.
    QTest::mouseClick(child<QPushButton>(screen, "promotionRecompute"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([screen] { return !screen->isLoading(); }, tav::testing::kWaitMs));
    settle();
    EXPECT_EQ(list->count(), kMore + 4);
    EXPECT_EQ(row(screen, "elv_n015").decisionChoice()->currentText(), "Admis");
    // What was loaded matches what is stored, so nothing is unsaved and Save is disabled.
    EXPECT_FALSE(child<QPushButton>(screen, "promotionSave")->isEnabled());
}

TEST_F(PromotionScreenTest, WithoutAClassOnlyTheHintShows) {
    // With no class at all, the screen has nothing to list.
    m_database.statement(QStringLiteral("DELETE FROM classes_table"));
    PromotionScreen* screen = open();
    EXPECT_TRUE(child<QLabel>(screen, "promotionNoClass")->isVisible());
    EXPECT_EQ(child<QLabel>(screen, "promotionNoClass")->text(), "Créez d'abord une classe");
    // The page scaffold is hidden and only the hint is shown.
    EXPECT_FALSE(child<QWidget>(screen, "pageScaffold")->isVisible());
}

}  // namespace
}  // namespace tav
