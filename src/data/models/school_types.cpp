/*
 * Supplies the emoji and the wizard description of each school type. lookOf finds a type's entry
 * through SchoolTypeExtension::index, so kLooks must keep SchoolType's declared order and have one
 * entry per type.
 */
#include "data/models/school_types.h"

#include <array>

namespace tav {

namespace {

struct TypeLook {
    const char* icon;
    const char* description;
};

// In declared order of SchoolType.
constexpr std::array<TypeLook, 4> kLooks{{
    {"\U0001F1EB\U0001F1F7", "Cursus français classique"},
    {"\U0001F4D6", "+ Arabe et islamique"},
    {"\U0001F5E3\uFE0F", "FR/Arabe en équilibre"},
    {"\U0001F3EB", "+ Gestion dortoir"},
}};

const TypeLook& lookOf(SchoolType type) {
    return kLooks[static_cast<std::size_t>(SchoolTypeExtension::index(type))];
}

}  // namespace

QString SchoolTypeExtension::icon(SchoolType type) {
    return QString::fromUtf8(lookOf(type).icon);
}

QString SchoolTypeExtension::description(SchoolType type) {
    return QString::fromUtf8(lookOf(type).description);
}

}  // namespace tav
