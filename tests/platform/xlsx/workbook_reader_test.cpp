/*
 * Reads workbooks written by libxlsxwriter or assembled by hand from XML parts and checks each
 * cell's kind and value. Each test builds the archive bytes, opens them with
 * WorkbookReader::fromBytes, reads a sheet, and checks cells through at, which throws when the row
 * or cell is absent. The hand-built cases cover what writers vary on: sparse and unordered rows,
 * left-out references, every shape of text, styles and date systems, relationship targets and
 * namespace prefixes. A Sheet keeps only rows and cells that hold a value, indexed from zero,
 * while rowCount and columnCount reach to the farthest one.
 */
#include "platform/xlsx/workbook_reader.h"

#include "support/workbook_fixtures.h"

#include <gtest/gtest.h>

using namespace tav::xlsx;
using tav::testing::HandParts;
using tav::testing::handWorkbook;
using tav::testing::writtenWorkbook;
using Kind = SheetCell::Kind;

namespace {

Sheet firstSheet(const QByteArray& bytes) {
    return WorkbookReader::fromBytes(bytes).readSheet(0);
}

// Throws instead of returning null so that a missing cell fails the test with a message rather
// than a crash; row and column are zero-based, so at(sheet, 0, 3) is D1.
const SheetCell& at(const Sheet& sheet, int row, int column) {
    const SheetRow* r = sheet.row(row);
    if (!r) throw std::runtime_error("no such row");
    const SheetCell* c = r->cell(column);
    if (!c) throw std::runtime_error("no such cell");
    return *c;
}

}  // namespace

TEST(WorkbookReader, ReadsEveryKindOfValueThatLibxlsxwriterWrites) {
    const QByteArray bytes = writtenWorkbook([](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Élèves");
        lxw_format* day = workbook_add_format(wb);
        format_set_num_format(day, "dd/mm/yyyy");
        lxw_format* stamp = workbook_add_format(wb);
        format_set_num_format(stamp, "dd/mm/yyyy hh:mm");
        lxw_format* clock = workbook_add_format(wb);
        format_set_num_format(clock, "hh:mm");
        lxw_format* money = workbook_add_format(wb);
        format_set_num_format(money, "#,##0 \"FCFA\"");
        // Row 0 holds one cell of each kind in columns 0 to 11, which is why columnCount is 12.
        worksheet_write_string(ws, 0, 0, "Ndèye Fatou", nullptr);
        worksheet_write_number(ws, 0, 1, 771234567, nullptr);
        worksheet_write_number(ws, 0, 2, 12.5, nullptr);
        worksheet_write_boolean(ws, 0, 3, 1, nullptr);
        worksheet_write_boolean(ws, 0, 4, 0, nullptr);
        lxw_datetime birth{2015, 9, 3, 0, 0, 0};
        worksheet_write_datetime(ws, 0, 5, &birth, day);
        lxw_datetime meeting{2025, 10, 6, 8, 30, 0};
        worksheet_write_datetime(ws, 0, 6, &meeting, stamp);
        // Only the time matters here: under the hh:mm format the cell reads back as a time with no
        // date.
        lxw_datetime hour{1899, 12, 31, 14, 15, 0};
        worksheet_write_datetime(ws, 0, 7, &hour, clock);
        worksheet_write_number(ws, 0, 8, 25000, money);
        // The last argument is the result stored with the formula, and that stored result is what
        // the reader returns.
        worksheet_write_formula_num(ws, 0, 9, "=B1+1", nullptr, 771234568);
        worksheet_write_formula_str(ws, 0, 10, "=A1", nullptr, "Ndèye Fatou");
        worksheet_write_string(ws, 0, 11, "Ligne 1\nLigne 2", nullptr);
        workbook_add_worksheet(wb, "Seconde");
    });
    const WorkbookReader reader = WorkbookReader::fromBytes(bytes);
    EXPECT_EQ(reader.sheetNames(), QStringList({"Élèves", "Seconde"}));
    const Sheet sheet = reader.readSheet(0);
    EXPECT_EQ(sheet.name, "Élèves");
    EXPECT_EQ(sheet.rowCount(), 1);
    EXPECT_EQ(sheet.columnCount(), 12);

    EXPECT_EQ(at(sheet, 0, 0), SheetCell::fromText("Ndèye Fatou"));
    EXPECT_EQ(at(sheet, 0, 1), SheetCell::fromInteger(771234567));
    EXPECT_EQ(at(sheet, 0, 2), SheetCell::fromReal(12.5));
    EXPECT_EQ(at(sheet, 0, 3), SheetCell::fromBoolean(true));
    EXPECT_EQ(at(sheet, 0, 4), SheetCell::fromBoolean(false));
    EXPECT_EQ(at(sheet, 0, 5), SheetCell::fromDate(QDate(2015, 9, 3)));
    EXPECT_EQ(at(sheet, 0, 6), SheetCell::fromDateTime(QDate(2025, 10, 6), QTime(8, 30)));
    EXPECT_EQ(at(sheet, 0, 6).toString(), "2025-10-06T08:30:00.000Z");
    EXPECT_EQ(at(sheet, 0, 7), SheetCell::fromTime(QTime(14, 15)));
    EXPECT_EQ(at(sheet, 0, 8), SheetCell::fromInteger(25000));      // a money format is no date
    EXPECT_EQ(at(sheet, 0, 9), SheetCell::fromInteger(771234568));  // a formula gives its computed value
    EXPECT_EQ(at(sheet, 0, 10), SheetCell::fromText("Ndèye Fatou"));
    EXPECT_EQ(at(sheet, 0, 11), SheetCell::fromText("Ligne 1\nLigne 2"));

    // The second sheet was added but never written to, so it reads with no rows.
    EXPECT_TRUE(reader.readSheet(1).rows.empty());
}

