/*
 * Screen tests for the payments list: a small school with one class is seeded, then pupils, one
 * guardian and payments are written with figures chosen so that every expected amount can be
 * worked out by hand. Each test opens the screen as a given user, drives it through the table,
 * search field, chips, dialogs or export buttons, and checks rows, detail panels, files written
 * under the school's output folder and the WhatsApp links recorded by the fixture. Balances are
 * read lazily per row, so tests go through open(), which forces those reads before anything is
 * checked. One derived fixture holds the year's balances back to test exports made before they
 * arrive or after their read fails.
 */
#include "presentation/screens/payments/payments_screen.h"

#include "core/export/sheet_reader.h"
#include "presentation/documents/pdf_options_dialog.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/screens/payments/payment_actions.h"
#include "presentation/screens/payments/payment_details.h"
#include "presentation/screens/payments/payment_form_dialog.h"
#include "presentation/screens/payments/payments_fixture.h"
#include "presentation/screens/payments/relance_dialog.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/theme/app_theme.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/buttons/export_button.h"
#include "presentation/widgets/buttons/filter_chip.h"
#include "presentation/widgets/dialogs/action_choice_dialog.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/search_field.h"
#include "presentation/widgets/labels/caption_value.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/table_roles.h"
#include "presentation/widgets/messages/message_bar_host.h"
#include "presentation/widgets/messages/state_pane.h"
#include "support/waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tav {
namespace {

using testing::messageBarText;
using testing::PaymentsTest;
using testing::ScreenSchool;
using testing::settle;

// Matching is checked on the static function alone, with no screen: the name is accented and
// hyphenated, and the matricule has a year and a number, so each case probes one rule.
TEST(PaymentsSearchTest, NameOrMatriculeAsTyped) {
    const StudentListItem pupil{.matricule = QStringLiteral("ELV-2026-0042"),
                                .firstName = QStringLiteral("Ndèye Fatou"),
                                .lastName = QStringLiteral("Mbaye-Sarr")};
    // Each case pairs a search with whether the pupil should pass: blank searches show everyone,
    // letters match regardless of case (accented capitals included), a partial matricule matches,
    // and a text spanning first and last name matches.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"   ", true},
        {"fatou", true},
        {"NDÈYE", true},
        {"mbaye-sarr", true},
        {"0042", true},
        {"elv-2026", true},
        {"fatou mbaye", true},
        {"  fatou", false},  // only a blank search is
                             // trimmed
        {"Diallo", false},
        {"0043", false},
    };
    // The failing search is streamed so that a failure names the case.
    for (const auto& [search, passes] : cases)
        EXPECT_EQ(PaymentsScreen::matches(pupil, QString::fromUtf8(search)), passes) << search;
}

// SetUp adds one class whose monthly fee is 15 000 and registration 25 000, so a full year is 25
// 000 + 9 × 15 000 = 160 000 for a pupil without scholarship.
class PaymentsScreenTest : public PaymentsTest {
protected:
    void SetUp() override {
        // The class and guardian come before the pupils that point at them.
        addClass(QStringLiteral("cls_a"), QStringLiteral("CM2 A"), 15000, 25000);
        addParent(QStringLiteral("par_1"), QStringLiteral("Diop"));
        addPupil(QStringLiteral("elv_001"), QStringLiteral("Awa"), QStringLiteral("Diop"), QStringLiteral("cls_a"),
                 QStringLiteral("par_1"));
        // Moussa's 100 is his scholarship percent: he owes nothing, which lets tests check the "À
        // jour" state and the unpaid filter.
        addPupil(QStringLiteral("elv_002"), QStringLiteral("Moussa"), QStringLiteral("Diop"), QStringLiteral("cls_a"),
                 QStringLiteral("par_1"), 100);
        // Coumba has no class, so she has no balance and cannot be cashed in.
        addPupil(QStringLiteral("elv_003"), QStringLiteral("Coumba"), QStringLiteral("Sarr"), std::nullopt);
        addPupil(QStringLiteral("elv_004"), QStringLiteral("Lamine"), QStringLiteral("Faye"), QStringLiteral("cls_a"));
        // Awa's registration and supplies fall in the test month (12 and 14 January), while her
        // October instalment is dated two months back, so only the first two count in the month's
        // cash-in.
        pay(QStringLiteral("elv_001"), PaymentType::inscription, 25000, std::nullopt, now().addDays(-3));
        pay(QStringLiteral("elv_001"), PaymentType::mensualite, 15000, 10, now().addMonths(-2));
        pay(QStringLiteral("elv_001"), PaymentType::fourniture, 4000, std::nullopt, now().addDays(-1));
        // Lamine owes nothing.
        pay(QStringLiteral("elv_004"), PaymentType::inscription, 25000);
        // Lamine's registration and nine instalments are all dated now(): 160 000 of the month's
        // cash-in is his.
        payTheYear(QStringLiteral("elv_004"), 15000);
        // The pupils were written straight to the database; the list providers are invalidated so
        // the screen reads them.
        reload();
    }

