/*
 * Checks keyboard habits shared by the application's buttons and dialogs, inside one shown and
 * active main window. A parameterised table builds a scene for each case: a plain button, a tool
 * button, a sidebar entry, or a button of a confirm, choice or PDF dialog. It presses Space,
 * Return and keypad Enter on that button and expects the same outcome each time. Other tests cover
 * Enter on a form button that is not the default, focus returning to a dialog's opener, and a
 * focus ring that appears only after keyboard moves. They also cover focus held by a disabled
 * button and a dialog backdrop that follows the window behind it.
 */
#include "presentation/widgets/keyboard/keyboard_habits.h"
#include "presentation/documents/pdf_options_dialog.h"
#include "presentation/providers/test_app.h"
#include "presentation/screens/shell/nav_entry.h"
#include "presentation/screens/shell/nav_items.h"
#include "presentation/support/focus_ring.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/filter_chip.h"
#include "presentation/widgets/dialogs/action_choice_dialog.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/dialogs/modal_dialog.h"
#include "presentation/widgets/inputs/segmented_toggle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tav {
namespace {

using testing::settle;

// Each test gets a 1000×700 main window, shown and made active before its body runs. Focus checks
// through QApplication::focusWidget and key clicks depend on that window being active.
class KeyboardHabitsTest : public testing::ThemedTest {
protected:
    // Both waits are ASSERTs, so a window that never shows or activates stops the test before any
    // focus check could give a misleading result.
    void SetUp() override {
        ThemedTest::SetUp();
        m_window.resize(1000, 700);
        m_window.setCentralWidget(new QWidget);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }
    // Rejects every dialog still visible, so none outlives its test and keeps a modal hold into
    // the next one. settle() runs before the themed fixture's own teardown.
    void TearDown() override {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) dialog->reject();
        settle();
        ThemedTest::TearDown();
    }
    // Widgets parented here are deleted with the central widget, so a test leaves nothing behind
    // except what it deletes itself.
    QWidget* host() { return m_window.centralWidget(); }

    QMainWindow m_window;
};

// What pressing a key on one button led to, as a text to compare.
struct Scene {
    // A QPointer turns null once its widget is deleted, which press() checks both before and after
    // the key.
    QPointer<QWidget> button;
    std::function<QString()> outcome;
};

struct PressCase {
    const char* name;
    // Builds the widgets (over `host`) and names the button to press; `outcome` is read after the key.
    std::function<Scene(QWidget* host, std::shared_ptr<QString> told)> build;
    const char* expected;
};

// Each dialog answers through `told`; the dialog's own result where it keeps one.
Scene confirmScene(QWidget* host, std::shared_ptr<QString> told, const char* button) {
    // The callback maps the confirm dialog's answer to "oui" or "non". The button is found by its
    // object name, so if no button has that name, scene.button is null and press() fails the case.
    auto* dialog =
        ConfirmDialog::ask(host,
                           {.title = QStringLiteral("Supprimer la dépense"),
                            .text = QStringLiteral("Cette dépense sera supprimée."),
                            .confirmLabel = QStringLiteral("Supprimer"),
                            .destructive = true},
                           [told](bool yes) { *told = yes ? QStringLiteral("oui") : QStringLiteral("non"); });
    // The object names arrive as plain C strings, so they are converted with fromLatin1.
    return {dialog->findChild<QPushButton*>(QString::fromLatin1(button)), [told] { return *told; }};
}

// The id of the chosen action is written as is, and an empty optional is written as "rien", which
// the PaymentChoiceNothing case expects.
Scene choiceScene(QWidget* host, std::shared_ptr<QString> told, const QString& button) {
    auto* dialog = ActionChoiceDialog::ask(
        host,
        {.title = QStringLiteral("Paiement enregistré — reçu REC-2026-0001"),
         .text = QStringLiteral("Que souhaitez-vous faire ?"),
         .noneLabel = QStringLiteral("Rien"),
         .choices = {{QStringLiteral("whatsapp"), QStringLiteral("Confirmer par WhatsApp")},
                     {QStringLiteral("print"), QStringLiteral("Imprimer le reçu"), theme::ButtonVariant::Primary}}},
        [told](const std::optional<QString>& id) { *told = id.value_or(QStringLiteral("rien")); });
    return {dialog->findChild<QPushButton*>(button), [told] { return *told; }};
}