TEST(WorkbookReader, InlineStringsOfAConstantMemoryWriter) {
    // Passing true selects the constant-memory writer this test is named for.
    const QByteArray bytes = writtenWorkbook(
        [](lxw_workbook* wb) {
            lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
            worksheet_write_string(ws, 0, 0, "Nom", nullptr);
            worksheet_write_string(ws, 1, 0, "Diop", nullptr);
            worksheet_write_string(ws, 2, 1, "Fall", nullptr);
        },
        true);
    ASSERT_TRUE(bytes.size() > 0);
    const Sheet sheet = firstSheet(bytes);
    EXPECT_EQ(at(sheet, 0, 0).text(), "Nom");
    EXPECT_EQ(at(sheet, 1, 0).text(), "Diop");
    EXPECT_EQ(at(sheet, 2, 1).text(), "Fall");
    // Row 2 holds only column 1, so its column 0 has no cell.
    EXPECT_EQ(sheet.row(2)->cell(0), nullptr);
}

TEST(WorkbookReader, SparseRowsAndCellsArePlacedByTheirReferences) {
    // The unreferenced cell in row 3 takes the column after B3 and becomes C3, and the unnumbered
    // row becomes row 4. A4 and E4 hold nothing and row 6 has no cells, so three rows remain: 1, 3
    // and 4.
    const Sheet sheet = firstSheet(handWorkbook(HandParts{
        .sheetData =
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Nom</t></is></c>"
            "<c r=\"D1\" t=\"inlineStr\"><is><t>Classe</t></is></c></row>"
            // row 2 is missing; row 3 has cells without references after a referenced one
            "<row r=\"3\"><c r=\"B3\"><v>7</v></c><c><v>8</v></c><c r=\"A3\" t=\"b\"><v>1</v></c></row>"
            // a row without number follows the previous one; empty and styled cells hold nothing
            "<row><c r=\"A4\" s=\"0\"/><c r=\"C4\" t=\"s\"><v>0</v></c><c r=\"E4\" t=\"inlineStr\"><is/></c></row>"
            "<row r=\"6\" spans=\"1:3\" ht=\"20\"/>",
        .sharedStrings = "<si><t>CM1</t></si>"}));
    ASSERT_EQ(sheet.rows.size(), 3u);
    EXPECT_EQ(sheet.rowCount(), 4);  // the last row holding a value is row 4; row 6 holds nothing
    // D1 is the farthest column with a value, giving 4; the empty E4 does not count.
    EXPECT_EQ(sheet.columnCount(), 4);
    EXPECT_EQ(at(sheet, 0, 3).text(), "Classe");
    EXPECT_EQ(sheet.row(1), nullptr);
    EXPECT_EQ(at(sheet, 2, 0), SheetCell::fromBoolean(true));  // written after B3 and C3, sorted back
    EXPECT_EQ(at(sheet, 2, 1).integer(), 7);
    EXPECT_EQ(at(sheet, 2, 2).integer(), 8);
    // A3, B3 and C3, once sorted by column.
    EXPECT_EQ(sheet.rows[1].cells.size(), 3u);
    EXPECT_EQ(at(sheet, 3, 2).text(), "CM1");
    // Only C4 remains in row 4.
    EXPECT_EQ(sheet.rows[2].cells.size(), 1u);
}

