/*
 * Drives WorkbookReader with broken, oversized and randomly damaged input and checks that every
 * refusal is a tav::Error with a readable message. failureOf turns one read of the first sheet
 * into a string: empty on success, the message otherwise, with a tag in front when the error is a
 * NotWorkbookError. That tag lets tests tell "not a workbook" apart from "a damaged workbook".
 * rows builds row XML without cell references for handWorkbook. The cap tests use a small
 * ReadLimits so each limit is reached with tiny inputs.
 */
#include "platform/xlsx/workbook_reader.h"

#include "support/workbook_fixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace tav::xlsx;
using tav::testing::HandParts;
using tav::testing::handWorkbook;
using tav::testing::withAnnouncedSize;

namespace {

// The message of the error that reading the first sheet raises, or "" when it reads.
QString failureOf(const QByteArray& bytes, const ReadLimits& limits = {}) {
    try {
        const WorkbookReader reader = WorkbookReader::fromBytes(bytes, limits);
        // A workbook without sheets is accepted, so readSheet(0) is tried only when there is a
        // sheet to read.
        if (!reader.sheetNames().isEmpty()) reader.readSheet(0);
    } catch (const NotWorkbookError& e) {
        // The prefix is the only trace of the error type in the returned string; the tests check
        // it with startsWith.
        return "[pas un classeur] " + e.message();
    } catch (const tav::Error& e) {
        return e.message();
    }
    return QString();
}

// Builds count rows numbered 1 to count, each with cellsPerRow unreferenced cells holding 0, 1, 2
// and so on in column order; rows(2, 2) gives two rows, each holding 0 and 1.
QByteArray rows(int count, int cellsPerRow = 1) {
    QByteArray xml;
    for (int r = 1; r <= count; ++r) {
        xml += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < cellsPerRow; ++c) xml += "<c><v>" + QByteArray::number(c) + "</v></c>";
        xml += "</row>";
    }
    return xml;
}

}  // namespace

TEST(WorkbookReaderFailures, WhatIsNoWorkbookIsToldApart) {
    tav::zip::ZipWriter other;
    other.add("word/document.xml", "<document/>");
    // Plain text, no bytes at all, a ZIP holding another kind of document and the first half of a
    // real workbook archive are all classed as not a workbook, not as damaged.
    EXPECT_TRUE(failureOf("Nom;Prénom\nDiop;Awa\n").startsWith("[pas un classeur]"));
    EXPECT_TRUE(failureOf(QByteArray()).startsWith("[pas un classeur]"));
    EXPECT_TRUE(failureOf(other.toBytes()).startsWith("[pas un classeur]"));
    const QByteArray good = handWorkbook(rows(3));
    EXPECT_TRUE(failureOf(good.left(good.size() / 2)).startsWith("[pas un classeur]"));

    // A workbook without sheets is a workbook: its caller decides what that means.
    EXPECT_TRUE(WorkbookReader::fromBytes(handWorkbook(HandParts{.sheets = ""})).sheetNames().isEmpty());
}

TEST(WorkbookReaderFailures, DamagedPartsGiveAClearMessage) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* expected;
    };
    const QByteArray ns = tav::testing::kSpreadsheetNs;
    // Row 1048577 and column XFE are each one past the last row and column a sheet can hold; the
    // entity case is refused for carrying a document type declaration at all.
    const Case cases[] = {
        {"tags crossed", handWorkbook("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"), "endommagée (XML invalide"},
        {"cut short",
         handWorkbook(HandParts{.sheetData = "<worksheet xmlns=\"" + ns + "\"><sheetData><row r=\"1\"><c"}),
         "incomplète"},
        {"entity expansion",
         handWorkbook(HandParts{.sheetData = "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\">"
                                             "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><worksheet xmlns=\"" +
                                             ns +
                                             "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&b;"
                                             "</t></is></c></row></sheetData></worksheet>"}),
         "déclaration de type de document"},
        {"row zero", handWorkbook("<row r=\"0\"><c><v>1</v></c></row>"), "référence de cellule invalide"},
        {"row past the last", handWorkbook("<row r=\"1048577\"><c><v>1</v></c></row>"),
         "référence de cellule invalide"},
        {"column past XFD", handWorkbook("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"),
         "référence de cellule invalide"},
        {"cell row past the last", handWorkbook("<row r=\"1\"><c r=\"A1048577\"><v>1</v></c></row>"),
         "référence de cellule invalide"},
        {"digits first", handWorkbook("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"), "référence de cellule invalide"},
        {"shared text missing", handWorkbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>"),
         "texte partagé qui n'existe pas"},
        {"broken shared strings", handWorkbook(HandParts{.sheetData = rows(1), .sharedStrings = "<si><t>a</si>"}),
         "sharedStrings.xml"},
        {"sheet part missing",
         handWorkbook(HandParts{.sheets = "<sheet name=\"Feuil1\" sheetId=\"1\" r:id=\"rId7\"/>"}),
         "ne la contient pas"},
    };
    for (const Case& c : cases) {
        const QString message = failureOf(c.bytes);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << c.what << ": " << message.toStdString();
        // Each archive here is an intact workbook with one damaged part, so its refusal must never
        // carry the not-a-workbook tag.
        EXPECT_FALSE(message.startsWith("[pas un classeur]")) << c.what;
    }
}

