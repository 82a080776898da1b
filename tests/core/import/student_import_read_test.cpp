/*
 * Drives StudentImport::read and readFile end to end on workbooks built in memory. The workbooks
 * are written with libxlsxwriter, assembled from raw sheet XML, or made from text grids. read
 * returns either exactly one file-level error with no rows, or rows keyed by sheet line, each with
 * its own errors and warnings, plus the class names that matched no known class. The tests cover a
 * typical sheet, unsuitable or damaged files, sparse XML, file access failures, random byte
 * corruption and birth dates beyond what the database stores.
 */
#include "core/import/student_import.h"

#include "support/workbook_fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using tav::Gender;
using tav::ImportResult;
using tav::ImportRow;
using tav::StudentImport;
using tav::testing::HandParts;
using tav::testing::handWorkbook;
using tav::testing::textWorkbook;

namespace {

// The class names the reader is told exist. Matching against them ignores case and surrounding
// blanks.
const QSet<QString> kClasses{"CM1", "CE2 A"};

// Finds a row by its sheet line, or returns null when the reader dropped that line as blank.
const ImportRow* lineOf(const ImportResult& result, int line) {
    for (const ImportRow& r : result.rows) {
        if (r.line == line) return &r;
    }
    return nullptr;
}

}  // namespace