TEST(WorkbookReader, AHugeDimensionAndAFarCellStaySparse) {
    // The dimension element claims the whole sheet, but only the two written cells are stored.
    const Sheet sheet = firstSheet(handWorkbook(
        HandParts{.sheetData = "<?xml version=\"1.0\"?><worksheet xmlns=\"" + tav::testing::kSpreadsheetNs +
                               "\"><dimension ref=\"A1:XFD1048576\"/><sheetData>"
                               "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Nom</t></is></c></row>"
                               "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"
                               "</sheetData></worksheet>"}));
    EXPECT_EQ(sheet.rows.size(), 2u);
    // The counts reach the far cell at row 1048576 and column XFD (16384) without filling the rows
    // or cells between.
    EXPECT_EQ(sheet.rowCount(), 1048576);
    EXPECT_EQ(sheet.columnCount(), 16384);
    EXPECT_EQ(sheet.rows[1].cells.size(), 1u);
    EXPECT_EQ(at(sheet, 1048575, 16383).integer(), 1);
}

TEST(WorkbookReader, RowsOutOfOrderAreSortedAndMerged) {
    // Row 3 appears twice, around row 1; the reader orders the rows and joins both row 3 elements
    // into one row holding A3 and B3.
    const Sheet sheet =
        firstSheet(handWorkbook("<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>"
                                "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                "<row r=\"3\"><c r=\"B3\"><v>4</v></c></row>"));
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0].index, 0);
    EXPECT_EQ(sheet.rows[1].index, 2);
    EXPECT_EQ(at(sheet, 2, 0).integer(), 3);
    EXPECT_EQ(at(sheet, 2, 1).integer(), 4);
}

TEST(WorkbookReader, TextsOfEveryShape) {
    const Sheet sheet = firstSheet(handWorkbook(HandParts{
        .sheetData = "<row r=\"1\">"
                     "<c r=\"A1\" t=\"s\"><v>0</v></c>"
                     "<c r=\"B1\" t=\"s\"><v>1</v></c>"
                     "<c r=\"C1\" t=\"s\"><v>2</v></c>"
                     "<c r=\"D1\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>Sow</t></r><r><t xml:space=\"preserve\"> "
                     "&amp; fils</t></r></is></c>"
                     "<c r=\"E1\" t=\"str\"><f>CONCAT(A1,B1)</f><v>ab</v></c>"
                     "<c r=\"F1\"><f>A1*2</f></c>"
                     "<c r=\"G1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
                     "<c r=\"H1\" t=\"d\"><v>2015-09-03</v></c>"
                     "<c r=\"I1\" t=\"d\"><v>2015-09-03T08:00:00</v></c>"
                     "<c r=\"J1\"><v>7.71234567E8</v></c>"
                     "<c r=\"K1\"><v>-3</v></c>"
                     "<c r=\"L1\" t=\"s\"><v>&#49;</v></c>"
                     "<c r=\"M1\"><v>1&#50;</v></c>"
                     "<c r=\"N1\" t=\"s\"><v></v></c>"
                     "</row>",
        .sharedStrings =
            "<si><t>Aïssatou_x000D_</t></si>"
            "<si><r><t>Ba</t></r><r><rPr><i/></rPr><t>rry</t></r><rPh sb=\"0\" eb=\"1\"><t>バ</t></rPh></si>"
            "<si><t/></si>"}));
    // _x000D_ is the OOXML escape for a carriage return, so the text ends in \r.
    EXPECT_EQ(at(sheet, 0, 0).text(), "Aïssatou\r");
    // The runs are joined and the phonetic rPh reading is left out.
    EXPECT_EQ(at(sheet, 0, 1).text(), "Barry");
    EXPECT_EQ(sheet.rows[0].cell(2), nullptr);  // an empty shared text is no value
    // The preserved leading space of the second run joins "Sow" and "& fils".
    EXPECT_EQ(at(sheet, 0, 3).text(), "Sow & fils");
    EXPECT_EQ(at(sheet, 0, 4), SheetCell::fromText("ab"));
    EXPECT_EQ(at(sheet, 0, 5), SheetCell::fromFormula("A1*2"));  // no computed value kept: the formula
    EXPECT_EQ(at(sheet, 0, 6), SheetCell::fromError("#DIV/0!"));
    // A t="d" cell holding a bare ISO date gives a date; with a time part it gives a date-time.
    EXPECT_EQ(at(sheet, 0, 7), SheetCell::fromDate(QDate(2015, 9, 3)));
    EXPECT_EQ(at(sheet, 0, 8), SheetCell::fromDateTime(QDate(2015, 9, 3), QTime(8, 0)));
    // Exponent notation gives a real even for a whole value, while the plain -3 gives an integer.
    EXPECT_EQ(at(sheet, 0, 9), SheetCell::fromReal(771234567));
    EXPECT_EQ(at(sheet, 0, 10), SheetCell::fromInteger(-3));
    EXPECT_EQ(at(sheet, 0, 11).text(), "Barry");  // values written with character references
    EXPECT_EQ(at(sheet, 0, 12), SheetCell::fromInteger(12));
    // An empty value on a shared-string cell yields no cell rather than an error.
    EXPECT_EQ(sheet.rows[0].cell(13), nullptr);
}

