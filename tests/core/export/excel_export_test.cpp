/*
 * Checks the workbooks that ExcelExport builds for pupils, attendance, marks, payments and unpaid
 * balances. Each test builds records with the helpers in export_fixtures.h, calls one export to
 * get the workbook bytes, and reads them back with test::Workbook. It then compares cell text,
 * cell kind (text or number), font and fill, and column widths, addressing rows and columns from 1
 * with the header in row 1. Beyond the header and width rules that every export shares, the tests
 * cover lookups that miss, row order, ranks, the journal total and its overflow, and long or
 * unusual text.
 */
#include "core/export/excel_export.h"
#include "data/models/money.h"
#include "export_fixtures.h"
#include "platform/xlsx/workbook_writer.h"
#include "sheet_reader.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace tav {
namespace {

using test::at;
using test::Workbook;

// The expected header of the pupil list, in column order. The tests compare it cell for cell, so
// spelling and accents must match the exporter exactly.
const QStringList kStudentTitles{"Matricule",
                                 "Prénom",
                                 "Nom",
                                 "Sexe",
                                 "Date de naissance",
                                 "Lieu de naissance",
                                 "Acte de naissance",
                                 "Classe",
                                 "Statut",
                                 "Redoublant",
                                 "Boursier (%)",
                                 "Nom parent",
                                 "Prénom parent",
                                 "Téléphone",
                                 "Date inscription",
                                 "Ancienne école",
                                 "Remarques"};
const QStringList kAttendanceTitles{"Date",   "Matricule",         "Élève", "Classe",
                                    "Statut", "Minutes de retard", "Motif", "Saisi par"};
// Twelve journal columns; the tests also expect the total row to put "TOTAL" in column 7 (Mois)
// and the sum in column 8 (Montant).
const QStringList kPaymentTitles{"N° reçu", "Date",           "Matricule", "Élève",     "Classe",       "Type",
                                 "Mois",    "Montant (FCFA)", "Mode",      "Référence", "Encaissé par", "Remarque"};
const QStringList kUnpaidTitles{"Matricule", "Élève",      "Classe",        "Tuteur",      "Téléphone",
                                "Total dû",  "Total payé", "Reste à payer", "Mois impayés"};

// Expected widths are written as a character count and computed with the writer's own formula, so
// the tests check which count was chosen, not a copied figure.
double widthFor(int characters) {
    return xlsx::WorkbookWriter::autoWidth(characters);
}

// What every export shares: one sheet "Sheet1", the styled header row, a width on each header column.
struct EmptyCase {
    // Printed by SCOPED_TRACE so a failure names the export it came from.
    const char* name;
    // The export is called only when the loop reaches this case; the grades case captures
    // `subjects` by reference for that call.
    std::function<QByteArray()> build;
    QStringList titles;
    // The highest row number the sheet reports with no data: 1 for a header-only sheet, but 3 for
    // payments, whose empty row and TOTAL row are written even with no payments.
    int lastRow;
};

TEST(ExcelExport, EveryExportWritesOneSheetWithTheStyledHeader) {
    const std::vector<SubjectModel> subjects{test::subject("s1", "Français", 4),
                                             test::subject("s2", "Mathématiques", 4)};
    // The grades header is built from the subjects, one "name (coefficient)" column each, followed
    // by the general average and rank, so with no pupils it still has 6 columns.
    const EmptyCase cases[] = {
        {"students", [] { return ExcelExport::students({}, {}, {}); }, kStudentTitles, 1},
        {"attendance", [] { return ExcelExport::attendance({}, {}, {}); }, kAttendanceTitles, 1},
        {"grades",
         [&] { return ExcelExport::grades({}, {}, subjects); },
         {"Matricule", "Élève", "Français (4)", "Mathématiques (4)", "Moyenne générale", "Rang"},
         1},
        {"payments", [] { return ExcelExport::payments({}, {}, {}); }, kPaymentTitles, 3},
        {"unpaid", [] { return ExcelExport::unpaid({}, {}, {}); }, kUnpaidTitles, 1},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Workbook book(c.build());
        EXPECT_EQ(book.sheetNames, QStringList{"Sheet1"});
        EXPECT_EQ(book.lastRow, c.lastRow);
        const int n = int(c.titles.size());
        // row() turns a missing cell into "", so the columnsInRow check on the next line is what
        // rules out an extra cell after the last title.
        EXPECT_EQ(book.row(1, n), c.titles);
        EXPECT_EQ(book.columnsInRow(1), n);
        for (int column = 1; column <= n; ++column) {
            SCOPED_TRACE(column);
            EXPECT_TRUE(book.at(1, column).isText());
            const test::CellFormat f = book.format(1, column);
            EXPECT_TRUE(f.bold);
            EXPECT_EQ(f.fontColour, "FFFFFFFF");
            EXPECT_EQ(f.fill, "FF0B2B22");
            // ASSERT ends the test at the first missing width, so the custom flag is never read
            // from a default-built ColumnWidth.
            ASSERT_TRUE(book.widths.contains(column));
            EXPECT_TRUE(book.widths[column].custom);
        }
        // Widths stop at the last header column; nothing is set for the columns beyond it.
        EXPECT_FALSE(book.widths.contains(n + 1));
    }
}

TEST(ExcelExport, ColumnWidthsFollowTheLongestValue) {
    // L characters give trunc((7L + 9) / 7 × 256) / 256: 10 gives 11.29, 17 gives 18.29.
    EXPECT_NEAR(widthFor(10), 11.29, 0.005);
    EXPECT_NEAR(widthFor(17), 18.29, 0.005);
    // For 10 characters, 79 / 7 × 256 is 2889.14, truncated to 2889, so exact equality with
    // 2889/256 shows that the truncation step is applied.
    EXPECT_DOUBLE_EQ(widthFor(10), 2889.0 / 256.0);

    const Workbook empty(ExcelExport::students({}, {}, {}));
    EXPECT_DOUBLE_EQ(empty.widths[5].width, widthFor(17));  // "Date de naissance"
    EXPECT_NEAR(empty.widths[5].width, 18.29, 0.005);
    EXPECT_DOUBLE_EQ(empty.widths[2].width, widthFor(6));  // "Prénom": an accent is one character

    // A longer value widens its column; a number counts its digits.
    auto s = test::pupil("p1", "ELV-2024-0001", "Marie-Françoise Aïssatou", "Ndiaye");
    s.scholarshipPercent = 100;
    s.notes = QStringLiteral("Élève très sérieuse, déléguée de classe 🎓");
    const Workbook filled(ExcelExport::students({}, {}, {s}));
    EXPECT_DOUBLE_EQ(filled.widths[1].width, widthFor(13));
    EXPECT_DOUBLE_EQ(filled.widths[2].width, widthFor(24));
    EXPECT_DOUBLE_EQ(filled.widths[11].width, widthFor(12));  // the title "Boursier (%)" beats "100"
    // The note has 41 characters, while QString holds the emoji as two UTF-16 units; a width for
    // 42 would mean code units were counted.
    EXPECT_DOUBLE_EQ(filled.widths[17].width, widthFor(41));  // the emoji counts once

    // The payment journal's total row takes part: "TOTAL" (5) is longer than "Mois" (4).
    const Workbook journal(ExcelExport::payments({}, {}, {}));
    // "Montant (FCFA)" has 14 characters, and the total "0" of an empty journal is shorter, so the
    // title sets the width.
    EXPECT_DOUBLE_EQ(journal.widths[7].width, widthFor(5));
    EXPECT_DOUBLE_EQ(journal.widths[8].width, widthFor(14));
}

TEST(ExcelExport, PupilListRowsWithLookupsDatesAndKinds) {
    // Two classes share the id c1, and the expected class of the first pupil is "CM1 B": the
    // lookup keeps the later of the duplicate entries.
    const std::vector<ClassModel> classes{test::schoolClass("c1", "CM1 A"), test::schoolClass("c1", "CM1 B"),
                                          test::schoolClass("c2", "6e")};
    const std::vector<ParentModel> parents{test::parent("f1", "Ousmane", "Diallo", "77 123 45 67")};
    auto full = test::pupil("p1", "ELV-2024-0001", "Aïssatou", "N'Diaye", "c1", "f1");
    full.gender = Gender::f;
    full.birthDate = at(2015, 9, 1);
    full.birthPlace = QStringLiteral("Thiès");
    full.birthCertificate = QStringLiteral("AN-2015/442");
    full.status = StudentStatus::diplome;
    full.isRepeating = true;
    full.scholarshipPercent = 50;
    full.enrollmentDate = at(2024, 10, 2, 9, 30);
    full.previousSchool = QStringLiteral("École Sainte-Thérèse");
    full.notes = QStringLiteral("Asthme léger");
    // None of the 17 expected values is "Ventoline", so the medical notes are not one of the
    // exported columns.
    full.medicalNotes = QStringLiteral("Ventoline");
    // No class, an unknown parent, no dates.
    auto bare = test::pupil("p2", "ELV-2024-0002", "Mamadou", "Sow", std::nullopt, QStringLiteral("absent"));
    auto strayClass = test::pupil("p3", "ELV-2024-0003", "Fatou", "Ba", QStringLiteral("c9"));

    const Workbook book(ExcelExport::students(classes, parents, {full, bare, strayClass}));
    EXPECT_EQ(book.lastRow, 4);
    // Dates print as dd/MM/yyyy and the enrolment time of 9:30 is dropped; the parent's last name
    // comes before the first name.
    EXPECT_EQ(book.row(2, 17), (QStringList{"ELV-2024-0001", "Aïssatou", "N'Diaye", "F", "01/09/2015", "Thiès",
                                            "AN-2015/442", "CM1 B", "Diplômé", "Oui", "50", "Diallo", "Ousmane",
                                            "77 123 45 67", "02/10/2024", "École Sainte-Thérèse", "Asthme léger"}));
    // Dates are written as text cells, not as spreadsheet date numbers.
    EXPECT_TRUE(book.at(2, 5).isText());
    EXPECT_TRUE(book.at(2, 11).isInteger());
    // Data rows carry no header style: no bold and no fill.
    EXPECT_FALSE(book.format(2, 1).bold);
    EXPECT_TRUE(book.format(2, 1).fill.isEmpty());

    EXPECT_EQ(book.row(3, 17), (QStringList{"ELV-2024-0002", "Mamadou", "Sow", "M", "", "", "", "", "Inscrit", "Non",
                                            "0", "", "", "", "", "", ""}));
    EXPECT_TRUE(book.at(3, 11).isInteger()) << "a scholarship of 0 is the integer 0, not an empty cell";
    // An unset birth date writes no cell at all, even though row() above shows it as "".
    EXPECT_FALSE(book.has(3, 5));
    EXPECT_EQ(book.text(4, 8), "");
}

TEST(ExcelExport, AttendanceNewestFirstWithTheClassOfTheRecord) {
    const std::vector<ClassModel> classes{test::schoolClass("c1", "CM1"), test::schoolClass("c2", "CM2")};
    // The pupil is in c2, yet the row for record a1 expects CM1: the class comes from the
    // attendance record, not from the pupil.
    const std::vector<StudentModel> pupils{test::pupil("p1", "ELV-1", "Awa", "Fall", "c2")};
    const std::vector<AttendanceModel> records{
        {.id = "a1",
         .studentId = "p1",
         .classId = "c1",
         .date = at(2024, 11, 4),
         .status = AttendanceStatus::absent,
         .reason = QStringLiteral("Malade")},
        {.id = "a2",
         .studentId = "p1",
         .classId = "c2",
         .date = at(2025, 1, 6),
         .status = AttendanceStatus::retard,
         .lateMinutes = 15,
         .recordedBy = QStringLiteral("M. Sarr")},
        {.id = "a3", .studentId = "gone", .classId = "c9", .date = at(2024, 12, 2), .status = AttendanceStatus::excuse},
    };
    const Workbook book(ExcelExport::attendance(classes, records, pupils));
    EXPECT_EQ(book.lastRow, 4);
    // The sheet lists records newest first (06/01/2025, 02/12/2024, 04/11/2024), the reverse of
    // their given order; the pupil's name prints as first name then last name.
    EXPECT_EQ(book.row(2, 8), (QStringList{"06/01/2025", "ELV-1", "Awa Fall", "CM2", "Retard", "15", "", "M. Sarr"}));
    EXPECT_TRUE(book.at(2, 6).isInteger());
    EXPECT_EQ(book.row(3, 8), (QStringList{"02/12/2024", "", "", "", "Absence excusée", "", "", ""}));
    EXPECT_EQ(book.row(4, 8), (QStringList{"04/11/2024", "ELV-1", "Awa Fall", "CM1", "Absent", "", "Malade", ""}));
    // No late minutes on an absence means no cell, not a 0.
    EXPECT_FALSE(book.has(4, 6));
}

TEST(ExcelExport, MarksWithGeneralAveragesAndDistinctStableRanks) {
    const std::vector<SubjectModel> subjects{test::subject("fr", "Français", 4),
                                             test::subject("ma", "Mathématiques", 4), test::subject("an", "Anglais", 2),
                                             test::subject("ec", "Conduite", 0)};
    const std::vector<StudentModel> pupils{
        test::pupil("p1", "M1", "Binta", "Kane"), test::pupil("p2", "M2", "Cheikh", "Gueye"),
        test::pupil("p3", "M3", "Daba", "Mbaye"), test::pupil("p4", "M4", "Elhadji", "Sy"),
        test::pupil("p5", "M5", "Fama", "Touré"), test::pupil("p6", "M6", "Gora", "Seck"),
    };
    // Keyed by pupil id, then by subject id, giving that pupil's average in the subject.
    ExcelExport::Averages averages;
    averages["p1"] = {{"fr", 11.0}, {"ma", 11.0}};    // 11 → rank 5
    averages["p2"] = {{"fr", 12.5}, {"ma", 12.5}};    // 12.5, listed before p4 → rank 3
    averages["p3"] = {{"fr", 12.0}, {"ma", 15.0}};    // (12 × 4 + 15 × 4) / 8 = 13.5, Anglais left out → rank 1
    averages["p4"] = {{"fr", 12.5}, {"an", 12.5}};    // 12.5 → rank 4
    averages["p5"] = {{"ec", 18.0}, {"fr", 13.456}};  // 13.456: the coefficient-0 subject adds nothing → rank 2
    averages["p6"] = {{"ec", 20.0}};                  // only coefficient 0: no general average
    // Given out of rank order; the equal pair p2, p4 keeps its order.
    const std::vector<StudentModel> order{
        pupils[2], pupils[4], pupils[1], pupils[3], pupils[0], pupils[5], test::pupil("p7", "M7", "Hawa", "Diop")};

    const Workbook book(ExcelExport::grades(averages, order, subjects));
    EXPECT_EQ(book.row(1, 8), (QStringList{"Matricule", "Élève", "Français (4)", "Mathématiques (4)", "Anglais (2)",
                                           "Conduite (0)", "Moyenne générale", "Rang"}));
    EXPECT_EQ(book.lastRow, 8);
    // Rows stay in the given order, not in rank order.
    EXPECT_EQ(book.row(2, 8), (QStringList{"M3", "Daba Mbaye", "12", "15", "", "", "13.5", "1"}));
    // 13.456 is written as the number 13.46, since the reader returns the stored value and not a
    // formatted display.
    EXPECT_EQ(book.row(3, 8), (QStringList{"M5", "Fama Touré", "13.46", "", "", "18", "13.46", "2"}));
    EXPECT_EQ(book.row(4, 8), (QStringList{"M2", "Cheikh Gueye", "12.5", "12.5", "", "", "12.5", "3"}));
    // p4's average is (12.5 × 4 + 12.5 × 2) / 6 = 12.5, equal to p2's; p2 comes first in `order`,
    // so p2 takes rank 3 and p4 rank 4, with no shared rank.
    EXPECT_EQ(book.row(5, 8), (QStringList{"M4", "Elhadji Sy", "12.5", "", "12.5", "", "12.5", "4"}));
    EXPECT_EQ(book.row(6, 8), (QStringList{"M1", "Binta Kane", "11", "11", "", "", "11", "5"}));
    // p6's only subject has coefficient 0, so the coefficient total is 0 and both the general
    // average and the rank stay empty while the mark 20 is still shown.
    EXPECT_EQ(book.row(7, 8), (QStringList{"M6", "Gora Seck", "", "", "", "20", "", ""}));
    // A pupil with no averages still gets a row, with only the matricule and name filled.
    EXPECT_EQ(book.row(8, 8), (QStringList{"M7", "Hawa Diop", "", "", "", "", "", ""}));
    EXPECT_TRUE(book.at(3, 3).isNumber());
    EXPECT_TRUE(book.at(3, 7).isNumber());
    EXPECT_TRUE(book.at(3, 8).isInteger());
}

TEST(ExcelExport, RanksAreTakenOnTheUnroundedAverages) {
    // 13.454 and 13.451 both show 13.45; the better one still takes rank 1.
    const std::vector<SubjectModel> subjects{test::subject("fr", "Français", 1)};
    ExcelExport::Averages averages;
    averages["a"] = {{"fr", 13.451}};
    averages["b"] = {{"fr", 13.454}};
    const Workbook book(ExcelExport::grades(
        averages, {test::pupil("a", "A", "Ana", "A"), test::pupil("b", "B", "Bob", "B")}, subjects));
    // With a single subject of coefficient 1 the general average equals the mark. Had the ranks
    // been taken on the rounded 13.45, the tie would follow the given order and give rank 1 to
    // Ana.
    EXPECT_EQ(book.row(2, 5), (QStringList{"A", "Ana A", "13.45", "13.45", "2"}));
    EXPECT_EQ(book.row(3, 5), (QStringList{"B", "Bob B", "13.45", "13.45", "1"}));
}

TEST(ExcelExport, PaymentJournalNewestFirstThenItsTotal) {
    const std::vector<ClassModel> classes{test::schoolClass("c1", "CE2")};
    const std::vector<StudentModel> pupils{test::pupil("p1", "ELV-7", "Ndèye", "Faye", "c1"),
                                           test::pupil("p2", "ELV-8", "Moussa", "Camara", "c9")};
    auto october = test::payment("REC-2024-0001", "p1", 15000, at(2024, 10, 3, 10), PaymentType::mensualite, 10);
    october.method = PaymentMethod::orangeMoney;
    october.reference = QStringLiteral("OM-88213");
    october.receivedBy = QStringLiteral("Mme Diop");
    october.notes = QStringLiteral("Payé par l'oncle");
    // This pupil's class c9 matches no class, so the class cell stays empty. The Mois cell is also
    // expected empty for month 7, while month 10 prints "Octobre".
    auto july = test::payment("REC-2024-0002", "p2", 15000, at(2024, 11, 5, 8), PaymentType::mensualite, 7);
    july.method = PaymentMethod::cheque;
    // An unknown pupil and no month; the payment method left at its default prints as "Espèces".
    auto exam = test::payment("REC-2024-0003", "nobody", 7500, at(2024, 12, 1, 9), PaymentType::examen);

    const Workbook book(ExcelExport::payments(classes, {october, july, exam}, pupils));
    EXPECT_EQ(book.lastRow, 6);
    // Rows run newest first by paidAt: December, November, then October, the reverse of the given
    // order.
    EXPECT_EQ(book.row(2, 12), (QStringList{"REC-2024-0003", "01/12/2024", "", "", "", "Frais d'examen", "", "7500",
                                            "Espèces", "", "", ""}));
    EXPECT_EQ(book.row(3, 12), (QStringList{"REC-2024-0002", "05/11/2024", "ELV-8", "Moussa Camara", "", "Mensualité",
                                            "", "15000", "Chèque", "", "", ""}));
    EXPECT_EQ(book.row(4, 12),
              (QStringList{"REC-2024-0001", "03/10/2024", "ELV-7", "Ndèye Faye", "CE2", "Mensualité", "Octobre",
                           "15000", "Orange Money", "OM-88213", "Mme Diop", "Payé par l'oncle"}));
    EXPECT_TRUE(book.at(4, 8).isInteger());
    // Row 5 has no cells at all, a blank row between the last payment and the total.
    EXPECT_EQ(book.columnsInRow(5), 0) << "one empty row before the total";
    // 15000 + 15000 + 7500 = 37500, written as an unstyled integer beside a plain "TOTAL" label.
    EXPECT_EQ(book.row(6, 12), (QStringList{"", "", "", "", "", "", "TOTAL", "37500", "", "", "", ""}));
    EXPECT_TRUE(book.at(6, 7).isText());
    EXPECT_TRUE(book.at(6, 8).isInteger());
    EXPECT_FALSE(book.format(6, 7).bold);
    EXPECT_FALSE(book.format(6, 8).bold);

    // With no payments the blank row is row 2 and the total of 0 lands in row 3.
    const Workbook empty(ExcelExport::payments(classes, {}, pupils));
    EXPECT_EQ(empty.row(3, 8), (QStringList{"", "", "", "", "", "", "TOTAL", "0"}));
    EXPECT_TRUE(empty.at(3, 8).isInteger());

    // A total that cannot fit stops the export instead of printing a wrapped-around figure.
    auto huge = test::payment("REC-2024-0004", "p1", std::numeric_limits<qint64>::max(), at(2024, 12, 2, 9),
                              PaymentType::autre);
    // 15000 + the largest qint64 cannot be held in a qint64, so the export throws
    // MoneyOverflowError instead of returning bytes.
    EXPECT_THROW(ExcelExport::payments(classes, {october, huge}, pupils), MoneyOverflowError);
}

TEST(ExcelExport, EveryPaymentOfADayShowsThatDay) {
    // Payments of one day share its text; the next day, a date kept in UTC and a missing date keep their own.
    const std::vector<ClassModel> classes;
    const std::vector<StudentModel> pupils;
    const auto morning = test::payment("R1", "p", 100, at(2024, 10, 3, 8), PaymentType::autre);
    const auto evening = test::payment("R2", "p", 100, at(2024, 10, 3, 17), PaymentType::autre);
    // Stored in UTC, so its local calendar day depends on the machine's time zone; the expectation
    // below converts it back to local time for that reason.
    const auto nextDay = test::payment("R3", "p", 100, at(2024, 10, 4, 9).toUTC(), PaymentType::autre);
    auto undated = test::payment("R4", "p", 100, at(2024, 9, 1, 9), PaymentType::autre);
    // A default QDateTime is invalid, which stands for a payment with no date.
    undated.paidAt = QDateTime();
    const Workbook book(ExcelExport::payments(classes, {morning, evening, nextDay, undated}, pupils));
    // The newest payment comes first, and the evening payment of 3 October comes before the
    // morning one, so ordering uses the time as well as the day.
    EXPECT_EQ(book.row(2, 2), (QStringList{"R3", nextDay.paidAt.toLocalTime().date().toString("dd/MM/yyyy")}));
    EXPECT_EQ(book.row(3, 2), (QStringList{"R2", "03/10/2024"}));
    EXPECT_EQ(book.row(4, 2), (QStringList{"R1", "03/10/2024"}));
    // The undated payment sorts after every dated one and prints an empty date.
    EXPECT_EQ(book.row(5, 2), (QStringList{"R4", ""}));
}

TEST(ExcelExport, UnpaidListsWhoStillOwesLargestFirst) {
    const std::vector<ClassModel> classes{test::schoolClass("c1", "CP")};
    const std::vector<ParentModel> parents{test::parent("f1", "Aminata", "Sall", "70 555 12 12")};
    // Due is 10000 + 5000 × 9 months = 55000, and paid is 10000 + 40000 = 50000; of the months
    // October to June only 6 is missing, so 5000 remains for "Juin".
    StudentBalance owesLittle{.registrationDue = 10000,
                              .monthlyDue = 5000,
                              .registrationPaid = 10000,
                              .monthlyPaid = 40000,
                              .paidMonths = {10, 11, 12, 1, 2, 3, 4, 5}};
    StudentBalance owesMuch{.registrationDue = 10000,
                            .monthlyDue = 5000,
                            .registrationPaid = 10000,
                            .monthlyPaid = 5000,
                            .otherPaid = 3000,
                            .paidMonths = {10}};
    // 10000 + 45000 covers the 55000 due, so nothing remains and this pupil gets no row.
    StudentBalance settled{.registrationDue = 10000,
                           .monthlyDue = 5000,
                           .registrationPaid = 10000,
                           .monthlyPaid = 45000,
                           .otherPaid = 2500,
                           .paidMonths = {10, 11, 12, 1, 2, 3, 4, 5, 6}};
    // 9 × 1000 = 9000 is due against 20000 paid; a negative remainder also gets no row.
    StudentBalance overpaid{.registrationDue = 0, .monthlyDue = 1000, .monthlyPaid = 20000};
    const ExcelExport::Balances balances{
        {test::pupil("p1", "ELV-1", "Khady", "Sall", "c1", "f1"), owesLittle},
        {test::pupil("p2", "ELV-2", "Lamine", "Ndour", "c1", "f1"), settled},
        {test::pupil("p3", "ELV-3", "Maïmouna", "Thiam", std::nullopt, "f9"), owesMuch},
        {test::pupil("p4", "ELV-4", "Omar", "Kâ"), overpaid},
    };
    const Workbook book(ExcelExport::unpaid(balances, classes, parents));
    // Only the two pupils who still owe remain, sorted by remainder, 40000 before 5000, not in
    // input order.
    EXPECT_EQ(book.lastRow, 3);
    // Total paid is 10000 + 5000 + 3000 = 18000, yet the remainder is 55000 − 10000 − 5000 =
    // 40000: otherPaid counts in the total paid but does not lower the remainder. Unpaid months
    // are listed in school order from November to June.
    EXPECT_EQ(book.row(2, 9), (QStringList{"ELV-3", "Maïmouna Thiam", "", "", "", "55000", "18000", "40000",
                                           "Novembre, Décembre, Janvier, Février, Mars, Avril, Mai, Juin"}));
    EXPECT_EQ(book.row(3, 9), (QStringList{"ELV-1", "Khady Sall", "CP", "Aminata Sall", "70 555 12 12", "55000",
                                           "50000", "5000", "Juin"}));
    for (int column = 6; column <= 8; ++column) EXPECT_TRUE(book.at(2, column).isInteger()) << column;
}

TEST(ExcelExport, LongAndUnusualTextsStillMakeAReadableWorkbook) {
    // The first name holds a control character between "Ann" and "e"; the sheet must still read
    // back, and the name must keep its "Ann" start.
    auto s = test::pupil("p1", "ELV-1",
                         QString::fromUtf8("Ann\x01"
                                           "e"),
                         "Diop");
    s.notes = QString(40000, QLatin1Char('x'));
    const Workbook book(ExcelExport::students({}, {}, {s}));
    // A 40000-character note is cut to the writer's maximum text length.
    EXPECT_EQ(book.text(2, 17).size(), xlsx::WorkbookWriter::kMaxTextLength);
    EXPECT_TRUE(book.text(2, 2).startsWith("Ann"));
}

TEST(ExcelExport, ExportsLeaveTheirInputsAsGiven) {
    std::vector<PaymentModel> payments{test::payment("R1", "p", 100, at(2024, 10, 1)),
                                       test::payment("R2", "p", 200, at(2024, 12, 1))};
    // Only its size is used below; the receipt order is checked by value.
    const auto before = payments;
    // The sheet lists payments newest first (R2 before R1), but the caller's vector must keep R1
    // then R2.
    ExcelExport::payments({}, payments, {});
    ASSERT_EQ(payments.size(), before.size());
    EXPECT_EQ(payments[0].receiptNumber, "R1");
    EXPECT_EQ(payments[1].receiptNumber, "R2");
}

}  // namespace
}  // namespace tav