TEST(StudentImportRead, ReadsATypicalWorkbookLineByLine) {
    const QByteArray bytes = tav::testing::writtenWorkbook([](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Élèves");
        lxw_format* day = workbook_add_format(wb);
        format_set_num_format(day, "dd/mm/yyyy");
        const char* header[] = {"Nom",    "Prénom",     "Sexe",          "Date de naissance", "Lieu de naissance",
                                "Classe", "Nom parent", "Prénom parent", "Téléphone",         "Remarques"};
        // Row 0 is the header, so sheet row r comes back as line r + 1.
        for (int c = 0; c < 10; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), header[c], nullptr);
        // line 2: everything, the date as a date cell and the phone as a number
        worksheet_write_string(ws, 1, 0, "  Diop ", nullptr);
        worksheet_write_string(ws, 1, 1, "Awa", nullptr);
        worksheet_write_string(ws, 1, 2, "Fille", nullptr);
        lxw_datetime birth{2015, 9, 3, 0, 0, 0};
        worksheet_write_datetime(ws, 1, 3, &birth, day);
        worksheet_write_string(ws, 1, 4, "Thiès", nullptr);
        worksheet_write_string(ws, 1, 5, "CM1", nullptr);
        worksheet_write_string(ws, 1, 6, "Diop", nullptr);
        worksheet_write_string(ws, 1, 7, "Mamadou", nullptr);
        // The phone is stored as a number, which the reader turns back into digits without a
        // decimal part.
        worksheet_write_number(ws, 1, 8, 771234567, nullptr);
        worksheet_write_string(ws, 1, 9, "Allergie aux arachides", nullptr);
        // line 3 left blank; line 4: a first name only
        worksheet_write_string(ws, 3, 1, "Moussa", nullptr);
        // line 5: every warning at once; a class differing by case and blanks matches
        worksheet_write_string(ws, 4, 0, "Fall", nullptr);
        worksheet_write_string(ws, 4, 2, "X", nullptr);
        worksheet_write_string(ws, 4, 3, "2015/03/05", nullptr);
        worksheet_write_string(ws, 4, 5, " cm1 ", nullptr);
        worksheet_write_string(ws, 4, 8, "12 34 56", nullptr);
        // lines 6 and 7: a class that does not exist (twice), then no class
        worksheet_write_string(ws, 5, 0, "Ndiaye", nullptr);
        worksheet_write_string(ws, 5, 1, "Fatou", nullptr);
        worksheet_write_string(ws, 5, 2, "F", nullptr);
        worksheet_write_string(ws, 5, 5, "6e B", nullptr);
        worksheet_write_string(ws, 6, 0, "Sarr", nullptr);
        worksheet_write_string(ws, 6, 1, "Ibrahima", nullptr);
        worksheet_write_string(ws, 6, 2, "M", nullptr);
        worksheet_write_string(ws, 7, 0, "Sarr", nullptr);
        worksheet_write_string(ws, 7, 1, "Aliou", nullptr);
        worksheet_write_string(ws, 7, 2, "M", nullptr);
        worksheet_write_string(ws, 7, 5, "6e B", nullptr);
        // line 9: no name at all, only a phone: blank, counted nowhere
        worksheet_write_string(ws, 8, 8, "77 000 00 00", nullptr);
        // A second, empty sheet follows the pupil sheet and must change nothing in the result.
        workbook_add_worksheet(wb, "Autre");
    });
    const ImportResult result = StudentImport::read(bytes, kClasses);
    ASSERT_TRUE(result.errors.isEmpty()) << result.errors.join("|").toStdString();
    ASSERT_EQ(result.rows.size(), 6u);
    EXPECT_EQ(result.validCount(), 5);
    EXPECT_EQ(result.errorCount(), 1);
    EXPECT_EQ(result.unknownClassNames, QStringList({"6e B"}));

    const ImportRow& awa = *lineOf(result, 2);
    EXPECT_EQ(awa.lastName, "Diop");
    EXPECT_EQ(awa.firstName, "Awa");
    EXPECT_EQ(awa.gender, Gender::f);
    EXPECT_EQ(awa.birthDate, QDateTime(QDate(2015, 9, 3), QTime(0, 0)));
    EXPECT_EQ(awa.birthPlace, "Thiès");
    EXPECT_EQ(awa.className, "CM1");
    EXPECT_EQ(awa.parentLastName, "Diop");
    EXPECT_EQ(awa.parentFirstName, "Mamadou");
    EXPECT_EQ(awa.parentPhone, "771234567");
    EXPECT_EQ(awa.notes, "Allergie aux arachides");
    EXPECT_TRUE(awa.errors.isEmpty());
    EXPECT_TRUE(awa.warnings.isEmpty());
    EXPECT_TRUE(awa.hasParent());

    EXPECT_EQ(lineOf(result, 3), nullptr);
    const ImportRow& moussa = *lineOf(result, 4);
    EXPECT_EQ(moussa.errors, QStringList({"Nom manquant"}));
    EXPECT_FALSE(moussa.isValid());

    const ImportRow& fall = *lineOf(result, 5);
    EXPECT_TRUE(fall.isValid());
    // The class keeps the text as typed once trimmed, even though it matched CM1 when case and
    // blanks are ignored.
    EXPECT_EQ(fall.className, "cm1");
    // Each problem adds a warning without making the row invalid, and an unknown gender falls back
    // to a boy.
    EXPECT_EQ(fall.warnings, QStringList({"Prénom manquant", "Sexe non reconnu, masculin par défaut",
                                          "Date de naissance illisible", "Téléphone illisible"}));
    // An unreadable phone is dropped, and with no guardian name either, the row has no parent.
    EXPECT_FALSE(fall.parentPhone);
    EXPECT_FALSE(fall.hasParent());

    EXPECT_EQ(lineOf(result, 6)->warnings, QStringList({"Classe « 6e B » inconnue"}));
    EXPECT_EQ(lineOf(result, 7)->warnings, QStringList({"Classe non précisée"}));
    EXPECT_EQ(lineOf(result, 9), nullptr);
}