    // The user is signed in before the screen is built, since the default "secretaire" differs
    // from the "comptable" and "directeur" some tests need.
    PaymentsScreen* open(const QString& user = QStringLiteral("secretaire")) {
        school.signIn(user);
        PaymentsScreen* screen = school.show(new PaymentsScreen(*school.container));
        // A row's balance is read when the row is first drawn, and a busy display may not have drawn yet: ask
        // for them as drawing does, then wait for the reads.
        for (int row = 0; row < screen->rows().size(); ++row)
            screen->rows().index(row, PaymentsScreen::SituationColumn).data();
        // Waits for the balance reads that the loop above started.
        settle();
        return screen;
    }
    template <class T>
    static T* child(QWidget* parent, const char* name) {
        return parent->findChild<T*>(QString::fromLatin1(name));
    }
    // Ids in the order the rows are shown, after search and filter.
    static QStringList shownIds(PaymentsScreen* screen) {
        QStringList ids;
        for (const auto& row : screen->rows().records()) ids << row.id;
        return ids;
    }
    // Finds a row by its key, so a test does not depend on where sorting put the pupil.
    static QModelIndex cell(PaymentsScreen* screen, const QString& id, int column) {
        return screen->rows().index(screen->rows().rowOfKey(id), column);
    }
    // Clicks the button of a row's cell where the view draws it.
    static void clickButton(PaymentsScreen* screen, const QString& id, int column) {
        DataTableView* table = screen->table();
        const QModelIndex index = cell(screen, id, column);
        // Scrolling first makes the visual rect valid for rows below the visible area.
        table->scrollTo(index);
        const QRect rect = table->visualRect(index);
        // The click lands horizontally centred, 30 pixels under the cell's top, and settle() lets
        // what it triggered finish.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(rect.center().x(), rect.top() + 30));
        settle();
    }
    static QString subtitle(PaymentsScreen* screen) { return child<QLabel>(screen, "pageSubtitle")->text(); }
};

