/*
 * Checks InputField, a labelled editor that runs an optional Check on the text after each user
 * edit and shows the returned message in a label under the editor. A parameterised suite drives
 * typing, backspace, select-all-and-delete, paste and a program's setText one step at a time, and
 * after each step expects error(), the label's visibility and text, and the editor's "error"
 * property to agree. Other tests cover the label above the editor, object names, a PinField taken
 * as the editor, and messages that screens set or clear through setError.
 */
#include "presentation/widgets/inputs/input_field.h"

#include "presentation/widgets/inputs/pin_field.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

// Check for mandatory fields: empty text is refused, any other text passes.
std::optional<QString> required(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("Requis");
    return std::nullopt;
}

// Empty text passes, so a blank optional email is accepted; any other text must contain '@'.
std::optional<QString> email(const QString& text) {
    if (!text.isEmpty() && !text.contains(QLatin1Char('@'))) return QStringLiteral("Email invalide");
    return std::nullopt;
}

// One user action on the field and the message expected under it afterwards (none: no message).
struct Step {
    // ProgramSet calls setText instead of simulating keys, to show that a program's change is not
    // treated as an edit.
    enum Kind { Type, Backspace, SelectAllAndDelete, Paste, ProgramSet } kind;
    QString text;
    // nullopt means the step must leave no message shown.
    std::optional<QString> message;
};

struct FieldCase {
    const char* name;
    InputField::Check check;
    QString initial;
    std::vector<Step> steps;
};

class InputFieldMessages : public ::testing::TestWithParam<FieldCase> {};

TEST_P(InputFieldMessages, FollowEveryUserEdit) {
    const FieldCase& c = GetParam();
    InputField field(QStringLiteral("Champ"), QStringLiteral("indice"));
    field.setCheck(c.check);
    // The initial text is set before any edit, so even a text the check refuses shows no message
    // yet.
    field.setText(c.initial);
    field.show();
    field.lineEdit()->setFocus();
    // Moves the cursor to the end without selecting, so typed keys append to the initial text.
    field.lineEdit()->end(false);
    // Nothing is checked before the first edit, even for a text the check refuses.
    EXPECT_EQ(field.error(), std::nullopt);
    // The message label is found by object name; the steps check its visibility and text.
    auto* shown = field.findChild<QLabel*>(QStringLiteral("inputFieldError"));
    ASSERT_NE(shown, nullptr);

    int index = 0;
    for (const Step& step : c.steps) {
        switch (step.kind) {
            case Step::Type:
                QTest::keyClicks(field.lineEdit(), step.text);
                break;
            case Step::Backspace:
                QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
                break;
            case Step::SelectAllAndDelete:
                field.lineEdit()->selectAll();
                QTest::keyClick(field.lineEdit(), Qt::Key_Delete);
                break;
            case Step::Paste:
                QApplication::clipboard()->setText(step.text);
                // Pasting through the platform key sequence runs the line edit's own paste path,
                // as a user's paste would, so the check runs.
                QTest::keySequence(field.lineEdit(), QKeySequence::Paste);
                break;
            case Step::ProgramSet:
                field.setText(step.text);
                break;
        }
        // error(), the label's visibility, its text when a message is expected, and the editor's
        // "error" property must all agree after each step; the index names the failing step.
        EXPECT_EQ(field.error(), step.message) << "step " << index;
        EXPECT_EQ(shown->isVisible(), step.message.has_value()) << "step " << index;
        if (step.message) {
            EXPECT_EQ(shown->text(), *step.message) << "step " << index;
        }
        EXPECT_EQ(field.lineEdit()->property("error").toBool(), step.message.has_value()) << "step " << index;
        ++index;
    }
}

const QString kRequis = QStringLiteral("Requis");
const QString kEmail = QStringLiteral("Email invalide");

