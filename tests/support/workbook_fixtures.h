#pragma once

// Workbooks made inside a test: written by libxlsxwriter like a spreadsheet program would, or put
// together part by part from XML, for the shapes that no writer produces on purpose.

#include "platform/zip/zip_writer.h"

#include <xlsxwriter.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace tav::testing {

// A workbook written by libxlsxwriter: `fill` adds sheets and cells. With constant memory on, the
// writer stores texts inline in the sheet rather than in the shared-string table.
inline QByteArray writtenWorkbook(const std::function<void(lxw_workbook*)>& fill, bool constantMemory = false) {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("classeur.xlsx")).toLocal8Bit();
    QByteArray tmp = dir.path().toLocal8Bit();
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = tmp.data();
    lxw_workbook* workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook) throw std::runtime_error("libxlsxwriter: workbook_new_opt failed");
    fill(workbook);
    if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter: workbook_close failed");
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("written workbook missing");
    return file.readAll();
}

// One sheet of texts, row by row, as libxlsxwriter writes them (shared strings); empty texts are left blank.
inline QByteArray textWorkbook(const std::vector<std::vector<QString>>& rows) {
    return writtenWorkbook([&](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                if (rows[r][c].isEmpty()) continue;
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
            }
        }
    });
}

inline const QByteArray kSpreadsheetNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const QByteArray kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The parts of a hand-made package; empty parts are left out of the archive.
struct HandParts {
    QByteArray sheetData;      // the content of <sheetData>, or a whole sheet part when it holds a worksheet element
    QByteArray sharedStrings;  // the <si> items
    QByteArray styles;         // the content of <styleSheet>
    QByteArray workbookPr;     // e.g. <workbookPr date1904="1"/>
    QByteArray sheets = "<sheet name=\"Feuil1\" sheetId=\"1\" r:id=\"rId1\"/>";
};

inline QByteArray handWorkbook(const HandParts& p) {
    zip::ZipWriter zip;
    zip.add(QStringLiteral("[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    zip.add(QStringLiteral("_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"xl/workbook.xml\"/></Relationships>");
    zip.add(QStringLiteral("xl/workbook.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" +
                                                   kSpreadsheetNs + "\" xmlns:r=\"" + kRelationshipsNs + "\">" +
                                                   p.workbookPr + "<sheets>" + p.sheets + "</sheets></workbook>");
    QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/>";
    if (!p.sharedStrings.isEmpty())
        rels +=
            "<Relationship Id=\"rId8\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"sharedStrings.xml\"/>";
    if (!p.styles.isEmpty())
        rels +=
            "<Relationship Id=\"rId9\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/>";
    zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"), rels + "</Relationships>");
    const bool whole = p.sheetData.contains("worksheet");
    zip.add(QStringLiteral("xl/worksheets/sheet1.xml"),
            whole ? p.sheetData
                  : "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + kSpreadsheetNs +
                        "\"><sheetData>" + p.sheetData + "</sheetData></worksheet>");
    if (!p.sharedStrings.isEmpty())
        zip.add(QStringLiteral("xl/sharedStrings.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"" +
                                                            kSpreadsheetNs + "\">" + p.sharedStrings + "</sst>");
    if (!p.styles.isEmpty())
        zip.add(QStringLiteral("xl/styles.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"" +
                                                     kSpreadsheetNs + "\">" + p.styles + "</styleSheet>");
    return zip.toBytes();
}

// A sheet given as the content of <sheetData>.
inline QByteArray handWorkbook(const QByteArray& sheetData) {
    return handWorkbook(HandParts{.sheetData = sheetData});
}

// Rewrites the uncompressed size that the local and central headers announce for an entry.
inline QByteArray withAnnouncedSize(QByteArray zip, const QByteArray& name, quint32 size) {
    auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i) zip[at + i] = char((size >> (8 * i)) & 0xff);
    };
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0; at = zip.indexOf("PK\x03\x04", at + 4)) {
        if (zip.mid(at + 30, name.size()) == name) put(at + 22);
    }
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
        if (zip.mid(at + 46, name.size()) == name) put(at + 24);
    }
    return zip;
}

}  // namespace tav::testing