// Cash-in of the month: Lamine's 25 000 + 9 × 15 000 = 160 000, plus Awa's 25 000 + 4 000 = 29
// 000, gives 189 000; her November-dated instalment is left out.
TEST_F(PaymentsScreenTest, EveryPupilOfTheYearWithTheirBalance) {
    PaymentsScreen* screen = open();
    // The month's cash-in: this month's payments only (Lamine's, and Awa's registration and supplies).
    EXPECT_EQ(subtitle(screen), QStringLiteral("Encaissé ce mois : 189 000 FCFA"));
    // Six rows: the seeded class's two pupils plus Awa, Moussa, Coumba and Lamine.
    EXPECT_EQ(screen->rows().size(), 6) << "the two seeded pupils and the four of the test";
    EXPECT_TRUE(child<QPushButton>(screen, "remindAllButton")->isEnabled());
    EXPECT_EQ(child<ExportButton>(screen, "journalExport")->stem(), QStringLiteral("Paiements"));
    EXPECT_EQ(child<ExportButton>(screen, "unpaidExport")->stem(), QStringLiteral("Impayes"));

    // Awa: 25 000 + 9 × 15 000 due, 40 000 paid; supplies do not count.
    EXPECT_EQ(cell(screen, "elv_001", PaymentsScreen::PupilColumn).data(table::SubtitleRole).toString(),
              QStringLiteral("ELV-2026-9001  •  CM2 A"));
    // Awa owes 160 000 and has paid 25 000 + 15 000 = 40 000, leaving 120 000; her bar is 40 000 /
    // 160 000 = 0.25, drawn in the warning colour while her text is in the error colour.
    const QModelIndex awa = cell(screen, "elv_001", PaymentsScreen::SituationColumn);
    EXPECT_EQ(awa.data().toString(), QStringLiteral("Reste 120 000 FCFA"));
    EXPECT_EQ(awa.data(Qt::ForegroundRole).value<QColor>(), theme::error);
    EXPECT_DOUBLE_EQ(awa.data(table::BarRole).value<table::BarCell>().ratio, 40000.0 / 160000.0);
    EXPECT_EQ(awa.data(table::BarRole).value<table::BarCell>().colour, theme::warning);

    // Moussa: a full scholarship owes nothing and is up to date with a full blue bar.
    EXPECT_EQ(cell(screen, "elv_002", PaymentsScreen::PupilColumn).data(table::SubtitleRole).toString(),
              QStringLiteral("ELV-2026-9002  •  CM2 A  •  Boursier 100%"));
    // Moussa's scholarship makes his balance nil: the bar is full (ratio 1.0) in the primary
    // colour.
    const QModelIndex moussa = cell(screen, "elv_002", PaymentsScreen::SituationColumn);
    EXPECT_EQ(moussa.data().toString(), QStringLiteral("À jour"));
    EXPECT_DOUBLE_EQ(moussa.data(table::BarRole).value<table::BarCell>().ratio, 1.0);
    EXPECT_EQ(moussa.data(table::BarRole).value<table::BarCell>().colour, theme::primary);

    // Coumba has no class: no balance, "Non affecté", and she cannot be cashed.
    EXPECT_EQ(cell(screen, "elv_003", PaymentsScreen::PupilColumn).data(table::SubtitleRole).toString(),
              QStringLiteral("ELV-2026-9003  •  Non affecté"));
    // An invalid value in the situation cell, not an empty text, marks a pupil without a class.
    EXPECT_FALSE(cell(screen, "elv_003", PaymentsScreen::SituationColumn).data().isValid());
    const auto cashIn = cell(screen, "elv_003", PaymentsScreen::CashInColumn).data(table::ButtonRole);
    ASSERT_TRUE(cashIn.canConvert<table::ButtonCell>());
    EXPECT_FALSE(cashIn.value<table::ButtonCell>().enabled);
    EXPECT_EQ(cashIn.value<table::ButtonCell>().text, QStringLiteral("Encaisser"));
    // Awa, who has a class, keeps her cash-in button enabled.
    EXPECT_TRUE(cell(screen, "elv_001", PaymentsScreen::CashInColumn)
                    .data(table::ButtonRole)
                    .value<table::ButtonCell>()
                    .enabled);
}

