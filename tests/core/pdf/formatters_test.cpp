/*
 * Checks the text helpers that the PDF documents print against tables of inputs and expected
 * strings. Amounts are grouped by threes with a plain space. Dates come in a long form with French
 * month names and a short day/month/year form. School colours are parsed from hex text and fall
 * back to the theme accent. Initials are taken from a school name.
 */
#include "core/pdf/formatters.h"
#include "core/pdf/pdf_theme.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(Formatters, Amounts) {
    // Digits are grouped by threes counted from the right, and a negative amount keeps its minus
    // sign before the first group, so -2500 gives "-2 500" and 999999 stays one line of two
    // groups.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0"},          {950, "950"},        {999, "999"},        {1000, "1 000"},        {1500, "1 500"},
        {25000, "25 000"}, {150000, "150 000"}, {999999, "999 999"}, {1000000, "1 000 000"}, {-2500, "-2 500"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(Formatters::montant(amount), QString::fromUtf8(text)) << amount;
    EXPECT_FALSE(Formatters::montant(1000).contains(QChar(0x202F)));  // a plain space, not the locale's
}

TEST(Formatters, Dates) {
    const std::tuple<QDate, const char*, const char*> cases[] = {
        {QDate(2024, 2, 5), "5 février 2024", "05/02/2024"},
        {QDate(2025, 8, 1), "1 août 2025", "01/08/2025"},
        {QDate(2025, 12, 31), "31 décembre 2025", "31/12/2025"},
        {QDate(2026, 1, 10), "10 janvier 2026", "10/01/2026"},
    };
    for (const auto& [date, longText, shortText] : cases) {
        EXPECT_EQ(Formatters::dateLongue(date), QString::fromUtf8(longText));
        EXPECT_EQ(PdfTheme::dateCourte(date), QString::fromUtf8(shortText));
    }
    // A date-time is formatted by its date part alone, so a time just before midnight does not
    // move the text to the next day.
    EXPECT_EQ(Formatters::dateLongue(QDateTime(QDate(2024, 3, 9), QTime(23, 59))), "9 mars 2024");
    // An invalid QDate gives an empty string, not a placeholder.
    EXPECT_EQ(Formatters::dateLongue(QDate()), "");
    // dateDuJour must agree with dateLongue of today's date; a run that crosses midnight between
    // the two calls could see two different days.
    EXPECT_EQ(PdfTheme::dateDuJour(), Formatters::dateLongue(QDate::currentDate()));
}

TEST(Formatters, SchoolColour) {
    const pdf::Color green = pdf::Color::rgb(0x0F6E56);
    // Every '#' is dropped wherever it stands and case does not matter. Eight digits lose their
    // leading alpha byte, and fewer than six digits are read as a number, so "12" gives 0x000012.
    // Empty, lone '#' or non-hex text falls back to PdfTheme::accent.
    const std::pair<const char*, pdf::Color> cases[] = {
        {"#0F6E56", green},         {"0F6E56", green},
        {"#FF0F6E56", green},  // alpha byte ignored
        {"#0f6e56", green},         {"##0F#6E56", green},
        {"", PdfTheme::accent},     {"#", PdfTheme::accent},
        {"bleu", PdfTheme::accent}, {"#GG0000", PdfTheme::accent},
        {"#FFFFFF", pdf::kWhite},   {"12", pdf::Color::rgb(0x000012)},
    };
    for (const auto& [textValue, colour] : cases) EXPECT_EQ(PdfTheme::couleur(textValue), colour) << textValue;
}

TEST(Formatters, Initials) {
    // Initials are the upper-cased first letters of the first two words, split on any run of
    // spaces or tabs, accents kept ("école" gives "É"); a name with no words gives "?".
    const std::pair<const char*, const char*> cases[] = {
        {"Groupe Scolaire Les Palmiers", "GS"},
        {"Lumière", "L"},
        {"   ", "?"},
        {"", "?"},
        {"  école    nouvelle  ", "ÉN"},
        {"institut\tAl-Falah", "IA"},
    };
    for (const auto& [name, initials] : cases)
        EXPECT_EQ(Formatters::initiales(QString::fromUtf8(name)), QString::fromUtf8(initials)) << name;
}

}  // namespace
}  // namespace tav
