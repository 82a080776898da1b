/*
 * Tests ChoiceListDialog and ActionChoiceDialog opened over WindowTest's host. Each test checks
 * what the dialog reports to its callback for a mouse choice, a keyboard choice and each way of
 * closing without choosing.
 */
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/dialogs/action_choice_dialog.h"
#include "presentation/widgets/dialogs/choice_list_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

class ChoiceDialogs : public testing::WindowTest {
protected:
    // Each entry pairs a shown label with an id; the dialogs answer the id (for example "cls_2"),
    // not the label.
    ChoiceListDialog::Options classes() const {
        return {.title = QStringLiteral("Copier l'emploi du temps de…"),
                .entries = {{QStringLiteral("CM1 A"), QStringLiteral("cls_1")},
                            {QStringLiteral("CM2 B"), QStringLiteral("cls_2")}},
                .note = QStringLiteral("Les horaires, salles et enseignants sont repris.")};
    }
};

TEST_F(ChoiceDialogs, AListDialogAnswersTheEntryClickedOrEntered) {
    std::optional<QVariant> chosen;
    auto* dialog = ChoiceListDialog::choose(host(), classes(), [&](const QVariant& v) { chosen = v; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("choiceListNote"))->text(),
              QStringLiteral("Les horaires, salles et enseignants sont repris."));
    QListWidget* list = dialog->list();
    // Clicks the centre of the second row, whose id is cls_2.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(chosen, QVariant(QStringLiteral("cls_2")));

    chosen.reset();
    auto* keyboard = ChoiceListDialog::choose(host(), classes(), [&](const QVariant& v) { chosen = v; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(keyboard));
    QTest::keyClick(keyboard->list(), Qt::Key_Return);  // the first entry is current
    EXPECT_EQ(chosen, QVariant(QStringLiteral("cls_1")));
}

TEST_F(ChoiceDialogs, AListDialogClosedOtherwiseAnswersNothingAndTellsHow) {
    struct Case {
        const char* name;
        DialogOutcome outcome;
    };
    // The cancel button and the close cross count as Cancelled; Escape and a click outside count
    // as Dismissed. None of them carries a value.
    for (const Case& c : {Case{"cancel", DialogOutcome::Cancelled}, Case{"close", DialogOutcome::Cancelled},
                          Case{"escape", DialogOutcome::Dismissed}, Case{"outside", DialogOutcome::Dismissed}}) {
        bool called = false;
        // Built and then opened with openFor, whose callback receives the full DialogResult rather
        // than a bare value.
        auto* dialog = new ChoiceListDialog(host(), classes());
        std::optional<DialogOutcome> outcome;
        dialog->openFor(host(), [&](const DialogResult& r) {
            outcome = r.outcome();
            called = r.hasValue();
        });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const QByteArray how(c.name);
        if (how == "cancel")
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("choiceListCancel")), Qt::LeftButton);
        if (how == "close")
            QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("modalDialogClose")), Qt::LeftButton);
        if (how == "escape") QTest::keyClick(dialog, Qt::Key_Escape);
        // A point at the dialog's top-left corner stands for a click outside its panel.
        if (how == "outside") QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_FALSE(called) << c.name;
    }
}

TEST_F(ChoiceDialogs, AnActionChoiceAnswersTheIdOfTheButtonOrNothing) {
    const ActionChoiceDialog::Options options{
        .title = QStringLiteral("Paiement enregistré — reçu REC-2026-0042"),
        .text = QStringLiteral("Que souhaitez-vous faire ?"),
        .noneLabel = QStringLiteral("Rien"),
        .choices = {{QStringLiteral("whatsapp"), QStringLiteral("Confirmer par WhatsApp")},
                    {QStringLiteral("print"), QStringLiteral("Imprimer le reçu"), theme::ButtonVariant::Primary}}};
    for (const char* press : {"whatsapp", "print", "none", "escape"}) {
        int calls = 0;
        // Set to "unset" first, so std::nullopt can only come from the callback.
        std::optional<QString> answer = QStringLiteral("unset");
        auto* dialog = ActionChoiceDialog::ask(host(), options, [&](const std::optional<QString>& id) {
            ++calls;
            answer = id;
        });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(dialog->noneButton()->text(), QStringLiteral("Rien"));
        const QByteArray how(press);
        if (how == "none")
            QTest::mouseClick(dialog->noneButton(), Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->choiceButton(QString::fromLatin1(how)), Qt::LeftButton);
        // Every way out calls back exactly once.
        EXPECT_EQ(calls, 1) << press;
        if (how == "none" || how == "escape")
            EXPECT_EQ(answer, std::nullopt) << press;
        else
            EXPECT_EQ(answer, QString::fromLatin1(how)) << press;
    }
}

}  // namespace
}  // namespace tav
