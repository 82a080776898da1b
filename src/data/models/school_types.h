/*
 * Declares the four school types and the EnumTable that gives each one its text forms and French
 * label. SchoolTypeExtension adds the emoji and setup-wizard text of each type on top of the
 * generic EnumX helpers.
 */
#pragma once

#include "data/models/enum_table.h"

#include <QString>

namespace tav {

enum class SchoolType { francais, francoArabe, bilingue, internat };

template <>
struct EnumTable<SchoolType> {
    static constexpr const char* typeName = "SchoolType";
    // francais is the table's fallback, the same type SchoolConfigModel starts with in both its
    // field default and empty().
    static constexpr SchoolType fallback = SchoolType::francais;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<SchoolType>, 4> entries{{
        {SchoolType::francais, "francais", "francais", "Français"},
        {SchoolType::francoArabe, "francoArabe", "francoArabe", "Franco-arabe"},
        {SchoolType::bilingue, "bilingue", "bilingue", "Bilingue"},
        {SchoolType::internat, "internat", "internat", "Internat"},
    }};
};

struct SchoolTypeExtension : EnumX<SchoolType> {
    // The emoji shown before the label.
    static QString icon(SchoolType type);
    // The one-line description of the setup wizard.
    static QString description(SchoolType type);
};

}  // namespace tav