// Turns the PDF dialog's choice into the word the cases expect; an empty choice gives "aucun
// choix".
QString actionName(std::optional<PdfAction> action) {
    if (!action) return QStringLiteral("aucun choix");
    switch (*action) {
        case PdfAction::preview:
            return QStringLiteral("ouvrir");
        case PdfAction::save:
            return QStringLiteral("enregistrer");
        case PdfAction::print:
            return QStringLiteral("imprimer");
    }
    // Returns an empty text for any value outside the three cases listed.
    return {};
}

// This scene leaves the told pointer aside. The outcome comes from the dialog's own choice() and
// finish result, which are captured when the dialog finishes.
Scene pdfScene(QWidget* host, std::shared_ptr<QString>, const char* tile) {
    auto* dialog = new PdfOptionsDialog(QStringLiteral("Reçu REC-2026-0001"), QStringLiteral("Recus"), host);
    // Because the dialog deletes itself on close, outcome() must not touch it later; only the
    // shared answer string survives.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<PdfOptionsDialog> kept(dialog);
    // Remembered as it closes: the dialog then deletes itself.
    auto answer = std::make_shared<QString>();
    // The dialog is the connection's context object, so the connection ends with it. A result
    // other than Accepted appends " (fermé)", giving "aucun choix (fermé)" for PdfCancel.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer](int result) {
        *answer = actionName(dialog->choice()) + (result == QDialog::Accepted ? QString() : QStringLiteral(" (fermé)"));
    });
    // QDialog::open shows the dialog window-modal and returns at once, so the builder can go on to
    // find the tile to press.
    dialog->open();
    return {dialog->findChild<QPushButton*>(QString::fromLatin1(tile)), [answer] { return *answer; }};
}

// Each row holds the generated test's name, a builder for the scene, and the text Space must
// produce. Return and keypad Enter must then produce that same text.
const PressCase kPresses[] = {
    {"ToolbarButton",
     [](QWidget* host, std::shared_ptr<QString> told) -> Scene {
         auto* button = new QPushButton(QStringLiteral("Inscrire un élève"), host);
         theme::setVariant(button, theme::ButtonVariant::Primary);
         button->show();
         // The slot appends rather than assigns, so a key that clicked twice would read "clic clic
         // " and fail.
         QObject::connect(button, &QPushButton::clicked, [told] { *told += QStringLiteral("clic "); });
         return {button, [told] { return *told; }};
     },
     "clic "},
    {"ToolButton",
     [](QWidget* host, std::shared_ptr<QString> told) -> Scene {
         auto* button = new QToolButton(host);
         // StrongFocus lets this tool button take focus, so setFocus in press() lands on it.
         button->setFocusPolicy(Qt::StrongFocus);
         button->show();
         QObject::connect(button, &QToolButton::clicked, [told] { *told += QStringLiteral("clic "); });
         return {button, [told] { return *told; }};
     },
     "clic "},
    {"SidebarEntry",
     [](QWidget* host, std::shared_ptr<QString> told) -> Scene {
         // Entry 6 of navItems is expected to read "Paiements"; its text is appended each time it
         // is clicked.
         auto* entry = new NavEntry(6, navItems()[6], host);
         entry->show();
         QObject::connect(entry, &NavEntry::clicked, [told, entry] { *told += entry->text(); });
         return {entry, [told] { return *told; }};
     },
     "Paiements"},
    {"ConfirmDialogConfirm", [](QWidget* h, auto t) { return confirmScene(h, t, "confirmDialogConfirm"); }, "oui"},
    {"ConfirmDialogCancel", [](QWidget* h, auto t) { return confirmScene(h, t, "confirmDialogCancel"); }, "non"},
    {"PaymentChoicePrint", [](QWidget* h, auto t) { return choiceScene(h, t, QStringLiteral("actionChoice_print")); },
     "print"},
    {"PaymentChoiceWhatsApp",
     [](QWidget* h, auto t) { return choiceScene(h, t, QStringLiteral("actionChoice_whatsapp")); }, "whatsapp"},
    {"PaymentChoiceNothing", [](QWidget* h, auto t) { return choiceScene(h, t, QStringLiteral("actionChoiceNone")); },
     "rien"},
    {"PdfTileOpen", [](QWidget* h, auto t) { return pdfScene(h, t, "pdfOptionPreview"); }, "ouvrir"},
    {"PdfTileSaveOnly", [](QWidget* h, auto t) { return pdfScene(h, t, "pdfOptionSave"); }, "enregistrer"},
    {"PdfTilePrint", [](QWidget* h, auto t) { return pdfScene(h, t, "pdfOptionPrint"); }, "imprimer"},
    {"PdfCancel", [](QWidget* h, auto t) { return pdfScene(h, t, "pdfOptionsCancel"); }, "aucun choix (fermé)"},
};

