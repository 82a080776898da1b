#pragma once

#include "platform/error/error.h"
#include "platform/xlsx/number_formats.h"
#include "platform/xlsx/sheet_cell.h"
#include "platform/zip/zip_reader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tav::xlsx {

// The bytes are no workbook at all: not a ZIP archive, or an archive without a workbook part.
class NotWorkbookError : public Error {
public:
    using Error::Error;
};

// Bounds on what one workbook may make the reader hold, so that a hostile or broken file is refused
// with a message instead of exhausting memory. Every bound has room for a school's real files.
struct ReadLimits {
    qint64 maxArchiveBytes = qint64(50) * 1024 * 1024;  // the file itself
    qint64 maxPartBytes = qint64(64) * 1024 * 1024;     // any part once inflated (checked while inflating)
    qsizetype maxRows = 100'000;                        // rows that hold at least one value
    qsizetype maxCells = 2'000'000;                     // cells that hold a value
    qsizetype maxSharedStrings = 1'000'000;             // entries of the shared-string table
};

// A cell with its column, counted from 0 (column A).
struct PlacedCell {
    int column = 0;
    SheetCell cell;
};

// A row of a sheet: its index counted from 0 (row 1) and the cells that hold a value, left to right.
struct SheetRow {
    int index = 0;
    std::vector<PlacedCell> cells;

    // The cell in that column, or nothing when the row has no value there.
    const SheetCell* cell(int column) const;
};

// The rows of one sheet that hold at least one value, top to bottom. The sheet is kept sparse: a cell
// placed at XFD1048576 costs one entry, whatever its <dimension> announces.
struct Sheet {
    QString name;
    std::vector<SheetRow> rows;

    // One past the last used row (0 for an empty sheet), and the same for columns.
    int rowCount() const;
    int columnCount() const;
    // The row of that index, or nothing when it holds no value.
    const SheetRow* row(int index) const;
};

// Reads XLSX workbooks (Office Open XML spreadsheets) held in memory: the sheets in workbook order,
// shared and inline strings, numbers, truth values, error values, dates through the cells' number
// formats (1900 and 1904 date systems) and the last computed value of formulas.
// Every failure is a tav::Error with a French message; NotWorkbookError when the bytes are no workbook.
class WorkbookReader {
public:
    static WorkbookReader fromBytes(QByteArray bytes, const ReadLimits& limits = {});
    static WorkbookReader fromFile(const QString& path, const ReadLimits& limits = {});

    // The sheets' names in the workbook's order (hidden sheets included).
    const QStringList& sheetNames() const { return m_sheetNames; }

    // The rows of the sheet at that position in the workbook's order.
    Sheet readSheet(qsizetype index) const;

private:
    WorkbookReader(zip::ZipReader zip, const ReadLimits& limits);

    QString partPath(const QString& name) const;  // the archive's own spelling of a part name, or empty
    QByteArray readPart(const QString& path) const;
    void readWorkbook(const QString& workbookPart);
    void readSharedStrings(const QString& part);
    void readStyles(const QString& part);

    zip::ZipReader m_zip;
    ReadLimits m_limits;
    QStringList m_sheetNames;
    QStringList m_sheetParts;  // archive entry of each sheet, empty when its relationship is missing
    std::vector<QString> m_sharedStrings;
    std::vector<DateStyle> m_cellStyles;  // by cell style index (the "s" of a cell)
    bool m_date1904 = false;
};

}  // namespace tav::xlsx
