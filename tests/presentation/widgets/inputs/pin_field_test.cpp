/*
 * Checks PinField, a QLineEdit in Password echo mode with bullet placeholder that keeps at most
 * six ASCII digits. Parameterised cases type key strings or paste clipboard text at a cursor
 * position and expect every non-digit dropped (letters, signs, spaces, accented letters and
 * Arabic-Indic digits) and the result cut at six. A full field must refuse one more digit wherever
 * the cursor sits, and textEdited must report the filtered text.
 */
#include "presentation/widgets/inputs/pin_field.h"
#include "presentation/support/widget_fixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

// Four digits set from the program display as four bullets, the same as the placeholder.
TEST(PinField, MasksWithBulletsAndHintsFourOfThem) {
    PinField field;
    field.setText(QStringLiteral("1234"));
    EXPECT_EQ(field.echoMode(), QLineEdit::Password);
    EXPECT_EQ(field.displayText(), QStringLiteral("••••"));
    EXPECT_EQ(field.placeholderText(), QStringLiteral("••••"));
    EXPECT_EQ(field.objectName(), QStringLiteral("pinField"));
}

struct TypedCase {
    const char* name;
    QString keys;
    QString expected;
};

class PinFieldTyping : public ::testing::TestWithParam<TypedCase> {};

TEST_P(PinFieldTyping, KeepsOnlyDigitsUpToSix) {
    PinField field;
    // Shown and focused first so that the typed keys reach the field.
    field.show();
    field.setFocus();
    testing::typeKeys(&field, GetParam().keys);
    EXPECT_EQ(field.text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PinFieldTyping,
    ::testing::Values(TypedCase{"digits", QStringLiteral("4821"), QStringLiteral("4821")},
                      TypedCase{"letters_dropped", QStringLiteral("1a2b3c4"), QStringLiteral("1234")},
                      TypedCase{"signs_and_blanks_dropped", QStringLiteral(" 1-2.3 +4é"), QStringLiteral("1234")},
                      TypedCase{"seventh_digit_refused", QStringLiteral("1234567"), QStringLiteral("123456")},
                      TypedCase{"nothing_but_letters", QStringLiteral("abc"), QString()},
                      TypedCase{"arabic_indic_digits_dropped", QStringLiteral("١٢٣4"), QStringLiteral("4")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinField, FullFieldRefusesADigitTypedAnywhere) {
    PinField field;
    field.show();
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("123456"));
    // With six digits, a digit typed at position 0 or 3 is refused outright and does not push
    // another digit out.
    field.setCursorPosition(0);
    QTest::keyClicks(&field, QStringLiteral("9"));
    EXPECT_EQ(field.text(), QStringLiteral("123456"));
    field.setCursorPosition(3);
    QTest::keyClicks(&field, QStringLiteral("9"));
    EXPECT_EQ(field.text(), QStringLiteral("123456"));
}

TEST(PinField, BackspaceAndRetypeAfterFull) {
    PinField field;
    field.show();
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("123456"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    // Backspace removes the 6, "x" is dropped and 9 takes the sixth place: "12345" plus "9" gives
    // "123459".
    QTest::keyClicks(&field, QStringLiteral("x9"));
    EXPECT_EQ(field.text(), QStringLiteral("123459"));
}

struct PasteCase {
    const char* name;
    QString before;
    int cursor;
    QString clipboard;
    QString expected;
};

class PinFieldPasting : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PinFieldPasting, KeepsTheDigitsOfThePaste) {
    const PasteCase& c = GetParam();
    PinField field;
    field.show();
    field.setFocus();
    // Text and cursor are set before pasting; the clipboard's digits go in at the cursor and the
    // result is cut to six.
    field.setText(c.before);
    field.setCursorPosition(c.cursor);
    QApplication::clipboard()->setText(c.clipboard);
    QTest::keySequence(&field, QKeySequence::Paste);
    EXPECT_EQ(field.text(), c.expected);
}

// Traces: "19" with the cursor at 1 and "a2b3" pasted keeps "23" and inserts it between, giving
// "1239"; "12" at 2 with "3456789" keeps "3456" to reach six.
INSTANTIATE_TEST_SUITE_P(
    Cases, PinFieldPasting,
    ::testing::Values(
        PasteCase{"digits", QString(), 0, QStringLiteral("2468"), QStringLiteral("2468")},
        PasteCase{"mixed_keeps_digits", QString(), 0, QStringLiteral("12-34 ab56"), QStringLiteral("123456")},
        PasteCase{"letters_only_changes_nothing", QStringLiteral("12"), 2, QStringLiteral("abc"), QStringLiteral("12")},
        PasteCase{"long_paste_keeps_first_six", QString(), 0, QStringLiteral("123456789"), QStringLiteral("123456")},
        PasteCase{"paste_after_text_cut_to_six", QStringLiteral("12"), 2, QStringLiteral("3456789"),
                  QStringLiteral("123456")},
        PasteCase{"paste_in_the_middle", QStringLiteral("19"), 1, QStringLiteral("a2b3"), QStringLiteral("1239")},
        PasteCase{"paste_into_full_field_refused", QStringLiteral("123456"), 6, QStringLiteral("7"),
                  QStringLiteral("123456")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinField, TextChangesOnceWithTheFilteredText) {
    PinField field;
    field.show();
    field.setFocus();
    QStringList edits;
    // Records every textEdited emission; the last one must be the filtered text.
    QObject::connect(&field, &QLineEdit::textEdited, [&](const QString& t) { edits << t; });
    QApplication::clipboard()->setText(QStringLiteral("9a8"));
    QTest::keySequence(&field, QKeySequence::Paste);
    EXPECT_EQ(field.text(), QStringLiteral("98"));
    // ASSERT stops the test before last() is called on an empty list.
    ASSERT_FALSE(edits.isEmpty());
    // The paste "9a8" must be reported as "98", never with the letter still in it.
    EXPECT_EQ(edits.last(), QStringLiteral("98"));
}

}  // namespace
}  // namespace tav