// Every key gets a freshly built scene, so a dialog closed by one key, or a text written by it,
// cannot affect the next.
class EnterLikeSpace : public KeyboardHabitsTest, public ::testing::WithParamInterface<PressCase> {
protected:
    // Builds the scene afresh, focuses its button and presses `key` on it (down, then up).
    QString press(Qt::Key key) {
        // A new told for each press keeps the outcomes of different keys apart.
        auto told = std::make_shared<QString>();
        const Scene scene = GetParam().build(host(), told);
        settle();
        EXPECT_TRUE(scene.button) << GetParam().name;
        // Without a button there is nothing to press, and the EXPECT above has already failed the
        // case.
        if (!scene.button) return {};
        // The focus arrives as it would from a Tab key rather than from a click.
        scene.button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(scene.button, key);
        settle();
        const QString outcome = scene.outcome();
        // scene.button is checked again because the key may have deleted it. Only widgets in the
        // main window are deleted here; a dialog's button belongs to another window, and that
        // dialog either closed itself or is rejected in TearDown.
        if (scene.button && scene.button->window() == &m_window) delete scene.button;
        return outcome;
    }
};

// Space gives the reference outcome, which is checked against the table. Return and keypad Enter
// are then compared with it, each on a newly built scene.
TEST_P(EnterLikeSpace, EnterAndTheKeypadsEnterDoWhatSpaceDoes) {
    const QString bySpace = press(Qt::Key_Space);
    EXPECT_EQ(bySpace, QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(press(Qt::Key_Return), bySpace);
    EXPECT_EQ(press(Qt::Key_Enter), bySpace);
}

INSTANTIATE_TEST_SUITE_P(Buttons, EnterLikeSpace, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog has a default button, yet Return on the focused Cancel must press Cancel. A press of
// Créer would call finishWith(true) instead.
TEST_F(KeyboardHabitsTest, EnterOnAButtonOfAFormPressesThatButtonNotTheFormsDefault) {
    auto* dialog = new ModalDialog(host(), QStringLiteral("Nouvelle classe"));
    dialog->body()->addWidget(new QLineEdit);
    QPushButton* cancel = dialog->addAction(QStringLiteral("Annuler"));
    QPushButton* create = dialog->addAction(QStringLiteral("Créer"), theme::ButtonVariant::Primary);
    create->setDefault(true);  // Enter in a field submits the form
    QObject::connect(cancel, &QPushButton::clicked, dialog, &ModalDialog::cancel);
    QObject::connect(create, &QPushButton::clicked, dialog, [dialog] { dialog->finishWith(true); });
    // Starts as dismissed; the callback replaces it with whatever the dialog reports when it
    // closes.
    DialogResult result = DialogResult::dismissed();
    dialog->openFor(host(), [&result](const DialogResult& r) { result = r; });
    settle();
    // The focus reaches Cancel by Tab reason, as a keyboard user would move it.
    cancel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cancel, Qt::Key_Return);
    settle();
    EXPECT_TRUE(result.isCancelled());
}

TEST_F(KeyboardHabitsTest, TheFocusGoesBackToTheOpenerWhenADialogCloses) {
    auto* opener = new QPushButton(QStringLiteral("Encaisser"), host());
    auto* other = new QLineEdit(host());
    other->move(0, 60);
    opener->show();
    other->show();
    // The dialog opens from the click slot, while the opener still holds the focus that must be
    // given back.
    QObject::connect(opener, &QPushButton::clicked, host(), [this] {
        ConfirmDialog::ask(host(),
                           {.title = QStringLiteral("Se déconnecter"),
                            .text = QStringLiteral("Voulez-vous fermer votre session ?"),
                            .confirmLabel = QStringLiteral("Déconnexion")},
                           [](bool) {});
    });
    opener->setFocus(Qt::TabFocusReason);
    QTest::keyClick(opener, Qt::Key_Return);
    settle();
    // The return of ConfirmDialog::ask is not kept here, so the open dialog is found as the active
    // modal widget, which must be a ModalDialog.
    auto* dialog = qobject_cast<ModalDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // The focus is placed inside the dialog first, so Escape goes to the dialog and not to the
    // window behind it.
    dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogCancel"))->setFocus();
    // Escape, a button of the dialog: either way the opener has the focus again.
    QTest::keyClick(dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogCancel")), Qt::Key_Escape);
    settle();
    // Escape closes the dialog without confirming, and the focus must land on the opener, not just
    // somewhere in the window.
    EXPECT_EQ(QApplication::focusWidget(), opener);

    // A dialog of Qt's own kind (the PDF choice) too.
    other->setFocus(Qt::TabFocusReason);
    // The line edit holds the focus this time, so the dialog must give the focus back to it rather
    // than to the button that opened the first dialog.
    auto* choice = new PdfOptionsDialog(QStringLiteral("Reçu"), QStringLiteral("Recus"), host());
    choice->setAttribute(Qt::WA_DeleteOnClose);
    choice->open();
    settle();
    // The close comes from click(), not a key, so the return of focus is checked apart from how
    // the dialog was closed.
    choice->findChild<QPushButton*>(QStringLiteral("pdfOptionsCancel"))->click();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), other);
}

