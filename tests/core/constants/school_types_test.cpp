/*
 * Pins the four school types to their stored value, display label, icon and description, and
 * checks how stored text reads back. Case i is compared with values()[i], so the table must list
 * the types in declared order.
 */
#include "data/models/school_types.h"

#include "core/qt_printers.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(SchoolTypes, ValuesLabelsIconsAndDescriptions) {
    struct Case {
        SchoolType type;
        const char* stored;
        const char* label;
        const char* icon;
        const char* description;
    };
    const Case cases[] = {
        {SchoolType::francais, "francais", "Français", "\U0001F1EB\U0001F1F7", "Cursus français classique"},
        {SchoolType::francoArabe, "francoArabe", "Franco-arabe", "\U0001F4D6", "+ Arabe et islamique"},
        {SchoolType::bilingue, "bilingue", "Bilingue", "\U0001F5E3\uFE0F", "FR/Arabe en équilibre"},
        {SchoolType::internat, "internat", "Internat", "\U0001F3EB", "+ Gestion dortoir"},
    };
    // A missing or extra type stops the test here, before the loop indexes values() by position.
    ASSERT_EQ(SchoolTypeExtension::values().size(), 4);
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(SchoolTypeExtension::values()[i], c.type);
        EXPECT_EQ(SchoolTypeExtension::value(c.type), c.stored);
        // toString puts "SchoolType." before the stored value, e.g. "SchoolType.bilingue".
        EXPECT_EQ(SchoolTypeExtension::toString(c.type), QString("SchoolType.") + c.stored);
        EXPECT_EQ(SchoolTypeExtension::fromValue(c.stored), c.type);
        EXPECT_EQ(SchoolTypeExtension::displayName(c.type), QString::fromUtf8(c.label));
        EXPECT_EQ(SchoolTypeExtension::icon(c.type), QString::fromUtf8(c.icon));
        EXPECT_EQ(SchoolTypeExtension::description(c.type), QString::fromUtf8(c.description));
    }
}

TEST(SchoolTypes, TheIconOfBilingueCarriesTheVariationSelector) {
    const QString icon = SchoolTypeExtension::icon(SchoolType::bilingue);
    // Comparing code points shows the trailing selector U+FE0F that two printed strings could
    // hide; the icon is exactly two code points.
    EXPECT_EQ(icon.toUcs4(), (QList<uint>{0x1F5E3, 0xFE0F}));
}

TEST(SchoolTypes, AnyOtherStoredTextReadsAsFrancais) {
    // fromValue matches the stored text exactly: another case, an underscore, a leading space, the
    // display label or empty text all fall back to francais instead of failing.
    for (const char* text : {"", "francoarabe", "franco_arabe", "Internat", " bilingue", "Français"}) {
        EXPECT_EQ(SchoolTypeExtension::fromValue(QString::fromUtf8(text)), SchoolType::francais) << text;
    }
}

}  // namespace
}  // namespace tav
