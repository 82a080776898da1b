/*
 * Unit tests for the setup helpers that need no window: colour text parsing, the academic years
 * offered from a date, and the conversion of a wizard draft into a school config. Each test calls
 * the helper directly with fixed inputs, so none depend on the real clock or a database. The
 * expected values pin both the normal path and the fallbacks taken on unreadable or empty input.
 */
#include "presentation/screens/setup/academic_years.h"
#include "presentation/screens/setup/hex_color.h"
#include "presentation/screens/setup/setup_draft.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Any '#' anywhere is dropped ("##0F#6E56" reads as 0F6E56), but a leading space or a "0x" prefix
// makes the text invalid and yields the default colour. Three digits are read as a number, not
// widened, so "#123" gives 0x000123, and an eight-digit value loses its alpha byte.
TEST(HexToColor, Table) {
    struct Case {
        const char* text;
        QRgb expected;
    };
    const Case cases[] = {
        {"#0F6E56", 0xFF0F6E56},  {"0f6e56", 0xFF0F6E56},   {"##0F#6E56", 0xFF0F6E56},
        {"", 0xFF0069C7},         {"#", 0xFF0069C7},        {"#XYZ", 0xFF0069C7},
        {" #0F6E56", 0xFF0069C7}, {"0x0F6E56", 0xFF0069C7}, {"#80FF0000", 0xFFFF0000},  // alpha ignored: opaque
        {"#123", 0xFF000123},
    };
    for (const Case& c : cases) {
        const QColor colour = hexToColor(QString::fromUtf8(c.text));
        EXPECT_EQ(colour.rgba(), c.expected) << c.text;
        EXPECT_EQ(colour.alpha(), 255) << c.text;
    }
}

// The year turns on 1 August: 31 July 2026 still gives 2025-2026, the next day gives 2026-2027.
// The offered list is six years starting one before the default, so the default always sits at
// index 1.
TEST(AcademicYears, AroundTheFirstOfAugust) {
    EXPECT_EQ(defaultAcademicYear(QDate(2026, 7, 31)), QStringLiteral("2025-2026"));
    EXPECT_EQ(offeredAcademicYears(QDate(2026, 7, 31)),
              QStringList({"2024-2025", "2025-2026", "2026-2027", "2027-2028", "2028-2029", "2029-2030"}));
    EXPECT_EQ(defaultAcademicYear(QDate(2026, 8, 1)), QStringLiteral("2026-2027"));
    EXPECT_EQ(offeredAcademicYears(QDate(2026, 8, 1)),
              QStringList({"2025-2026", "2026-2027", "2027-2028", "2028-2029", "2029-2030", "2030-2031"}));
    EXPECT_EQ(defaultAcademicYear(QDate(2027, 1, 15)), QStringLiteral("2026-2027"));
    EXPECT_EQ(offeredAcademicYears(QDate(2027, 1, 15)).at(1), defaultAcademicYear(QDate(2027, 1, 15)));
}

// The name keeps its spaces, the chosen colour lands in logo, and optional texts left empty become
// no value; once filled in, the website and signature path are carried over unchanged.
TEST(SetupDraft, TextsAsTypedEmptyOptionalsAsNothing) {
    SetupDraft draft;
    draft.name = QStringLiteral("  Les Baobabs ");
    draft.city = QStringLiteral("Dakar");
    draft.colour = QStringLiteral("#A32D2D");
    draft.type = SchoolType::internat;
    draft.academicYear = QStringLiteral("2026-2027");
    draft.currency = QStringLiteral("FCFA");
    draft.language = QStringLiteral("fr");
    const QDateTime created(QDate(2026, 9, 1), QTime(8, 0));
    const SchoolConfigModel config = schoolConfigFromDraft(draft, created, created.addSecs(1));
    EXPECT_EQ(config.id, QStringLiteral("default"));
    EXPECT_EQ(config.name, QStringLiteral("  Les Baobabs "));
    EXPECT_EQ(config.type, SchoolType::internat);
    EXPECT_EQ(config.logo, QStringLiteral("#A32D2D"));
    EXPECT_TRUE(config.phone.isEmpty());
    EXPECT_FALSE(config.website.has_value());
    EXPECT_FALSE(config.directorSignature.has_value());
    EXPECT_FALSE(config.seal.has_value());
    EXPECT_FALSE(config.logoImage.has_value());
    EXPECT_FALSE(config.hideGradesIfUnpaid);
    EXPECT_EQ(config.createdAt, created);
    EXPECT_EQ(config.updatedAt, created.addSecs(1));

    draft.website = QStringLiteral("www.baobabs.sn");
    draft.signaturePath = QStringLiteral("C:/images/signature.png");
    const SchoolConfigModel with = schoolConfigFromDraft(draft, created, created);
    EXPECT_EQ(with.website, QStringLiteral("www.baobabs.sn"));
    EXPECT_EQ(with.directorSignature, QStringLiteral("C:/images/signature.png"));
}

}  // namespace
}  // namespace tav