// For each variant, the button is grabbed once with focus elsewhere and once after Tab focus. The
// two pictures must differ, and the size hint must still equal the unfocused size.
TEST_F(KeyboardHabitsTest, AFocusedButtonShowsItWhateverItsVariant) {
    for (const theme::ButtonVariant variant :
         {theme::ButtonVariant::Primary, theme::ButtonVariant::Danger, theme::ButtonVariant::Warning,
          theme::ButtonVariant::Navy, theme::ButtonVariant::Outlined, theme::ButtonVariant::Text}) {
        auto* button = new QPushButton(QStringLiteral("Suivant →"), host());
        auto* elsewhere = new QLineEdit(host());
        elsewhere->move(0, 80);
        theme::setVariant(button, variant);
        button->show();
        elsewhere->show();
        // The focus is parked on another widget, so the first grab shows the button unfocused.
        elsewhere->setFocus();
        settle();
        const QSize size = button->size();
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        settle();
        const QImage focused = button->grab().toImage();
        EXPECT_NE(plain, focused) << "variant " << int(variant);
        EXPECT_EQ(button->sizeHint(), size) << "nothing moves when the focus comes";
        // Both widgets are deleted before the next variant, so the host never holds more than one
        // button and one field.
        delete button;
        delete elsewhere;
    }
}

// A button busy with what it started is disabled: Qt would hand its focus to the next button of the chain,
// ringed, where Space or Enter presses it. The focus waits unseen and comes back to the button.
TEST_F(KeyboardHabitsTest, AFocusedButtonThatIsDisabledKeepsTheFocusUntilItIsEnabledAgain) {
    auto* bar = new QWidget(host());
    auto* exporter = new QPushButton(QStringLiteral("Exporter"), bar);
    auto* importer = new QPushButton(QStringLiteral("Importer"), bar);
    auto* row = new QHBoxLayout(bar);
    row->addWidget(exporter);
    row->addWidget(importer);
    bar->show();
    int imports = 0;
    QObject::connect(importer, &QPushButton::clicked, host(), [&imports] { ++imports; });
    // The exporter disables itself in its own click slot, as a button busy with its work does.
    QObject::connect(exporter, &QPushButton::clicked, exporter, [exporter] { exporter->setEnabled(false); });
    settle();

    QTest::mouseClick(exporter, Qt::LeftButton);
    settle();
    ASSERT_FALSE(exporter->isEnabled());
    // Qt would normally move the focus to importer here. Both checks require that it did not.
    EXPECT_NE(QApplication::focusWidget(), importer);
    EXPECT_FALSE(importer->hasFocus());
    // Space and Return go to whatever holds the focus, or to the window when nothing does. Neither
    // may click importer.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m_window, Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m_window, Qt::Key_Return);
    settle();
    EXPECT_EQ(imports, 0);
    exporter->setEnabled(true);
    // Enabling the exporter again returns the focus to it without any setFocus call from the test.
    EXPECT_EQ(QApplication::focusWidget(), exporter);

    // Moved elsewhere meanwhile, the focus stays where the user put it.
    exporter->setEnabled(false);
    // The user moved the focus while exporter was disabled, so enabling it must not take the focus
    // back.
    importer->setFocus(Qt::TabFocusReason);
    exporter->setEnabled(true);
    EXPECT_EQ(QApplication::focusWidget(), importer);

    // A Tab meanwhile goes on from there.
    exporter->setFocus(Qt::TabFocusReason);
    exporter->setEnabled(false);
    // Tab from the waiting focus goes to importer, the next widget in the chain, and enabling
    // exporter afterwards leaves the focus there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), importer);
    exporter->setEnabled(true);
    EXPECT_EQ(QApplication::focusWidget(), importer);
}