// Search and the unpaid-only chip combine: a row is shown only if it passes both.
TEST_F(PaymentsScreenTest, SearchAndUnpaidOnlyNarrowTheList) {
    PaymentsScreen* screen = open();
    auto* search = child<SearchField>(screen, "paymentSearch");
    search->setFocus();
    // Typed key by key so the field's handling of each keystroke is exercised, unlike setText
    // below.
    testing::typeKeys(search, QStringLiteral("diop"));
    settle();
    // Awa and Moussa come first; any other row left must be a seeded pupil, whose ids do not start
    // with "elv_0".
    EXPECT_EQ(shownIds(screen).mid(0, 2), (QStringList{"elv_001", "elv_002"}));
    for (const QString& id : shownIds(screen))
        EXPECT_TRUE(id == "elv_001" || id == "elv_002" || !id.startsWith("elv_0"));
    EXPECT_EQ(search->text(), QStringLiteral("diop")) << "the field keeps every keystroke";

    // Coumba's matricule is built by the fixture from her id's last three digits, so "9003" finds
    // only her.
    search->setText(QStringLiteral("9003"));
    settle();
    EXPECT_EQ(shownIds(screen), QStringList{"elv_003"});

    // A blank search shows all six rows again.
    search->setText(QStringLiteral("   "));
    settle();
    EXPECT_EQ(screen->rows().size(), 6);

    // Unpaid only: the settled, the full scholarship and the pupil without class go.
    QTest::mouseClick(child<FilterChip>(screen, "unpaidOnlyChip"), Qt::LeftButton);
    settle();
    // With the chip on, Moussa (full scholarship), Coumba (no class) and Lamine (settled) drop out
    // while Awa stays.
    const QStringList unpaid = shownIds(screen);
    EXPECT_TRUE(unpaid.contains("elv_001"));
    EXPECT_FALSE(unpaid.contains("elv_002"));
    EXPECT_FALSE(unpaid.contains("elv_003"));
    EXPECT_FALSE(unpaid.contains("elv_004"));

    // Lamine is already filtered out by the chip, so "Faye" leaves nothing and the body switches
    // to its empty state.
    search->setText(QStringLiteral("Faye"));
    settle();
    EXPECT_TRUE(shownIds(screen).isEmpty());
    EXPECT_EQ(child<StatePane>(screen, "paymentsBody")->state(), StatePane::State::Empty);
    EXPECT_EQ(child<QLabel>(screen, "noPupil")->text(), QStringLiteral("Aucun élève"));
}