TEST(WorkbookReader, DatesFollowTheCellStyleAndTheDateSystem) {
    const QByteArray styles =
        "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
        // cellStyleXfs must not shift the indexes of cellXfs
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
        "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"22\"/><xf numFmtId=\"3\"/></cellXfs>";
    // s indexes cellXfs from zero: s=1 is the custom date code 164, s=2 is built-in 22, s=3 is
    // built-in 3, and s=9 is past the four entries; A1 has no s.
    const QByteArray cells =
        "<row r=\"1\"><c r=\"A1\"><v>42250</v></c><c r=\"B1\" s=\"1\"><v>42250</v></c>"
        "<c r=\"C1\" s=\"2\"><v>42250.5</v></c><c r=\"D1\" s=\"3\"><v>42250</v></c><c r=\"E1\" "
        "s=\"9\"><v>5</v></c></row>";
    const Sheet sheet = firstSheet(handWorkbook(HandParts{.sheetData = cells, .styles = styles}));
    EXPECT_EQ(at(sheet, 0, 0), SheetCell::fromInteger(42250));
    EXPECT_EQ(at(sheet, 0, 1), SheetCell::fromDate(QDate(2015, 9, 3)));
    // Half a day after the serial's date gives 12:00.
    EXPECT_EQ(at(sheet, 0, 2), SheetCell::fromDateTime(QDate(2015, 9, 3), QTime(12, 0)));
    EXPECT_EQ(at(sheet, 0, 3), SheetCell::fromInteger(42250));
    EXPECT_EQ(at(sheet, 0, 4), SheetCell::fromInteger(5));  // a style index beyond the table: plain number

    const Sheet old = firstSheet(
        handWorkbook(HandParts{.sheetData = cells, .styles = styles, .workbookPr = "<workbookPr date1904=\"1\"/>"}));
    // In the 1904 system serial 42250 falls 1462 days later than in the 1900 system: 2019-09-04
    // instead of 2015-09-03.
    EXPECT_EQ(at(old, 0, 1), SheetCell::fromDate(QDate(2019, 9, 4)));
}

TEST(WorkbookReader, SheetOrderIsTheWorkbooksNotTheArchives) {
    // The workbook lists "Liste" first although its part is sheet2.xml.
    tav::zip::ZipWriter zip;
    const QByteArray ns = tav::testing::kSpreadsheetNs;
    zip.add("xl/workbook.xml", "<workbook xmlns=\"" + ns + "\" xmlns:r=\"" + tav::testing::kRelationshipsNs +
                                   "\"><sheets><sheet name=\"Liste\" sheetId=\"2\" r:id=\"rId2\"/>"
                                   "<sheet name=\"Notes\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    // One target is absolute from the package root and one is relative to xl/ with a ./ segment;
    // both resolve to the parts added below, and the made-up Type does not stop the sheets from
    // being read.
    zip.add("xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://x/worksheet\" Target=\"/xl/worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"http://x/worksheet\" Target=\"worksheets/./sheet2.xml\"/>"
            "</Relationships>");
    zip.add("xl/worksheets/sheet1.xml",
            "<worksheet xmlns=\"" + ns +
                "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>");
    zip.add("xl/worksheets/sheet2.xml",
            "<worksheet xmlns=\"" + ns +
                "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c></row></sheetData></worksheet>");
    // No package relationships: the workbook is found where every writer puts it.
    const WorkbookReader reader = WorkbookReader::fromBytes(zip.toBytes());
    EXPECT_EQ(reader.sheetNames(), QStringList({"Liste", "Notes"}));
    // Index 0 is Liste, read from sheet2.xml, hence the value 2.
    EXPECT_EQ(at(reader.readSheet(0), 0, 0).integer(), 2);
    EXPECT_EQ(at(reader.readSheet(1), 0, 0).integer(), 1);
}

TEST(WorkbookReader, PrefixedElementsAreRead) {
    // Every element carries an x: prefix bound to the spreadsheet namespace, and the reader still
    // recognises them.
    const QByteArray sheet = "<x:worksheet xmlns:x=\"" + tav::testing::kSpreadsheetNs +
                             "\"><x:sheetData><x:row r=\"2\"><x:c r=\"B2\" t=\"inlineStr\"><x:is><x:t>Kane</x:t>"
                             "</x:is></x:c></x:row></x:sheetData></x:worksheet>";
    const Sheet s = firstSheet(handWorkbook(HandParts{.sheetData = sheet}));
    // B2 is row index 1, column index 1.
    EXPECT_EQ(at(s, 1, 1).text(), "Kane");
}
