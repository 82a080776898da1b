/*
 * Checks StudentImport::mapHeader, which turns a header row into one optional column index per
 * ImportField. The header helper builds a sparse row from titles, and mapped inverts the result
 * into a field-to-column map, so each case lists only the fields that got a column. Titles are
 * taken left to right, and each column goes to the first still-free field that accepts it. An
 * earlier column can therefore claim a field meant for a later one, which then maps to nothing.
 */
#include "core/import/student_import.h"

#include <gtest/gtest.h>

#include <map>

using tav::ImportColumns;
using tav::ImportField;
using tav::StudentImport;
using tav::xlsx::PlacedCell;
using tav::xlsx::SheetCell;
using tav::xlsx::SheetRow;

namespace {

// Empty titles are left out, so the row can have gaps and each cell carries its own column index.
SheetRow header(const QStringList& titles) {
    SheetRow row;
    for (int i = 0; i < titles.size(); ++i) {
        if (!titles[i].isEmpty()) row.cells.push_back(PlacedCell{i, SheetCell::fromText(titles[i])});
    }
    return row;
}

// Field -> column, for the fields that got one.
std::map<ImportField, int> mapped(const QStringList& titles) {
    const SheetRow row = header(titles);
    const ImportColumns columns = StudentImport::mapHeader(&row);
    std::map<ImportField, int> result;
    // ImportColumns is indexed by field number, with an empty optional for each field that no
    // column matched.
    for (size_t f = 0; f < columns.size(); ++f) {
        if (columns[f]) result[ImportField(f)] = *columns[f];
    }
    return result;
}

using F = ImportField;

}  // namespace

TEST(StudentImportHeader, ColumnsGoToTheFirstFreeFieldThatAcceptsThem) {
    struct Case {
        const char* what;
        QStringList titles;
        std::map<ImportField, int> expected;
    };
    // In the export case, columns such as Matricule, Statut or Date inscription go to no field. In
    // the ordering cases the left column wins the shared field, and the later, better-named column
    // is dropped because its field is already taken. A lone title row maps nothing, not even the
    // last name.
    const Case cases[] = {
        {"the usual header",
         {"Nom", "Prénom", "Sexe", "Date de naissance", "Lieu de naissance", "Classe", "Nom parent", "Téléphone"},
         {{F::lastName, 0},
          {F::firstName, 1},
          {F::gender, 2},
          {F::birthDate, 3},
          {F::birthPlace, 4},
          {F::className, 5},
          {F::parentLastName, 6},
          {F::parentPhone, 7}}},
        {"the pupil list export",
         {"Matricule", "Prénom", "Nom", "Sexe", "Date de naissance", "Lieu de naissance", "Acte de naissance", "Classe",
          "Statut", "Redoublant", "Boursier (%)", "Nom parent", "Prénom parent", "Téléphone", "Date inscription",
          "Ancienne école", "Remarques"},
         {{F::firstName, 1},
          {F::lastName, 2},
          {F::gender, 3},
          {F::birthDate, 4},
          {F::birthPlace, 5},
          {F::className, 7},
          {F::parentLastName, 11},
          {F::parentFirstName, 12},
          {F::parentPhone, 13},
          {F::notes, 16}}},
        {"birth place left of birth date takes the date",
         {"Nom", "Lieu de naissance", "Date de naissance"},
         {{F::lastName, 0}, {F::birthDate, 1}}},  // and Date de naissance is ignored
        {"guardian's first name left of the guardian's name takes the name",
         {"Prénom", "Nom", "Prénom parent", "Nom parent"},
         {{F::firstName, 0}, {F::lastName, 1}, {F::parentLastName, 2}}},  // and Nom parent is ignored
        {"guardian's phone left of the guardian's name takes the name",
         {"Nom", "Téléphone parent", "Nom parent"},
         {{F::lastName, 0}, {F::parentLastName, 1}}},
        {"a single name column is the first name", {"Nom et prénom", "Classe"}, {{F::firstName, 0}, {F::className, 1}}},
        {"Classement is a class", {"Nom", "Classement"}, {{F::lastName, 0}, {F::className, 1}}},
        {"upper case and blanks",
         {"NOM ", "  prénoms", "M/F", "Né le", "TÉL."},
         {{F::lastName, 0}, {F::firstName, 1}, {F::gender, 2}, {F::birthDate, 3}, {F::parentPhone, 4}}},
        {"English titles",
         {"Last name", "First name", "Gender", "Birth date", "Class", "Phone"},
         {{F::lastName, 0},
          {F::firstName, 1},
          {F::gender, 2},
          {F::birthDate, 3},
          {F::className, 4},
          {F::parentPhone, 5}}},
        {"blank titles and unknown columns are ignored",
         {"", "N°", "Nom", "Observations"},
         {{F::lastName, 2}, {F::notes, 3}}},
        {"a title row above the header", {"Liste des élèves 2025-2026"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(mapped(c.titles), c.expected) << c.what;
}

// A non-text title cell is read as text and matches nothing here. A null header row maps no field
// at all.
TEST(StudentImportHeader, TitlesOfOtherKindsAreReadAsText) {
    SheetRow row;
    row.cells.push_back(PlacedCell{0, SheetCell::fromInteger(2025)});
    row.cells.push_back(PlacedCell{3, SheetCell::fromText("Nom")});
    const ImportColumns columns = StudentImport::mapHeader(&row);
    EXPECT_EQ(columns[size_t(F::lastName)], 3);
    EXPECT_FALSE(columns[size_t(F::firstName)]);
    EXPECT_FALSE(StudentImport::mapHeader(nullptr)[size_t(F::lastName)]);
}
