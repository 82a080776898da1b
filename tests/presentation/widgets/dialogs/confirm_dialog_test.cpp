/*
 * A parameterised test checks that ConfirmDialog::ask calls back exactly once, with true only when
 * the confirm button is pressed. Two more tests check the shown texts, plain-text rendering and
 * button variants, and that Return does not confirm.
 */
#include "presentation/widgets/dialogs/confirm_dialog.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

// The four ways the user can end the dialog.
enum class Act { Confirm, Cancel, Escape, ClickOutside };

struct ConfirmCase {
    const char* name;
    Act act;
    bool expectedYes;
};

// Each ConfirmCase runs as its own test, named after its name field by the generator given at
// instantiation.
class ConfirmDialogAnswers : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(ConfirmDialogAnswers, YesOnlyFromTheConfirmButton) {
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(700, 500);
    window.show();
    int calls = 0;
    bool yes = false;
    // Shown over the central widget; the callback counts its calls and keeps the last answer.
    ConfirmDialog* dialog = ConfirmDialog::ask(window.centralWidget(),
                                               {.title = QStringLiteral("Se déconnecter"),
                                                .text = QStringLiteral("Voulez-vous fermer votre session ?"),
                                                .confirmLabel = QStringLiteral("Déconnexion")},
                                               [&](bool answer) {
                                                   ++calls;
                                                   yes = answer;
                                               });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    switch (GetParam().act) {
        case Act::Confirm:
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            break;
        case Act::Cancel:
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            break;
        case Act::Escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Act::ClickOutside:
            // Clicks at (3, 3) within the dialog, which stands for a click outside its panel.
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
            break;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(yes, GetParam().expectedYes);
}

// The lambda turns each case's name into the test name, such as "confirm" or "click_outside".
INSTANTIATE_TEST_SUITE_P(Cases, ConfirmDialogAnswers,
                         ::testing::Values(ConfirmCase{"confirm", Act::Confirm, true},
                                           ConfirmCase{"cancel", Act::Cancel, false},
                                           ConfirmCase{"escape", Act::Escape, false},
                                           ConfirmCase{"click_outside", Act::ClickOutside, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConfirmDialog, ShowsTitleTextAndLabelsWithTheDestructiveButtonInRed) {
    QWidget parent;
    // Constructed directly and never shown; only its widgets and properties are read.
    ConfirmDialog dialog(&parent, {.title = QStringLiteral("Supprimer Cantine"),
                                   .text = QStringLiteral("<b>Cantine</b> — 15 000 FCFA"),
                                   .confirmLabel = QStringLiteral("Supprimer"),
                                   .destructive = true});
    EXPECT_EQ(dialog.title(), QStringLiteral("Supprimer Cantine"));
    auto* text = dialog.findChild<QLabel*>(QStringLiteral("confirmDialogText"));
    ASSERT_NE(text, nullptr);
    // Record texts go in as they are, never read as markup.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->text(), QStringLiteral("<b>Cantine</b> — 15 000 FCFA"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(dialog.confirmButton()->text(), QStringLiteral("Supprimer"));
    // destructive = true gives the Danger variant; without it the confirm button is Primary, as
    // the second dialog shows.
    EXPECT_EQ(theme::variantOf(dialog.confirmButton()), theme::ButtonVariant::Danger);

    ConfirmDialog plain(&parent, {.title = QStringLiteral("Se déconnecter"), .text = QString()});
    EXPECT_EQ(theme::variantOf(plain.confirmButton()), theme::ButtonVariant::Primary);
}

TEST(ConfirmDialog, EnterDoesNotConfirm) {
    QWidget parent;
    parent.show();
    bool called = false;
    ConfirmDialog* dialog =
        ConfirmDialog::ask(&parent, {.title = QStringLiteral("Supprimer"), .text = QString(), .destructive = true},
                           [&](bool) { called = true; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // Return is pressed on the dialog itself, yet the callback must not run; confirming takes a
    // press on the button.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_FALSE(called);
    // Closes the dialog left open by the ignored Return.
    dialog->dismiss();
}

}  // namespace
}  // namespace tav
