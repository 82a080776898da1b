#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tav::xlsx {

// The look of a cell; everything left out keeps the workbook's default style. Colours are 0xRRGGBB.
struct CellStyle {
    bool bold = false;
    std::optional<quint32> fontColour{};
    std::optional<quint32> fillColour{};  // a solid fill
};

// A new workbook of one worksheet, written cell by cell and encoded once to XLSX bytes (libxlsxwriter).
// Rows and columns count from 0. Failures are tav::Error with a French message.
//
//   WorkbookWriter book;                          // one sheet, "Sheet1"
//   const auto bold = book.addStyle({.bold = true});
//   book.writeText(0, 0, QStringLiteral("Nom"), bold);
//   book.writeInteger(1, 0, 15000);
//   book.setAutoWidth(1);                         // column 0 sized to its longest value
//   const QByteArray bytes = book.encode();
//
// An empty text, or a real that is not a finite number, leaves its cell empty: the cell is not written.
class WorkbookWriter {
public:
    using Style = int;
    static constexpr Style kDefaultStyle = -1;
    // Excel keeps at most this many characters in a cell; longer texts are cut there.
    static constexpr int kMaxTextLength = 32767;

    explicit WorkbookWriter(const QString& sheetName = QStringLiteral("Sheet1"));
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    Style addStyle(const CellStyle& style);

    void writeText(int row, int column, const QString& text, Style style = kDefaultStyle);
    void writeInteger(int row, int column, qint64 value, Style style = kDefaultStyle);
    void writeReal(int row, int column, double value, Style style = kDefaultStyle);

    // Columns 0 to count - 1 get, when the workbook is encoded, the width of their longest value
    // (header included; a number counts the characters of its written form): for L characters,
    // trunc((L × 7 + 9) / 7 × 256) / 256 character units, that is L + 329/256.
    void setAutoWidth(int count);
    // That width, for L characters.
    static double autoWidth(int characters);

    // The characters a cell's value counts for its column's width.
    static int lengthOf(QStringView text);
    static int lengthOf(qint64 value);
    static int lengthOf(double value);

    // Writes the workbook and gives its bytes; the writer cannot be used afterwards.
    QByteArray encode();

private:
    struct State;
    void check(int error, const char* what) const;
    void measure(int column, int length);

    std::unique_ptr<State> m_state;
};

}  // namespace tav::xlsx