TEST(WorkbookReaderFailures, CapsRefuseWhatWouldFillMemory) {
    const ReadLimits small{
        .maxArchiveBytes = 200'000, .maxPartBytes = 100'000, .maxRows = 50, .maxCells = 120, .maxSharedStrings = 10};
    // 50 rows pass under maxRows 50 and 51 fail, so the cap counts the rows allowed, bound
    // included.
    EXPECT_EQ(failureOf(handWorkbook(rows(50)), small), "");
    EXPECT_TRUE(failureOf(handWorkbook(rows(51)), small).contains("trop de lignes remplies (plus de 50)"));
    // 30 rows of 5 cells stay under the 50-row cap but make 150 cells, past the 120-cell cap.
    EXPECT_TRUE(failureOf(handWorkbook(rows(30, 5)), small).contains("trop de cellules remplies (plus de 120)"));

    QByteArray strings;
    // Eleven shared strings against a cap of 10.
    for (int i = 0; i < 11; ++i) strings += "<si><t>x</t></si>";
    EXPECT_TRUE(failureOf(handWorkbook(HandParts{.sheetData = rows(1), .sharedStrings = strings}), small)
                    .contains("trop de textes"));

    // A sheet that inflates far beyond the part cap: a few kilobytes in the archive.
    const QByteArray bomb = handWorkbook(rows(1) + QByteArray(20'000'000, ' '));
    // The archive must stay under maxArchiveBytes (200,000) so that the part cap, not the archive
    // cap, is what refuses it.
    ASSERT_LT(bomb.size(), 100'000);
    const QString declared = failureOf(bomb, small);
    EXPECT_TRUE(declared.contains("trop volumineux")) << declared.toStdString();

    // The same bomb lying about its size is stopped while it inflates, not after.
    const QString lying = failureOf(withAnnouncedSize(bomb, "xl/worksheets/sheet1.xml", 5'000), small);
    // With an announced size of 5,000 the part passes the size check, so only counting the bytes
    // as they inflate can stop it.
    EXPECT_TRUE(lying.contains("dépasse la taille annoncée")) << lying.toStdString();

    QByteArray big = handWorkbook(rows(1));
    // 300,000 padding bytes push the input past the 200,000-byte archive cap.
    big.append(QByteArray(300'000, '\0'));
    EXPECT_TRUE(failureOf(big, small).contains("trop volumineux pour un classeur"));
}

TEST(WorkbookReaderFailures, ByteFlipsNeverCrashTheReader) {
    const QByteArray sheetData =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" s=\"1\"><v>42250</v>"
        "</c></row><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><r><t>Diop</t></r></is></c><c r=\"B2\"><v>12.5</v></c>"
        "<c r=\"D2\" t=\"b\"><v>1</v></c><c r=\"E2\" t=\"d\"><v>2015-09-03</v></c></row>";
    const HandParts parts{.sheetData = sheetData,
                          .sharedStrings = "<si><t>Nom</t></si><si><r><t>Pré</t></r><r><t>nom</t></r></si>",
                          .styles =
                              "<numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
                              "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>"};
    const QByteArray archive = handWorkbook(parts);
    ASSERT_EQ(failureOf(archive), "");

    // A fixed seed makes every run flip the same bytes, so a failure can be replayed.
    std::mt19937 random(20250903);
    int refused = 0;
    int read = 0;
    // Counts the two allowed outcomes; every listed sheet is read, so damage in any part is met.
    auto attempt = [&](const QByteArray& bytes) {
        try {
            const WorkbookReader reader = WorkbookReader::fromBytes(bytes);
            for (qsizetype i = 0; i < reader.sheetNames().size(); ++i) reader.readSheet(i);
            ++read;
        } catch (const tav::Error&) {
            ++refused;
        }  // anything else escapes and fails the test
    };
    // Flips in the archive's bytes: headers, directory and compressed data.
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = archive;
        const int flips = 1 + int(random() % 4);
        // XOR with a value from 1 to 255 always changes the byte.
        for (int f = 0; f < flips; ++f) bytes[qsizetype(random() % bytes.size())] ^= char(1 + random() % 255);
        attempt(bytes);
    }
    // Flips in the XML itself, zipped again, so that the parsers meet them rather than the checksums.
    for (int i = 0; i < 300; ++i) {
        HandParts damaged = parts;
        QByteArray* target = (i % 3 == 0)   ? &damaged.sharedStrings
                             : (i % 3 == 1) ? &damaged.styles
                                            : &damaged.sheetData;
        const int flips = 1 + int(random() % 3);
        // The replacement is any 7-bit value, which may equal the old byte, so some rounds change
        // nothing.
        for (int f = 0; f < flips; ++f) (*target)[qsizetype(random() % target->size())] = char(random() % 128);
        attempt(handWorkbook(damaged));
    }
    // 600 is 300 + 300: every attempt ended in a read or a tav::Error, none in another exception.
    EXPECT_EQ(read + refused, 600);
    // Both outcomes must occur, so the damage is neither always harmless nor always fatal.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}