// A control as its window shows it.
QImage look(QWidget* control) {
    // settle() runs first, so the grab shows the control after the preceding events.
    settle();
    // Takes the window's pixels over the control's rectangle rather than the control's own grab,
    // so anything the window paints inside that rectangle is included.
    return control->window()->grab(QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size())).toImage();
}

// The rows, down the middle of the control from its top edge, where `ringed` stands out 3:1 from `plain` or from the
// ground around the control (its corner, outside the rounded edge).
int ringRows(const QImage& plain, const QImage& ringed) {
    const QColor ground = plain.pixelColor(0, 0);
    int rows = 0;
    // Only the top third, down the middle column, is scanned. For a control 36 pixels tall that is
    // rows 0 to 11. A two-pixel ring along the top edge changes rows 0 and 1 and gives 2.
    for (int y = 0; y < plain.height() / 3; ++y) {
        const QColor now = ringed.pixelColor(plain.width() / 2, y);
        const QColor before = plain.pixelColor(plain.width() / 2, y);
        if (now == before) continue;
        // A changed pixel counts only at 3:1 or more against its old colour or against the ground.
        // A pixel that changed only a little is not counted as ring.
        if (std::max(testing::contrastRatio(now, before), testing::contrastRatio(now, ground)) >= 3.0) ++rows;
    }
    return rows;
}

// The control as it shows without the focus, in the state it is in.
QImage unfocused(QWidget* control) {
    // The window takes the focus for the grab, then the focus goes back to whatever had it. The
    // control keeps its current checked state, and the focus is unchanged afterwards. If nothing
    // had the focus, nothing is restored.
    QWidget* focus = QApplication::focusWidget();
    control->window()->setFocus(Qt::OtherFocusReason);
    const QImage plain = look(control);
    if (focus) focus->setFocus(Qt::OtherFocusReason);
    return plain;
}

