/*
 * Parses the exporter's workbook into plain maps: sheet names, cells by A1 reference, resolved
 * formats and column widths. The constructor reads the parts in a fixed order, because
 * shared-string cells are turned into text by index while the sheet is read, so the strings must
 * already be loaded. The styles come before the sheet to build `formats`, which format() then
 * indexes with each cell's style number. The accessors turn a 1-based row and column into a
 * reference and look it up, so a missing cell reads as a default SheetCell.
 */
#pragma once

// Reads a written workbook back the way a spreadsheet program does: the archive through the project's
// zip layer, then the workbook, shared strings, styles and first sheet XML.

#include "platform/zip/zip_reader.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

namespace tav::test {

struct SheetCell {
    // Other covers a number cell with no value, or any cell type other than shared, inline or
    // formula strings and numbers.
    enum class Kind { Text, Number, Other };
    Kind kind = Kind::Other;
    QString value;  // the text, or the number as written
    int style = 0;  // index into the cell formats

    bool isText() const { return kind == Kind::Text; }
    bool isNumber() const { return kind == Kind::Number; }
    // An integer cell: a number written without a fraction.
    bool isInteger() const { return isNumber() && !value.contains('.') && !value.contains('E'); }
};

// One cellXfs entry with its font and fill looked up, at the same index as the style numbers of
// the cells.
struct CellFormat {
    bool bold = false;
    QString fontColour;  // "FFFFFFFF"; empty when none
    QString fill;        // the solid fill's colour; empty when none
};

// `width` is the parsed number, `widthText` the attribute as written, and `custom` is true only
// when customWidth is exactly "1".
struct ColumnWidth {
    double width = 0;
    QString widthText;  // as written
    bool custom = false;
};

class Workbook {
public:
    explicit Workbook(const QByteArray& bytes) {
        const auto zip = zip::ZipReader::fromBytes(bytes);
        // The same limit of 256 MiB is passed to every part read.
        constexpr qint64 kMax = 256 * 1024 * 1024;
        readSheets(zip.read(QStringLiteral("xl/workbook.xml"), kMax));
        // A workbook holding only inline strings may have no shared-strings part; then any
        // shared-string cell reads as "" because QStringList::value returns an empty string out of
        // range.
        if (zip.contains(QStringLiteral("xl/sharedStrings.xml")))
            readStrings(zip.read(QStringLiteral("xl/sharedStrings.xml"), kMax));
        readStyles(zip.read(QStringLiteral("xl/styles.xml"), kMax));
        readSheet(zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), kMax));
    }

    QStringList sheetNames;
    // A QMap orders keys as strings ("A10" before "A2"), so nothing here depends on iteration
    // order; columnsInRow scans every key.
    QMap<QString, SheetCell> cells;  // by reference, "A1"
    QMap<int, ColumnWidth> widths;   // by column, from 1
    std::vector<CellFormat> formats;
    // Taken from the <row> elements' numbers, so a row written without cells still counts.
    int lastRow = 0;  // 1-based, 0 for an empty sheet

    // Row and column from 1, as a spreadsheet shows them.
    static QString ref(int row, int column) {
        QString letters;
        // A base 26 with no zero digit: column 28 gives (27 % 26) = 'B', then c = 27 / 26 = 1
        // gives 'A', so "AB"; column 26 gives "Z" alone.
        for (int c = column; c > 0; c = (c - 1) / 26) letters.prepend(QChar('A' + (c - 1) % 26));
        return letters + QString::number(row);
    }
    bool has(int row, int column) const { return cells.contains(ref(row, column)); }
    // A missing cell comes back as a default SheetCell: kind Other, empty value, style 0.
    SheetCell at(int row, int column) const { return cells.value(ref(row, column)); }
    QString text(int row, int column) const { return at(row, column).value; }
    CellFormat format(int row, int column) const {
        const int style = at(row, column).style;
        // A style number outside the parsed formats yields an empty CellFormat instead of reading
        // past the vector.
        return style >= 0 && style < int(formats.size()) ? formats[std::size_t(style)] : CellFormat{};
    }
    // The values of a row, columns 1 to `count`; an absent cell is "".
    QStringList row(int r, int count) const {
        QStringList values;
        for (int c = 1; c <= count; ++c) values << text(r, c);
        return values;
    }
    // The highest column number among the cells of row r, or 0 when the row has none; gaps before
    // it do not lower the count.
    int columnsInRow(int r) const {
        int last = 0;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            if (rowOf(it.key()) == r) last = std::max(last, columnOf(it.key()));
        }
        return last;
    }

