#pragma once

#include "platform/xlsx/number_formats.h"
#include "platform/xlsx/workbook_reader.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tav::xlsx::detail {

// What the cells of a sheet refer to, read once per workbook.
struct SheetContext {
    const std::vector<QString>& sharedStrings;
    const std::vector<DateStyle>& cellStyles;
    bool date1904 = false;
    const ReadLimits& limits;
};

// The rows of a worksheet part. `part` names it in messages, `sheetName` too.
Sheet parseSheet(const QByteArray& xmlBytes, const QString& part, const QString& sheetName,
                 const SheetContext& context);

// A cell reference such as "B7": its column counted from 0, or -1 when it is not one (or lies beyond
// column XFD). The row digits, when present, must lie in 1 to 1,048,576.
int columnOfReference(QStringView reference);

}  // namespace tav::xlsx::detail