// A click leaves no ring on what it focused; a key that moves the focus brings the ring, the same two pixels on every
// control; the next click takes it away again.
TEST_F(KeyboardHabitsTest, AClickLeavesNoRingAndAKeyBringsItBack) {
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    };
    const std::vector<Case> cases{
        {"outlined button",
         [](QWidget* parent) {
             auto* b = new QPushButton(QStringLiteral("Exporter"), parent);
             theme::setVariant(b, theme::ButtonVariant::Outlined);
             return b;
         }},
        {"filled button",
         [](QWidget* parent) {
             auto* b = new QPushButton(QStringLiteral("Inscrire"), parent);
             theme::setVariant(b, theme::ButtonVariant::Primary);
             return b;
         }},
        {"text button",
         [](QWidget* parent) {
             auto* b = new QPushButton(QStringLiteral("Suivant"), parent);
             theme::setVariant(b, theme::ButtonVariant::Text);
             return b;
         }},
        {"tool button",
         [](QWidget* parent) {
             auto* b = new QToolButton(parent);
             b->setText(QStringLiteral("‹"));
             b->setFocusPolicy(Qt::StrongFocus);
             return b;
         }},
        {"filter chip", [](QWidget* parent) { return new FilterChip(QStringLiteral("Impayés seulement"), parent); }},
        {"two-segment toggle",
         [](QWidget* parent) {
             return new SegmentedToggle({QStringLiteral("Parents"), QStringLiteral("Enseignants")}, parent);
         }},
    };
    // Each case builds its own row, so no focus or checked state is shared between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* row = new QWidget(host());
        auto* layout = new QHBoxLayout(row);
        auto* before = new QPushButton(QStringLiteral("Avant"), row);
        QWidget* control = c.make(row);
        layout->addWidget(before);
        layout->addWidget(control);
        layout->addStretch(1);
        row->setGeometry(0, 0, 600, 80);
        row->show();
        settle();
        const QPoint spot(8, control->height() / 2);  // a toggle's first segment, already chosen
        // Clicked: focused, shown as without the focus (a chip that the click ticked, ticked).
        QTest::mouseClick(control, Qt::LeftButton, {}, spot);
        // A toggle may hand its focus to one of its segments, hence the isAncestorOf check.
        EXPECT_TRUE(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()));
        EXPECT_FALSE(KeyboardHabits::showsRing(QApplication::focusWidget()));
        // After a click the control must be pixel-for-pixel the same as when it is unfocused.
        EXPECT_EQ(look(control), unfocused(control));
        // Tab from the button before it: ringed, two pixels thick.
        const QImage plain = unfocused(control);
        // Clicking "Avant" first puts the window back in a click-driven state, so the ring can
        // come only from the Tab that follows.
        QTest::mouseClick(before, Qt::LeftButton);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(control->hasFocus());
        EXPECT_TRUE(KeyboardHabits::showsRing(control));
        const int rows = ringRows(plain, look(control));
        EXPECT_GE(rows, 2);
        // Two or three rows: the two-pixel ring plus at most one row of margin.
        EXPECT_LE(rows, 3);
        // The next click: gone.
        QTest::mouseClick(control, Qt::LeftButton, {}, spot);
        EXPECT_FALSE(KeyboardHabits::showsRing(control));
        EXPECT_EQ(look(control), unfocused(control));
        // Deleting the row deletes "Avant" and the control with it, so the next case starts from
        // an empty host.
        delete row;
    }
}

// A badge painted red sits under a modal dialog. It is repainted green while the dialog is open,
// and the dialog's own picture at the badge must change to the dimmed green.
TEST_F(KeyboardHabitsTest, TheBackdropOfADialogFollowsTheWindowBehindIt) {
    auto* badge = new QLabel(host());
    badge->setGeometry(20, 20, 120, 60);
    badge->setAutoFillBackground(true);
    const auto paint = [badge](const QColor& colour) {
        QPalette palette = badge->palette();
        palette.setColor(QPalette::Window, colour);
        badge->setPalette(palette);
    };
    paint(QColor(0xB3, 0x26, 0x1E));
    badge->show();
    settle();
    auto* dialog = new ModalDialog(host(), QStringLiteral("État de la connexion"));
    dialog->body()->addWidget(new QLabel(QStringLiteral("Hors ligne")));
    dialog->openFor(host(), {});
    settle();
    // The backdrop is read from the dialog's grab, so the badge's centre (60, 30) is mapped to
    // global coordinates and then made relative to the dialog's origin.
    const QPoint spot = badge->mapToGlobal(QPoint(60, 30)) - dialog->mapToGlobal(QPoint(0, 0));
    const QColor before = dialog->grab().toImage().pixelColor(spot);
    // The status changes while the dialog is open: the dimmed window behind it shows the new colour.
    paint(QColor(0x0F, 0x7A, 0x4A));
    // qWaitFor keeps checking for up to 30000 ms, so the backdrop may refresh later than the
    // repaint rather than at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->grab().toImage().pixelColor(spot) != before; }, 30000));
    const QColor after = dialog->grab().toImage().pixelColor(spot);
    // Even dimmed, 0x0F7A4A keeps its green well above its red, while the earlier 0xB3261E had red
    // above green.
    EXPECT_GT(after.green(), after.red()) << "the green badge, dimmed";
    dialog->dismiss();
}

}  // namespace
}  // namespace tav