// Ousmane's first guardian is an id never saved, and Awa's guardian is only his second, yet he
// counts in her family.
TEST_F(PaymentsScreenTest, AnOpenedRowShowsThePupilsDetails) {
    // Awa's brother is settled; a second guardian's child counts in the family too.
    StudentModel half = addPupil(QStringLiteral("elv_005"), QStringLiteral("Ousmane"), QStringLiteral("Ba"),
                                 QStringLiteral("cls_a"), QStringLiteral("par_other"));
    half.parent2Id = QStringLiteral("par_1");
    StudentRepository(school.db()).save(half);
    reload();
    PaymentsScreen* screen = open();
    // The row number is kept, because the detail widget and the expanded state are looked up by
    // row.
    const int row = screen->rows().rowOfKey("elv_001");
    screen->table()->setCurrentIndex(cell(screen, "elv_001", PaymentsScreen::PupilColumn));
    screen->table()->setFocus();
    // Return on the current row opens its details, as a click on the details button does further
    // down.
    QTest::keyClick(screen->table(), Qt::Key_Return);
    settle();
    auto* details = qobject_cast<PaymentDetails*>(screen->table()->detailWidget(row));
    ASSERT_TRUE(details);

    // Awa paid October only, so the eight months from November to June are listed as unpaid.
    QStringList months;
    for (Pill* pill : details->findChildren<Pill*>(QStringLiteral("unpaidMonthPill"))) months << pill->text();
    EXPECT_EQ(months, (QStringList{"Novembre", "Décembre", "Janvier", "Février", "Mars", "Avril", "Mai", "Juin"}));
    EXPECT_EQ(child<QLabel>(details, "guardianText")->text(), QStringLiteral("Mère : Aïssatou Diop  •  77 123 45 67"));
    EXPECT_TRUE(child<QPushButton>(details, "remindButton")->isVisibleTo(details));

    // Her two siblings: Moussa owes nothing and shows no amount, Ousmane owes a full 160 000.
    QStringList family;
    for (Pill* pill : details->findChildren<Pill*>(QStringLiteral("siblingPill"))) family << pill->text();
    EXPECT_EQ(family.size(), 2);
    EXPECT_TRUE(family.contains(QStringLiteral("Moussa Diop"))) << family.join('|').toStdString();
    EXPECT_TRUE(family.contains(QStringLiteral("Ousmane Ba  160 000 F"))) << family.join('|').toStdString();
    EXPECT_EQ(child<QLabel>(details, "familyCount")->text(), QStringLiteral("3 enfants inscrits"));
    // Family debt is Awa's 120 000 + Ousmane's 160 000 + Moussa's 0 = 280 000.
    EXPECT_EQ(child<QLabel>(details, "familyDebt")->text(), QStringLiteral("Dette famille : 280 000 FCFA"));

    // One reprint button for each of Awa's three payments.
    EXPECT_EQ(details->findChildren<QToolButton*>(QStringLiteral("reprintButton")).size(), 3);
    EXPECT_EQ(child<CaptionValue>(details, "totalSchooling")->value(), QStringLiteral("160 000 FCFA"));
    EXPECT_FALSE(child<CaptionValue>(details, "totalServices")->isVisibleTo(details));
    EXPECT_EQ(child<CaptionValue>(details, "totalDue")->value(), QStringLiteral("160 000 FCFA"));
    // Unlike the row's 40 000, the panel's paid total counts the 4 000 of supplies: 25 000 + 15
    // 000 + 4 000 = 44 000.
    EXPECT_EQ(child<CaptionValue>(details, "totalPaid")->value(), QStringLiteral("44 000 FCFA"))
        << "supplies count here";
    EXPECT_EQ(child<CaptionValue>(details, "totalRemaining")->value(), QStringLiteral("120 000 FCFA"));

    // The reminder from the panel: the pupil's text to the guardian.
    QTest::mouseClick(child<QPushButton>(details, "remindButton"), Qt::LeftButton);
    settle();
    // The fixture records the link instead of opening it, so exactly one must have been asked for.
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("situation de scolarité de Awa Diop (classe de CM2 A)")));

    // A pupil without payments, and the row closed again.
    clickButton(screen, "elv_001", PaymentsScreen::DetailsColumn);
    EXPECT_FALSE(screen->table()->isRowExpanded(row));
    clickButton(screen, "elv_005", PaymentsScreen::DetailsColumn);
    auto* other = screen->table()->detailWidget(screen->rows().rowOfKey("elv_005"));
    ASSERT_TRUE(other);
    EXPECT_EQ(child<QLabel>(other, "noPayments")->text(), QStringLiteral("Aucun versement enregistré"));
    // Ousmane's first guardian was never saved, so the guardian line stays hidden.
    EXPECT_FALSE(child<QWidget>(other, "guardianLine")->isVisibleTo(other)) << "its guardian is not stored";
}

// The application's theme for one test, and Qt's defaults again after it: the keyboard habits (Enter on
// a focused button) come with the theme's style, as in the application.
struct ThemeOn {
    // Style name, palette and font are saved before the theme replaces them, so the destructor can
    // put Qt's defaults back for the tests that follow.
    ThemeOn() : style(QApplication::style()->name()), palette(QApplication::palette()), font(QApplication::font()) {
        AppTheme::apply(*qApp);
    }
    ~ThemeOn() {
        // The style sheet is cleared before the style is restored.
        qApp->setStyleSheet(QString());
        QApplication::setStyle(style);
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    }
    QString style;
    QPalette palette;
    QFont font;
};

