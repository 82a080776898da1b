#pragma once

#include "platform/xlsx/sheet_cell.h"

#include <QStringView>

#include <optional>

namespace tav::xlsx {

// What a number format makes of a number: the number itself, or a date, a date with time or a time.
enum class DateStyle { none, date, dateTime, time };

// The style of one of the built-in number formats (ids 0 to 163 that a workbook may use undeclared).
DateStyle builtInDateStyle(int numFmtId);

// The style of a format code such as "dd/mm/yyyy", "h:mm" or "#,##0": quoted text, escaped
// characters and bracketed colours or locales are passed over; only the first section counts.
DateStyle dateStyleOfCode(QStringView formatCode);

// A stored serial number read as the style says (1900 or 1904 date system); nothing when the number
// lies outside the dates a spreadsheet can show (before its epoch, after 31/12/9999, not finite).
std::optional<SheetCell> serialToCell(double serial, DateStyle style, bool date1904);

}  // namespace tav::xlsx