// Every file that cannot give rows yields exactly one error and neither rows nor unknown class
// names.
TEST(StudentImportRead, FileErrorsLeaveNoRows) {
    tav::zip::ZipWriter notAWorkbook;
    notAWorkbook.add("document.txt", "Liste des élèves");
    const QByteArray ns = tav::testing::kSpreadsheetNs;
    // A well-formed two-line sheet whose archive entry size is falsified in the last two cases.
    const QByteArray sheet = handWorkbook(
        "<row r=\"1\"><c t=\"inlineStr\"><is><t>Nom</t></is></c></row>"
        "<row r=\"2\"><c t=\"inlineStr\"><is><t>Diop</t></is></c></row>");
    struct Case {
        const char* what;
        QByteArray bytes;
        QString expected;  // the whole message, or its beginning when it ends with "…"
    };
    // A text file, an empty file and a ZIP of something else all get the same kUnreadable message.
    // A header with nothing under it is kTooFewRows, and rows with no name at all give kNoPupil.
    // The two size cases cover an announced size too large to accept and data that inflates beyond
    // what it announces.
    const Case cases[] = {
        {"text file", "Nom;Prénom\nDiop;Awa\n", StudentImport::kUnreadable},
        {"empty file", QByteArray(), StudentImport::kUnreadable},
        {"a ZIP of something else", notAWorkbook.toBytes(), StudentImport::kUnreadable},
        {"no sheet", handWorkbook(HandParts{.sheets = ""}), StudentImport::kNoSheet},
        {"empty sheet", handWorkbook(""), StudentImport::kTooFewRows},
        {"header only", textWorkbook({{"Nom", "Prénom"}}), StudentImport::kTooFewRows},
        {"no Nom column", textWorkbook({{"Nom et prénom", "Classe"}, {"Awa Diop", "CM1"}}),
         StudentImport::kNoLastNameColumn},
        {"title above the header", textWorkbook({{"Liste des élèves"}, {"Nom", "Prénom"}, {"Diop", "Awa"}}),
         StudentImport::kNoLastNameColumn},
        {"no pupil", textWorkbook({{"Nom", "Prénom", "Téléphone"}, {"", "", "771234567"}}), StudentImport::kNoPupil},
        {"broken XML", handWorkbook("<row r=\"1\"><c t=\"inlineStr\"><is><t>Nom</t></is></row>"),
         "Lecture impossible : La partie « xl/worksheets/sheet1.xml » du classeur est endommagée…"},
        {"announces a huge sheet", tav::testing::withAnnouncedSize(sheet, "xl/worksheets/sheet1.xml", 3'000'000'000u),
         "Lecture impossible : L'élément « xl/worksheets/sheet1.xml » de l'archive est trop volumineux…"},
        {"inflates beyond what it announces", tav::testing::withAnnouncedSize(sheet, "xl/worksheets/sheet1.xml", 100),
         "Lecture impossible : Lecture de l'élément « xl/worksheets/sheet1.xml » impossible : L'élément dépasse…"},
    };
    for (const Case& c : cases) {
        const ImportResult result = StudentImport::read(c.bytes, kClasses);
        ASSERT_EQ(result.errors.size(), 1) << c.what;
        // The archive layer quotes names with non-breaking spaces inside the guillemets.
        const QString message = QString(result.errors[0]).replace(QChar(0xA0), u' ');
        // Messages ending in an ellipsis are checked by their prefix only, since the archive layer
        // appends its own detail.
        if (c.expected.endsWith(u'…'))
            EXPECT_TRUE(message.startsWith(c.expected.chopped(1))) << c.what << ": " << message.toStdString();
        else
            EXPECT_EQ(result.errors[0], c.expected) << c.what;
        EXPECT_TRUE(result.rows.empty()) << c.what;
        EXPECT_TRUE(result.unknownClassNames.isEmpty()) << c.what;
    }
}

TEST(StudentImportRead, SparseSheetWithInlineTextsAndAFarCell) {
    // Columns A and C only; rows 2 to 4 missing; a value at XFD1048576 that no field reads; a dimension
    // that announces the whole grid.
    const QByteArray ns = tav::testing::kSpreadsheetNs;
    const QByteArray sheet =
        "<worksheet xmlns=\"" + ns +
        "\"><dimension ref=\"A1:XFD1048576\"/><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Nom</t></is></c><c r=\"C1\" t=\"inlineStr\"><is><t>Prénom"
        "</t></is></c></row>"
        "<row r=\"5\"><c r=\"C5\" t=\"inlineStr\"><is><r><t>Ma</t></r><r><t>rième</t></r></is></c>"
        "<c r=\"A5\" t=\"inlineStr\"><is><t>Bâ</t></is></c></row>"
        "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"
        "</sheetData></worksheet>";
    // Cells listed out of order in row 5 still land in their own columns, and the two rich-text
    // runs join into one first name. The far row holds only a number in a column no field reads,
    // so it is dropped like a blank line.
    const ImportResult result = StudentImport::read(handWorkbook(HandParts{.sheetData = sheet}), kClasses);
    ASSERT_TRUE(result.errors.isEmpty()) << result.errors.join("|").toStdString();
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].line, 5);
    EXPECT_EQ(result.rows[0].fullName(), "Marième Bâ");
}