// Traces: in required_name, "E" passes, backspace empties the text and shows "Requis", and "École"
// clears it; in program_set_is_not_checked, setText("Texte") leaves "Requis" shown until the typed
// "s" runs the check again; a null check never shows a message.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldMessages,
    ::testing::Values(FieldCase{"required_name",
                                required,
                                QString(),
                                {{Step::Type, QStringLiteral("E"), std::nullopt},
                                 {Step::Backspace, {}, kRequis},
                                 {Step::Type, QStringLiteral("École"), std::nullopt},
                                 {Step::SelectAllAndDelete, {}, kRequis},
                                 {Step::Paste, QStringLiteral("Les Palmiers"), std::nullopt}}},
                      FieldCase{"email",
                                email,
                                QString(),
                                {{Step::Type, QStringLiteral("d"), kEmail},
                                 {Step::Type, QStringLiteral("irection"), kEmail},
                                 {Step::Type, QStringLiteral("@"), std::nullopt},
                                 {Step::Backspace, {}, kEmail},
                                 {Step::SelectAllAndDelete, {}, std::nullopt}}},
                      // Setting the text from the program neither runs the check nor clears a message already shown.
                      FieldCase{"program_set_is_not_checked",
                                required,
                                QString(),
                                {{Step::ProgramSet, QString(), std::nullopt},
                                 {Step::Type, QStringLiteral("a"), std::nullopt},
                                 {Step::Backspace, {}, kRequis},
                                 {Step::ProgramSet, QStringLiteral("Texte"), kRequis},
                                 {Step::Type, QStringLiteral("s"), std::nullopt}}},
                      FieldCase{"prefilled_refused_text_shows_nothing_until_edited",
                                email,
                                QStringLiteral("sans-arobase"),
                                {{Step::Type, QStringLiteral("x"), kEmail}}},
                      FieldCase{
                          "no_check_never_shows_a_message",
                          nullptr,
                          QString(),
                          {{Step::Type, QStringLiteral("a"), std::nullopt}, {Step::Backspace, {}, std::nullopt}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputField, ShowsLabelAboveAndHintInside) {
    InputField field(QStringLiteral("Ville"), QStringLiteral("Dakar"));
    auto* label = field.findChild<QLabel*>(QStringLiteral("inputFieldLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Ville"));
    EXPECT_EQ(field.lineEdit()->placeholderText(), QStringLiteral("Dakar"));
    EXPECT_EQ(field.lineEdit()->objectName(), QStringLiteral("inputFieldEdit"));
    // Resizing and showing lay the field out, so the label's bottom can be compared with the
    // editor's top.
    field.resize(300, 100);
    field.show();
    EXPECT_LT(label->geometry().bottom(), field.lineEdit()->geometry().top());
}

TEST(InputField, TakesAPinFieldAsItsEditor) {
    auto* pin = new PinField;
    // Given a custom editor, the field returns it from lineEdit() and leaves its object name as
    // "pinField" rather than "inputFieldEdit".
    InputField field(QStringLiteral("Code PIN"), pin);
    field.setCheck([](const QString& t) -> std::optional<QString> {
        if (t.size() < 4) return QStringLiteral("Trop court");
        return std::nullopt;
    });
    field.show();
    pin->setFocus();
    // "1a2" keeps only the digits "12", so the check sees two characters and answers "Trop court";
    // typing "34" makes four and clears it.
    QTest::keyClicks(pin, QStringLiteral("1a2"));
    EXPECT_EQ(field.text(), QStringLiteral("12"));
    EXPECT_EQ(field.error(), QStringLiteral("Trop court"));
    QTest::keyClicks(pin, QStringLiteral("34"));
    EXPECT_EQ(field.error(), std::nullopt);
    EXPECT_EQ(field.lineEdit(), pin);
    EXPECT_EQ(pin->objectName(), QStringLiteral("pinField"));
}

TEST(InputField, ScreensMaySetAndClearTheMessage) {
    InputField field(QStringLiteral("Identifiant"));
    // setError works with no check set and no edit made, and setError(std::nullopt) clears it.
    field.setError(QStringLiteral("Identifiant trop court"));
    EXPECT_EQ(field.error(), QStringLiteral("Identifiant trop court"));
    field.setError(std::nullopt);
    EXPECT_EQ(field.error(), std::nullopt);
}

}  // namespace
}  // namespace tav