// Opened at the bottom of the view, a row shows its details below it, and what Tab reaches in them comes into view:
// "Relancer par WhatsApp" and the receipts lay out of sight, where Enter reprinted a receipt never shown.
TEST_F(PaymentsScreenTest, AnOpenedRowAndWhatTabReachesInItComeIntoView) {
    // Twelve more pupils in the class, "Ba 00" to "Ba 11", push Awa's row to the bottom of the
    // view or beyond it.
    for (int i = 0; i < 12; ++i)
        addPupil(QStringLiteral("elv_1%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Élève"),
                 QStringLiteral("Ba %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("cls_a"));
    reload();
    PaymentsScreen* screen = open();
    DataTableView* table = screen->table();
    QWidget* view = table->viewport();
    const int row = screen->rows().rowOfKey("elv_001");
    // Awa's line is the last the view shows, or below it.
    ASSERT_GT(table->rowViewportPosition(row) + table->uniformRowHeight(), view->height() - table->uniformRowHeight());
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentIndex(cell(screen, "elv_001", PaymentsScreen::PupilColumn));
    QTest::keyClick(table, Qt::Key_Return);
    settle();
    QWidget* details = table->detailWidget(row);
    ASSERT_NE(details, nullptr);
    // After opening, the row's whole line must sit inside the viewport.
    const QRect line(0, table->rowViewportPosition(row), view->width(), table->uniformRowHeight());
    EXPECT_TRUE(view->rect().contains(line)) << "the row opened";
    auto* remind = child<QPushButton>(details, "remindButton");
    ASSERT_NE(remind, nullptr);
    EXPECT_TRUE(view->rect().contains(QRect(remind->mapTo(view, QPoint(0, 0)), remind->size())))
        << "the details under it";

    // Tab goes along the row's buttons into its details: each control it reaches shows whole.
    for (int i = 0; i < 8 && !details->isAncestorOf(QApplication::focusWidget()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    // Up to four controls inside the details are checked, each wholly visible when focused, before
    // Tab moves on.
    for (int i = 0; i < 4 && details->isAncestorOf(QApplication::focusWidget()); ++i) {
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(view->rect().contains(QRect(focus->mapTo(view, QPoint(0, 0)), focus->size())))
            << focus->objectName().toStdString();
        QTest::keyClick(focus, Qt::Key_Tab);
        settle();
    }
}

// The pupil is deleted behind the screen's back with no reload, so the row is still shown when its
// cash-in button is clicked.
TEST_F(PaymentsScreenTest, CashingInAPupilGoneSinceTheListWasReadSaysSoAndOpensNothing) {
    // The list holds what it shows of each pupil; the whole record is read when the payment is taken.
    PaymentsScreen* screen = open(QStringLiteral("comptable"));
    school.db().customStatement(QStringLiteral("DELETE FROM students_table WHERE id = 'elv_001';"));
    clickButton(screen, "elv_001", PaymentsScreen::CashInColumn);
    EXPECT_EQ(ScreenSchool::shownDialog<PaymentFormDialog>(), nullptr);
    EXPECT_EQ(messageBarText(screen), QStringLiteral("Erreur : Élève introuvable"));
}

TEST_F(PaymentsScreenTest, CashInThenPrintTheReceipt) {
    // The theme must be on for Enter to press a focused button, which the keyboard-only steps
    // below rely on.
    const ThemeOn theme;
    PaymentsScreen* screen = open(QStringLiteral("comptable"));
    ASSERT_EQ(subtitle(screen), QStringLiteral("Encaissé ce mois : 189 000 FCFA"));
    screen->window()->activateWindow();
    // The window must be active for keyboard focus and key clicks to reach its widgets.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    screen->table()->setFocus(Qt::TabFocusReason);
    clickButton(screen, "elv_001", PaymentsScreen::CashInColumn);
    auto* form = ScreenSchool::shownDialog<PaymentFormDialog>();
    ASSERT_TRUE(form);
    // November is proposed: the first school month Awa has not paid.
    EXPECT_EQ(form->month(), 11);
    // Read before validating, this is the receipt number the save is expected to give the new
    // payment.
    const QString number = PaymentRepository(school.db()).nextReceiptNumber(year);
    // Paid on the test's day, so that it counts in the month's cash-in.
    emit form->findChild<DateField*>(QStringLiteral("dateField"))->datePicked(now().date());
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("validateButton")), Qt::LeftButton);
    settle();

    // After saving, the form gives way to a dialog offering what to do with the receipt.
    auto* choice = ScreenSchool::shownDialog<ActionChoiceDialog>();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->title(), QStringLiteral("Paiement enregistré — reçu ") + number);
    EXPECT_EQ(choice->noneButton()->text(), QStringLiteral("Rien"));
    EXPECT_EQ(choice->choiceButton(QStringLiteral("whatsapp"))->text(), QStringLiteral("Confirmer par WhatsApp"));
    // The row already shows the new balance behind the choice.
    EXPECT_EQ(cell(screen, "elv_001", PaymentsScreen::SituationColumn).data().toString(),
              QStringLiteral("Reste 105 000 FCFA"));
    // And so does the month's cash-in.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return subtitle(screen) == QStringLiteral("Encaissé ce mois : 204 000 FCFA"); }, 30000))
        << subtitle(screen).toStdString();
    // Neither refresh closed the choice dialog.
    EXPECT_TRUE(choice->isVisible());

    // With the keyboard alone: Enter on "Imprimer le reçu", then on "Enregistrer seulement" in the PDF options.
    QTimer::singleShot(0, [] {
        auto* options = qobject_cast<PdfOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(options);
        auto* tile = options->findChild<QWidget*>(QStringLiteral("pdfOptionSave"));
        tile->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tile, Qt::Key_Return);
    });
    choice->choiceButton(QStringLiteral("print"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(choice->choiceButton(QStringLiteral("print")), Qt::Key_Return);
    settle();
    // The receipt lands in the "Recus" folder, named from its number and the pupil's last name.
    const QString receipt =
        school.outputFolder() + QStringLiteral("/Recus/Recu_") + number + QStringLiteral("_Diop.pdf");
    EXPECT_TRUE(QFile::exists(receipt)) << receipt.toStdString();
    // The focus is back where the cash-in started: on the table of pupils.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(screen->table()))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
}

// As the default secretary, the test validates the form unchanged, so the payment is November's 15
// 000.
TEST_F(PaymentsScreenTest, ConfirmByWhatsAppAndReceiptsThatCannotBeMade) {
    PaymentsScreen* screen = open();
    clickButton(screen, "elv_001", PaymentsScreen::CashInColumn);
    auto* form = ScreenSchool::shownDialog<PaymentFormDialog>();
    ASSERT_TRUE(form);
    const QString number = PaymentRepository(school.db()).nextReceiptNumber(year);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("validateButton")), Qt::LeftButton);
    settle();
    auto* choice = ScreenSchool::shownDialog<ActionChoiceDialog>();
    ASSERT_TRUE(choice);
    QTest::mouseClick(choice->choiceButton(QStringLiteral("whatsapp")), Qt::LeftButton);
    settle();
    ASSERT_EQ(links.opened.size(), 1);
    // The link's path is the guardian's stored phone in digits, as the test expects it.
    EXPECT_EQ(links.opened.last().path(), QStringLiteral("/221771234567"));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Reçu n° ") + number)) << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Objet : Mensualité Novembre")));
    // Same arithmetic as the cash-in test: 120 000 − 15 000.
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Reste à payer : 105 000 FCFA")));

    const StudentModel awa = *StudentRepository(school.db()).getById(QStringLiteral("elv_001"));
    // A receipt number that no payment carries: printing reports it missing rather than writing a
    // file.
    PaymentActions::printReceipt(screen, *school.container, awa, QStringLiteral("REC-1999-0001"));
    EXPECT_EQ(messageBarText(screen), QStringLiteral("Reçu REC-1999-0001 introuvable"));
}

