/*
 * Holds the default subjects of each school type as one constant table, and on first use groups it
 * into a map from type to its subject list. Rows are appended in table order, so each type's list
 * keeps the order written here. subjectsByType builds the map once in a function-local static, and
 * getSubjectsForType reads from it.
 */
#include "core/constants/subjects_by_type.h"

#include <array>

namespace tav {

namespace {

// One table row: the type it belongs to, then the subject's code, name and coefficient as the
// Subject will hold them.
struct SubjectRow {
    SchoolType type;
    const char* code;
    const char* name;
    qint64 coefficient;
};

// Each type's subjects in the order a class takes them over.
constexpr std::array<SubjectRow, 33> kSubjects{{
    {SchoolType::francais, "FR", "Français", 4},
    {SchoolType::francais, "MATH", "Mathématiques", 4},
    {SchoolType::francais, "ANG", "Anglais", 2},
    {SchoolType::francais, "SCI", "Sciences", 2},
    {SchoolType::francais, "HG", "Histoire-géographie", 2},
    {SchoolType::francais, "EPS", "EPS", 1},
    {SchoolType::francais, "INFO", "Informatique", 1},
    {SchoolType::francais, "CIV", "Éducation civique", 1},

    {SchoolType::francoArabe, "FR", "Français", 3},
    {SchoolType::francoArabe, "MATH", "Mathématiques", 3},
    {SchoolType::francoArabe, "AR", "Arabe", 4},
    {SchoolType::francoArabe, "EI", "Éducation islamique", 3},
    {SchoolType::francoArabe, "CORAN", "Coran", 2},
    {SchoolType::francoArabe, "ANG", "Anglais", 1},
    {SchoolType::francoArabe, "SCI", "Sciences", 2},
    {SchoolType::francoArabe, "HG", "Histoire-géographie", 2},
    {SchoolType::francoArabe, "EPS", "EPS", 1},

    {SchoolType::bilingue, "FR", "Français", 3},
    {SchoolType::bilingue, "MATH_FR", "Mathématiques (FR)", 2},
    {SchoolType::bilingue, "MATH_AR", "Mathématiques (AR)", 2},
    {SchoolType::bilingue, "AR", "Arabe", 3},
    {SchoolType::bilingue, "ANG", "Anglais", 2},
    {SchoolType::bilingue, "SCI", "Sciences", 2},
    {SchoolType::bilingue, "HG", "Histoire-géographie", 2},
    {SchoolType::bilingue, "EPS", "EPS", 1},

    {SchoolType::internat, "FR", "Français", 4},
    {SchoolType::internat, "MATH", "Mathématiques", 4},
    {SchoolType::internat, "ANG", "Anglais", 2},
    {SchoolType::internat, "SCI", "Sciences", 2},
    {SchoolType::internat, "HG", "Histoire-géographie", 2},
    {SchoolType::internat, "VIE", "Vie de l'internat", 2},
    {SchoolType::internat, "ACT", "Activités parascolaires", 1},
    {SchoolType::internat, "EPS", "EPS", 1},
}};

// Walks every row, creating a type's list at its first row, and converts the UTF-8 texts to
// QString.
std::map<SchoolType, QList<Subject>> buildSubjectsByType() {
    std::map<SchoolType, QList<Subject>> map;
    for (const auto& row : kSubjects) {
        map[row.type].append(Subject{QString::fromUtf8(row.code), QString::fromUtf8(row.name), row.coefficient});
    }
    return map;
}

}  // namespace

const std::map<SchoolType, QList<Subject>>& subjectsByType() {
    // Initialised on the first call only; later calls return the same map, so references to it
    // stay valid for the rest of the program.
    static const std::map<SchoolType, QList<Subject>> map = buildSubjectsByType();
    return map;
}

const QList<Subject>& getSubjectsForType(SchoolType type) {
    // Static so that the reference returned for a type absent from the map stays valid after the
    // call.
    static const QList<Subject> none;
    const auto& map = subjectsByType();
    const auto found = map.find(type);
    return found == map.end() ? none : found->second;
}

}  // namespace tav
