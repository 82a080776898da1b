#pragma once

#include "core/import/import_keys.h"
#include "core/import/import_result.h"
#include "platform/xlsx/workbook_reader.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace tav {

// The fields an import column can feed, in the order in which they claim columns.
enum class ImportField {
    firstName,
    lastName,
    gender,
    birthDate,
    birthPlace,
    className,
    parentLastName,
    parentFirstName,
    parentPhone,
    notes,
};
inline constexpr int kImportFieldCount = 10;

// The sheet column of each field (counted from 0), or nothing when no column feeds it.
using ImportColumns = std::array<std::optional<int>, kImportFieldCount>;

// Reads the pupil workbook that a school prepared in a spreadsheet program (one pupil a line, with the
// guardian's name and phone) into rows to review. It writes nothing and never raises: a file that
// cannot be used comes back as a result with one file error.
class StudentImport {
public:
    // Messages about the whole file.
    static const QString kUnreadable;
    static const QString kNoSheet;
    static const QString kTooFewRows;
    static const QString kNoLastNameColumn;
    static const QString kNoPupil;
    static const QString kReadFailedPrefix;  // followed by the error's text

    // The whole file, bounded in size like any workbook the reader takes.
    static ImportResult readFile(const QString& path, const QSet<QString>& classNames);
    // The first sheet of the workbook in those bytes.
    static ImportResult read(const QByteArray& bytes, const QSet<QString>& classNames);

    // Matches the header row's cells, left to right, to the fields.
    static ImportColumns mapHeader(const xlsx::SheetRow* header);
    // One line of the sheet, or nothing when both its names are empty. `birthDateTitle` is the header of the
    // birth-date column as the sheet writes it, for the line's messages.
    static std::optional<ImportRow> parseRow(const xlsx::SheetRow* cells, const ImportColumns& columns, int line,
                                             const KnownClasses& classes, const QString& birthDateTitle = QString());
    // The header cell's text of a column, trimmed; empty when there is none.
    static QString columnTitle(const xlsx::SheetRow* header, std::optional<int> column);
    // Whether the database can store that date: the review refuses what the writing would.
    static bool isStorableDate(const QDateTime& date);

    // The text of a cell as the import reads it (a date as 3/9/2015, a whole number without decimals).
    static QString text(const xlsx::SheetCell* cell);
    static std::optional<Gender> parseGender(const std::optional<QString>& text);
    static std::optional<QDateTime> parseDate(const std::optional<QString>& text);
    static std::optional<QString> parsePhone(const std::optional<QString>& text);
};

}  // namespace tav