TEST_F(PaymentsScreenTest, ExportsTakeEveryPupilWhateverTheSearch) {
    PaymentsScreen* screen = open(QStringLiteral("directeur"));
    // "Faye" narrows the list to one row; both exports must still cover every pupil.
    child<SearchField>(screen, "paymentSearch")->setText(QStringLiteral("Faye"));
    settle();
    for (const char* name : {"journalExport", "unpaidExport"}) {
        auto* button = child<ExportButton>(screen, name);
        QTest::mouseClick(button, Qt::LeftButton);
        // Exports run in the background; the button stays busy until the file is written.
        QTRY_VERIFY_WITH_TIMEOUT(!button->isBusy(), tav::testing::kWaitMs);
        settle();
    }
    const QDir exports(school.outputFolder() + QStringLiteral("/Exports"));
    // File names carry the real date, not the fixture's fixed now().
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_TRUE(exports.exists(QStringLiteral("Paiements_") + day + QStringLiteral(".xlsx")));
    EXPECT_TRUE(exports.exists(QStringLiteral("Impayes_") + day + QStringLiteral(".xlsx")));
}

// The held balances are built with the test object, after the fixture and before SetUp, so the
// screen's first balance read goes through the override.
class PaymentsExportWaitTest : public PaymentsScreenTest {
protected:
    testing::HeldBalances balances{*school.container};
};

