/*
 * Types, pastes and parses text through the two field validators. A parameterised table types keys
 * into a line edit that carries either DecimalValidator or DigitsValidator, then compares the text
 * that stays. Separate tests cover a paste, a maximum length, and the static readers readWhole and
 * read, which give an empty optional for any text they refuse.
 */
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/inputs/decimal_validator.h"
#include "presentation/widgets/inputs/digits_validator.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

// One row of the typing table: name becomes the generated test's name, decimal picks the
// validator, keys go through testing::typeKeys, and expected is the text that must remain.
struct TypingCase {
    const char* name;
    bool decimal;
    QString keys;
    QString expected;
};

class FieldTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(FieldTyping, KeepsOnlyWhatTheFieldAccepts) {
    // A fresh field per case, so no text or validator carries over between rows.
    QLineEdit field;
    if (GetParam().decimal)
        DecimalValidator::attach(&field);
    else
        DigitsValidator::attach(&field);
    field.show();
    field.setFocus();
    testing::typeKeys(&field, GetParam().keys);
    EXPECT_EQ(field.text(), GetParam().expected);
}

// The last argument turns each case's name into the test name, so a failure shows the case's name
// rather than its index.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldTyping,
    ::testing::Values(
        TypingCase{"phone", false, QStringLiteral("771234567"), QStringLiteral("771234567")},
        TypingCase{"letters_and_spaces_dropped", false, QStringLiteral("77 12a-34"), QStringLiteral("771234")},
        TypingCase{"no_minus_sign", false, QStringLiteral("-15000"), QStringLiteral("15000")},
        TypingCase{"comma_kept_as_typed", true, QStringLiteral("12,5"), QStringLiteral("12,5")},
        TypingCase{"point", true, QStringLiteral("12.5"), QStringLiteral("12.5")},
        TypingCase{"mark_without_minus_or_letters", true, QStringLiteral("-1e2,5"), QStringLiteral("12,5")},
        TypingCase{"accented_letter_dropped", true, QStringLiteral("1é5"), QStringLiteral("15")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DigitsValidator, APasteKeepsItsDigitsAndAMaximumKeepsTheStart) {
    QLineEdit field;
    DigitsValidator::attach(&field);
    field.show();
    field.setFocus();
    // The clipboard is shared by the whole process, so the second field's paste below reuses this
    // same text.
    QApplication::clipboard()->setText(QStringLiteral("+221 77 123 45 67"));
    field.paste();
    // The plus sign and the spaces are dropped and the order is kept: "+221 77 123 45 67" becomes
    // 221771234567.
    EXPECT_EQ(field.text(), QStringLiteral("221771234567"));

    QLineEdit short4;
    DigitsValidator::attach(&short4, 4);
    short4.show();
    short4.setFocus();
    short4.paste();
    // With a maximum of 4, only the first four digits of 221771234567 stay: 2217.
    EXPECT_EQ(short4.text(), QStringLiteral("2217"));
    testing::typeKeys(&short4, QStringLiteral("9"));
    // The field is already at its maximum, so a further typed digit is refused and the text stays
    // 2217.
    EXPECT_EQ(short4.text(), QStringLiteral("2217"));
}

TEST(DigitsValidator, ReadsWholeNumbersAndRefusesWhatIsNotOne) {
    EXPECT_EQ(DigitsValidator::readWhole(QStringLiteral("15000")), 15000);
    EXPECT_EQ(DigitsValidator::readWhole(QStringLiteral(" 0 ")), 0);
    // The largest qint64 value, 9223372036854775807, is read exactly.
    EXPECT_EQ(DigitsValidator::readWhole(QStringLiteral("9223372036854775807")), std::numeric_limits<qint64>::max());
    // Empty, not digits, or too long for 64 bits: the caller's default applies.
    EXPECT_EQ(DigitsValidator::readWhole(QString()), std::nullopt);
    EXPECT_EQ(DigitsValidator::readWhole(QStringLiteral("   ")), std::nullopt);
    // A sign is refused here too, matching the field, which drops a typed minus.
    EXPECT_EQ(DigitsValidator::readWhole(QStringLiteral("-5")), std::nullopt);
    EXPECT_EQ(DigitsValidator::readWhole(QStringLiteral("12a")), std::nullopt);
    // Twenty nines exceed the qint64 maximum of about 9.2e18, so the reader refuses them rather
    // than returning a wrapped or clamped value.
    EXPECT_EQ(DigitsValidator::readWhole(QStringLiteral("99999999999999999999")), std::nullopt);
}

TEST(DecimalValidator, ReadsACommaAsAPoint) {
    struct Case {
        QString text;
        std::optional<double> value;
    };
    // Either separator parses, and ",5" reads as 0.5 with no integer part. A second separator, a
    // lone point, a sign, an exponent or "nan" gives no value.
    const Case cases[] = {
        {QStringLiteral("12,5"), 12.5},
        {QStringLiteral("12.5"), 12.5},
        {QStringLiteral("20"), 20.0},
        {QStringLiteral(" 0 "), 0.0},
        {QStringLiteral(",5"), 0.5},
        {QString(), std::nullopt},
        {QStringLiteral("1.2.3"), std::nullopt},
        {QStringLiteral("1,2,3"), std::nullopt},
        {QStringLiteral("."), std::nullopt},
        {QStringLiteral("-3"), std::nullopt},
        {QStringLiteral("1e3"), std::nullopt},
        {QStringLiteral("nan"), std::nullopt},
    };
    // All the cases share one test, so streaming the text labels which case failed.
    for (const Case& c : cases) EXPECT_EQ(DecimalValidator::read(c.text), c.value) << c.text.toStdString();
}

}  // namespace
}  // namespace tav