private:
    // Skips the leading letters and parses the rest: "AB12" gives 12.
    static int rowOf(const QString& ref) {
        int i = 0;
        while (i < ref.size() && ref[i].isLetter()) ++i;
        return ref.mid(i).toInt();
    }
    static int columnOf(const QString& ref) {
        int column = 0;
        // "AB" gives 1 × 26 + 2 = 28; only uppercase ASCII letters map correctly.
        for (int i = 0; i < ref.size() && ref[i].isLetter(); ++i) column = column * 26 + (ref[i].unicode() - 'A' + 1);
        return column;
    }

    void readSheets(const QByteArray& xml) {
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            r.readNext();
            // Sheet names keep the order of the <sheet> elements.
            if (r.isStartElement() && r.name() == QLatin1String("sheet"))
                sheetNames << r.attributes().value("name").toString();
        }
    }

    // Every <t> inside each <si>, joined.
    void readStrings(const QByteArray& xml) {
        // A string's index in m_strings is the position of its <si>, which is the number a
        // shared-string cell stores.
        QXmlStreamReader r(xml);
        QString current;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("si")) current.clear();
            if (r.isStartElement() && r.name() == QLatin1String("t")) current += r.readElementText();
            if (r.isEndElement() && r.name() == QLatin1String("si")) m_strings << current;
        }
    }

    void readStyles(const QByteArray& xml) {
        QXmlStreamReader r(xml);
        std::vector<CellFormat> fonts;
        std::vector<QString> fills;
        // Tracks the enclosing list, so a <b> or <color> counts only inside <fonts> and an <xf>
        // only inside <cellXfs>. The <cellStyleXfs> list is also tracked, so its <xf> entries are
        // kept out of `formats`. Fonts and fills are appended in document order, so their
        // positions match the fontId and fillId numbers.
        QString section;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                const auto name = r.name();
                if (name == QLatin1String("fonts") || name == QLatin1String("fills") ||
                    name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs"))
                    section = name.toString();
                else if (section == "fonts" && name == QLatin1String("font"))
                    fonts.push_back({});
                else if (section == "fonts" && name == QLatin1String("b"))
                    fonts.back().bold = true;
                else if (section == "fonts" && name == QLatin1String("color"))
                    fonts.back().fontColour = r.attributes().value("rgb").toString();
                else if (section == "fills" && name == QLatin1String("fill"))
                    fills.push_back({});
                else if (section == "fills" && name == QLatin1String("fgColor"))
                    fills.back() = r.attributes().value("rgb").toString();
                else if (section == "cellXfs" && name == QLatin1String("xf")) {
                    const int font = r.attributes().value("fontId").toInt();
                    const int fill = r.attributes().value("fillId").toInt();
                    // An out-of-range font or fill id falls back to no font style or no fill.
                    CellFormat f = font < int(fonts.size()) ? fonts[std::size_t(font)] : CellFormat{};
                    f.fill = fill < int(fills.size()) ? fills[std::size_t(fill)] : QString();
                    formats.push_back(f);
                }
            } else if (r.isEndElement()) {
                const auto name = r.name();
                if (name == QLatin1String("fonts") || name == QLatin1String("fills") ||
                    name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs"))
                    section.clear();
            }
        }
    }

    void readSheet(const QByteArray& xml) {
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement()) continue;
            if (r.name() == QLatin1String("col")) {
                const auto a = r.attributes();
                ColumnWidth w{a.value("width").toDouble(), a.value("width").toString(),
                              a.value("customWidth") == QLatin1String("1")};
                // Each column from min to max gets the same width, so one <col> can cover a range.
                for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c) widths[c] = w;
            } else if (r.name() == QLatin1String("row")) {
                lastRow = std::max(lastRow, r.attributes().value("r").toInt());
            } else if (r.name() == QLatin1String("c")) {
                const auto a = r.attributes();
                const QString reference = a.value("r").toString();
                const QString type = a.value("t").toString();
                SheetCell cell;
                cell.style = a.value("s").toInt();
                QString v;
                // Collects every <v> and <t> text until the cell's end element; inline strings
                // keep their text in <is><t>. The first check sees the <c> start element, so the
                // loop always runs.
                while (!(r.isEndElement() && r.name() == QLatin1String("c")) && !r.atEnd()) {
                    r.readNext();
                    if (r.isStartElement() && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t")))
                        v += r.readElementText();
                }
                // For a shared string the collected text is the index into m_strings.
                if (type == "s") {
                    cell.kind = SheetCell::Kind::Text;
                    cell.value = m_strings.value(v.toInt());
                } else if (type == "inlineStr" || type == "str") {
                    cell.kind = SheetCell::Kind::Text;
                    cell.value = v;
                } else if (type.isEmpty() || type == "n") {
                    // A cell with only a style and no value is Other, so isNumber() stays false
                    // for it.
                    cell.kind = v.isEmpty() ? SheetCell::Kind::Other : SheetCell::Kind::Number;
                    cell.value = v;
                } else {
                    // Any other type keeps its raw text with kind Other.
                    cell.value = v;
                }
                cells.insert(reference, cell);
            }
        }
    }

    QStringList m_strings;
};

}  // namespace tav::test