// "Impayés" asked for while the balances are still being read (the screen just opened, a payment just written)
// waits for them rather than writing a list without pupils; balances that cannot be read write no file and say so.
TEST_F(PaymentsExportWaitTest, TheUnpaidListWaitsForTheBalancesAndSaysWhenTheyCannotBeRead) {
    // The screen is shown without open(), which would wait for the balances this test holds back.
    school.signIn(QStringLiteral("directeur"));
    auto* screen = school.show(new PaymentsScreen(*school.container));
    auto* button = child<ExportButton>(screen, "unpaidExport");
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    // The balances have not been given, so the export is still waiting and no file exists yet.
    EXPECT_TRUE(button->isBusy());
    const QDir exports(school.outputFolder() + QStringLiteral("/Exports"));
    const QString file = QStringLiteral("Impayes_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral(".xlsx");
    EXPECT_FALSE(exports.exists(file));

    // Only Awa is given a balance, 25 000 of registration due, so the unpaid list has a header and
    // one pupil.
    balances.give({{QStringLiteral("elv_001"), StudentBalance{.registrationDue = 25000}}});
    QTRY_VERIFY_WITH_TIMEOUT(!button->isBusy(), tav::testing::kWaitMs);
    settle();
    QFile written(exports.filePath(file));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const test::Workbook unpaid(written.readAll());
    written.close();
    // Row 1 holds the headers and row 2 Awa; column 2 carries her full name.
    EXPECT_EQ(unpaid.lastRow, 2);
    EXPECT_EQ(unpaid.text(2, 2), QStringLiteral("Awa Diop"));

    // The first file and its message are removed so the failing run is judged on its own.
    ASSERT_TRUE(QFile::remove(exports.filePath(file)));
    MessageBarHost::find(screen)->dismissCurrent();
    balances.failFromNowOn();
    // Invalidating makes the next export read the balances again, this time through the failing
    // branch.
    school.container->invalidate(yearBalancesProvider);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!button->isBusy(), tav::testing::kWaitMs);
    settle();
    // The error's text is shown after the export button's failure prefix, and no file is written.
    EXPECT_EQ(messageBarText(screen),
              ExportButton::failurePrefix() + QStringLiteral("Lecture des paiements impossible"));
    EXPECT_FALSE(exports.exists(file));
}

// As the default secretary, with Awa owing, the reminder button is enabled and opens the reminder
// dialog.
TEST_F(PaymentsScreenTest, TheReminderDialogOpensFromTheBar) {
    PaymentsScreen* screen = open();
    QTest::mouseClick(child<QPushButton>(screen, "remindAllButton"), Qt::LeftButton);
    settle();
    auto* dialog = ScreenSchool::shownDialog<RelanceDialog>();
    ASSERT_TRUE(dialog);
    // The families in arrears are loaded asynchronously; the listing is checked only once loading
    // ends.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isLoading(), tav::testing::kWaitMs);
    bool awaListed = false;
    // Awa must appear in one of the listed families.
    for (const FamilyInArrears& family : dialog->shownFamilies())
        for (const StudentModel& pupil : family.pupils) awaListed = awaListed || pupil.id == "elv_001";
    EXPECT_TRUE(awaListed);
    // Cancelled so the dialog does not outlive the test.
    dialog->cancel();
}

}  // namespace
}  // namespace tav