// readFile reports a missing file with kReadFailedPrefix, and a folder in place of a file with a
// single error of its own.
TEST(StudentImportRead, ReadFileReportsWhatStopsTheReading) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("absent.xlsx");
    const ImportResult none = StudentImport::readFile(missing, kClasses);
    ASSERT_EQ(none.errors.size(), 1);
    EXPECT_TRUE(none.errors[0].startsWith(StudentImport::kReadFailedPrefix));

    const ImportResult folder = StudentImport::readFile(dir.path(), kClasses);
    ASSERT_EQ(folder.errors.size(), 1);

    const QString path = dir.filePath("eleves.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(textWorkbook({{"Prénom", "Nom"}, {"Awa", "Diop"}}));
    file.close();
    // A workbook on disk reads as its bytes would, and the header order Prénom then Nom still maps
    // both columns.
    const ImportResult read = StudentImport::readFile(path, kClasses);
    ASSERT_TRUE(read.errors.isEmpty());
    EXPECT_EQ(read.rows.size(), 1u);
}

// Random corruption of a valid twenty-pupil workbook must never throw, and must give either rows
// or one error with no rows. The fixed seed makes the 300 trials repeatable. At least one trial
// must fail, so the check on failures is never vacuous.
TEST(StudentImportRead, ByteFlipsAlwaysGiveAResult) {
    std::vector<std::vector<QString>> lines{{"Nom", "Prénom", "Sexe", "Date de naissance", "Classe", "Téléphone"}};
    for (int i = 0; i < 20; ++i)
        lines.push_back(
            {"Diop" + QString::number(i), "Awa", "F", "03/09/2015", "CM1", "77 123 45 6" + QString::number(i % 10)});
    const QByteArray good = textWorkbook(lines);
    ASSERT_EQ(StudentImport::read(good, kClasses).rows.size(), 20u);
    std::mt19937 random(16);
    int failed = 0;
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = good;
        const int flips = 1 + int(random() % 4);
        // XOR with a value from 1 to 255 always changes the chosen byte.
        for (int f = 0; f < flips; ++f) bytes[qsizetype(random() % bytes.size())] ^= char(1 + random() % 255);
        const ImportResult result = StudentImport::read(bytes, kClasses);  // never throws
        EXPECT_LE(result.errors.size(), 1);
        if (!result.errors.isEmpty()) {
            ++failed;
            EXPECT_TRUE(result.rows.empty());
        }
    }
    EXPECT_GT(failed, 0);
}

// A year the database cannot hold (it keeps dates within about 270,000 years of 1970) makes the line an
// error in the review, named after the column as the sheet heads it, before anything is imported.
TEST(StudentImportRead, DatesBeyondWhatTheDatabaseHoldsAreLineErrors) {
    const ImportResult result = StudentImport::read(textWorkbook({{"Nom", "Prénom", "Né le"},
                                                                  {"Diop", "Awa", "1/1/300000"},
                                                                  {"Fall", "Moussa", "5/3/999999999"},
                                                                  {"Sow", "Aïda", "5/3/2015"},
                                                                  {"Ba", "Omar", "31/12/200000"}}),
                                                    kClasses);
    ASSERT_TRUE(result.errors.isEmpty()) << result.errors.join(' ').toStdString();
    // Years 300000 and 999999999 are outside the limit. Each becomes a line error that quotes the
    // column title and the typed text and leaves no birth date. Year 200000 is inside the limit
    // and is kept.
    const std::pair<int, const char*> refused[] = {{2, "1/1/300000"}, {3, "5/3/999999999"}};
    for (const auto& [line, typed] : refused) {
        const ImportRow* row = lineOf(result, line);
        ASSERT_NE(row, nullptr) << line;
        EXPECT_EQ(row->errors,
                  QStringList{QStringLiteral("Date hors des limites acceptées dans la colonne « Né le » : ") +
                              QString::fromUtf8(typed)})
            << line;
        EXPECT_FALSE(row->isValid());
        EXPECT_FALSE(row->birthDate.has_value());
    }
    EXPECT_TRUE(lineOf(result, 4)->isValid());
    ASSERT_TRUE(lineOf(result, 5)->isValid());
    EXPECT_EQ(lineOf(result, 5)->birthDate->date().year(), 200000);
    EXPECT_EQ(result.validCount(), 2);
}
