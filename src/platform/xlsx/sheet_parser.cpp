/*
 * Turns the XML of one worksheet part into a Sheet of rows holding typed cells. parseSheet builds
 * a Parser that streams the XML with QXmlStreamReader. run finds <sheetData> and readSheetData
 * hands each <row> to readRow, which hands each <c> to readCell. readCell gathers the cell's
 * attributes and its <v>, <f> and <is> children into a RawCell, and typed turns that into a
 * SheetCell using the shared strings, date styles and 1904 flag of the SheetContext. Rows and
 * cells without a reference take the position after the previous one, and out-of-order rows or
 * cells are sorted and merged, so the Sheet comes back ordered by row index and each row by
 * column.
 */
#include "platform/xlsx/sheet_parser.h"

#include "platform/error/error.h"
#include "platform/xlsx/xml_part.h"
#include "platform/zip/zip_errors.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace tav::xlsx::detail {

namespace {

// Every row and cell reference is checked against these bounds; going past either goes to
// badReference or makes columnOfReference return -1.
constexpr int kMaxColumns = 16384;  // XFD
constexpr int kMaxRows = 1048576;

// The "t" attribute of a cell.
enum class CellType { number, shared, inlineText, formulaText, boolean, error, isoDate };

// Any other or missing value of t, "n" included, is read as a number.
CellType cellTypeOf(QStringView t) {
    if (t == u"s") return CellType::shared;
    if (t == u"inlineStr") return CellType::inlineText;
    if (t == u"str") return CellType::formulaText;
    if (t == u"b") return CellType::boolean;
    if (t == u"e") return CellType::error;
    if (t == u"d") return CellType::isoDate;
    return CellType::number;
}

// What one <c> element holds, before its value is typed.
struct RawCell {
    CellType type = CellType::number;
    int style = 0;
    QString value;
    qint64 sharedIndex = -1;  // a shared-string cell's index, when read straight from the XML
    QString formula;
    QString inlineText;
    // The has flags tell an absent child element from an empty one: a <c> with no <v> can still
    // yield its formula in typed.
    bool hasValue = false;
    bool hasFormula = false;
    bool hasInline = false;
};

// True for an optional minus sign followed by 1 to 18 ASCII digits, so the value always fits a
// qint64: "-123" passes, while "", "-", "1.5" and "1e3" do not.
bool isIntegerLiteral(QStringView v) {
    qsizetype i = (!v.isEmpty() && v[0] == u'-') ? 1 : 0;
    if (i == v.size() || v.size() - i > 18) return false;
    for (; i < v.size(); ++i) {
        if (v[i] < u'0' || v[i] > u'9') return false;
    }
    return true;
}

// Types the text of a number cell; blank text gives no cell. Without a date style, plain integer
// text such as "42" becomes an integer cell. Otherwise the text is parsed as a double, and text
// that is not a finite number is kept as text as written. A double that serialToCell turns into a
// cell for this style is returned as that cell; failing that, integer text still gives an integer,
// and anything else, such as "42.5", gives a real.
std::optional<SheetCell> numberCell(const QString& v, DateStyle style, bool date1904) {
    const QStringView trimmed = QStringView(v).trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    bool ok = false;
    if (style == DateStyle::none && isIntegerLiteral(trimmed)) {
        const qint64 n = trimmed.toLongLong(&ok);
        if (ok) return SheetCell::fromInteger(n);
    }
    const double d = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return SheetCell::fromText(v);
    if (auto date = serialToCell(d, style, date1904)) return date;
    if (isIntegerLiteral(trimmed)) {
        const qint64 n = trimmed.toLongLong(&ok);
        if (ok) return SheetCell::fromInteger(n);
    }
    return SheetCell::fromReal(d);
}

// A "d" cell: an ISO 8601 date, date with time or time written as text.
SheetCell isoDateCell(const QString& v) {
    const QString t = v.trimmed();
    // Exactly ten characters is the date-only form, such as 2015-09-03.
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid()) return SheetCell::fromDate(d);
    }
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (dt.isValid()) {
        // A value with an offset or Z is brought to UTC, so 2015-09-03T10:00:00+02:00 gives 08:00;
        // a value without one keeps its written time.
        const QDateTime utc = dt.timeSpec() == Qt::LocalTime ? dt : dt.toUTC();
        return SheetCell::fromDateTime(utc.date(), utc.time());
    }
    const QTime time = QTime::fromString(t, Qt::ISODateWithMs);
    if (time.isValid()) return SheetCell::fromTime(time);
    // Text that matches none of the three forms stays text.
    return SheetCell::fromText(v);
}

// Holds the reading state for one pass over one sheet, so run is called once. m_part and m_context
// are held by reference, so both must outlive the Parser.
class Parser {
public:
    Parser(const QByteArray& bytes, const QString& part, const QString& sheetName, const SheetContext& context)
        : m_xml(bytes), m_part(part), m_context(context) {
        m_sheet.name = sheetName;
    }

    // Everything before <sheetData> is skipped; a sheet without one gives a Sheet with no rows. A
    // reader error met while searching is reported after the loop.
    Sheet run() {
        while (!m_xml.atEnd()) {
            if (nextToken(m_xml, m_part) != QXmlStreamReader::StartElement) continue;
            if (m_xml.name() == u"sheetData") {
                readSheetData();
                break;  // what follows the cells (merges, print setup...) is of no use here
            }
        }
        if (m_xml.hasError()) throwDamaged(m_part, m_xml);
        finish();
        return std::move(m_sheet);
    }

private:
    // Reads up to the end tag of <sheetData>, skipping whole any element other than <row>.
    // Reaching the end of the document first means the part is cut short, which is reported as
    // damage.
    void readSheetData() {
        while (!m_xml.atEnd()) {
            switch (nextToken(m_xml, m_part)) {
                case QXmlStreamReader::StartElement:
                    if (m_xml.name() == u"row") {
                        readRow();
                    } else {
                        skip();
                    }
                    break;
                case QXmlStreamReader::EndElement:
                    return;  // </sheetData>
                default:
                    break;
            }
        }
        throwDamaged(m_part, m_xml);
    }

    void readRow() {
        // A row without r takes the index after the previous row's, counted from 0. r is 1-based,
        // so r="3" gives index 2, and a following row without r gets 3.
        int index = m_lastRow + 1;
        {
            const QXmlStreamAttributes attributes = m_xml.attributes();
            const QStringView r = attributes.value(QLatin1String("r"));
            if (!r.isEmpty()) {
                const qint64 n = parseIndex(r);
                if (n < 1 || n > kMaxRows) badReference(r.toString());
                index = int(n - 1);
            }
        }
        m_lastRow = index;
        SheetRow row;
        row.index = index;
        // The previous row's cell count serves as a guess at this row's width.
        row.cells.reserve(m_lastWidth);
        int nextColumn = 0;
        // Stays true while each cell's column is above the previous one. A cell at or before its
        // predecessor's column makes keep sort the row and drop duplicates.
        bool ordered = true;
        while (!m_xml.atEnd()) {
            switch (nextToken(m_xml, m_part)) {
                case QXmlStreamReader::StartElement:
                    if (m_xml.name() == u"c") {
                        const int column = readCell(nextColumn, row);
                        if (column < nextColumn) ordered = false;
                        nextColumn = column + 1;
                    } else {
                        skip();
                    }
                    break;
                case QXmlStreamReader::EndElement:
                    // A row none of whose cells holds a value is not kept.
                    if (!row.cells.empty()) keep(std::move(row), ordered);
                    return;  // </row>
                default:
                    break;
            }
        }
        throwDamaged(m_part, m_xml);
    }

    // Reads one <c>; appends it to the row when it holds a value. Returns its column.
    int readCell(int defaultColumn, SheetRow& row) {
        RawCell raw;
        // A cell without r sits right after the previous cell of the row, or in column 0 when it
        // comes first.
        int column = defaultColumn;
        {
            // Held only while read: a copy kept past the next token would make the reader copy its own.
            const QXmlStreamAttributes attributes = m_xml.attributes();
            for (const QXmlStreamAttribute& a : attributes) {
                const QStringView name = a.name();
                if (name == u"r") {
                    column = columnOfReference(a.value());
                    if (column < 0) badReference(a.value().toString());
                } else if (name == u"t") {
                    raw.type = cellTypeOf(a.value());
                } else if (name == u"s") {
                    // A style index that does not parse is negative, and one that is too large is
                    // limited to 16384 * 64. typed treats an index that is negative or outside the
                    // style table as having no date style.
                    raw.style = int(std::min<qint64>(parseIndex(a.value()), kMaxColumns * 64));
                }
            }
        }
        // columnOfReference already rejects columns past XFD, so this catches a column reached by
        // counting on from a previous cell without r.
        if (column >= kMaxColumns) badReference(QString::number(column));
        while (!m_xml.atEnd()) {
            switch (nextToken(m_xml, m_part)) {
                case QXmlStreamReader::StartElement: {
                    const QStringView name = m_xml.name();
                    if (name == u"v") {
                        readValue(raw);
                        raw.hasValue = true;
                    } else if (name == u"f") {
                        raw.formula = elementText(m_xml, m_part);
                        raw.hasFormula = true;
                    } else if (name == u"is") {
                        raw.inlineText = richText(m_xml, m_part);
                        raw.hasInline = true;
                    } else {
                        skip();
                    }
                    break;
                }
                case QXmlStreamReader::EndElement:
                    // The count covers the whole sheet and only cells that hold a value.
                    if (auto cell = typed(raw)) {
                        if (++m_cellCount > m_context.limits.maxCells) tooManyCells();
                        row.cells.push_back(PlacedCell{column, std::move(*cell)});
                    }
                    return column;  // </c>
                default:
                    break;
            }
        }
        throwDamaged(m_part, m_xml);
    }

    // The text of a <v>. A shared-string index, the most common value, is read without a copy.
    void readValue(RawCell& raw) {
        const bool shared = raw.type == CellType::shared;
        while (!m_xml.atEnd()) {
            switch (nextToken(m_xml, m_part)) {
                case QXmlStreamReader::Characters:
                    // The first piece of a shared-string value is parsed as an index straight from
                    // the reader's text. If it does not parse, its text is kept so that sharedText
                    // can report it.
                    if (shared && raw.value.isEmpty() && raw.sharedIndex < 0) {
                        raw.sharedIndex = parseIndex(m_xml.text().trimmed());
                        if (raw.sharedIndex < 0) raw.value = m_xml.text().toString();
                    } else {
                        // A value cut into several pieces (by a character reference): joined as text.
                        if (raw.sharedIndex >= 0) raw.value = QString::number(raw.sharedIndex);
                        raw.sharedIndex = -1;
                        raw.value += m_xml.text();
                    }
                    break;
                case QXmlStreamReader::StartElement:
                    skip();
                    break;
                case QXmlStreamReader::EndElement:
                    return;  // </v>
                default:
                    break;
            }
        }
        throwDamaged(m_part, m_xml);
    }

    // Turns a RawCell into a SheetCell, or nothing when the cell holds no value. Shared and inline
    // text are typed first because they do not need a <v>; an inline cell prefers its <is> text
    // and falls back to the escaped text of <v>. For the other types, a cell without <v> yields
    // its formula text if it has one. Strings are moved out of raw, so raw must not be read
    // afterwards.
    std::optional<SheetCell> typed(RawCell& raw) const {
        switch (raw.type) {
            case CellType::shared:
                return sharedText(raw);
            case CellType::inlineText: {
                QString text = raw.hasInline ? std::move(raw.inlineText) : decodeEscapes(std::move(raw.value));
                if (text.isEmpty()) return std::nullopt;
                return SheetCell::fromText(std::move(text));
            }
            default:
                break;
        }
        if (!raw.hasValue) {
            if (raw.hasFormula && !raw.formula.isEmpty()) return SheetCell::fromFormula(std::move(raw.formula));
            return std::nullopt;
        }
        switch (raw.type) {
            case CellType::formulaText:
                if (raw.value.isEmpty()) return std::nullopt;
                return SheetCell::fromText(decodeEscapes(std::move(raw.value)));
            case CellType::boolean: {
                const QStringView v = QStringView(raw.value).trimmed();
                // Values other than 1, 0, true and false are kept as text rather than rejected.
                if (v == u"1" || v == u"true") return SheetCell::fromBoolean(true);
                if (v == u"0" || v == u"false") return SheetCell::fromBoolean(false);
                return SheetCell::fromText(raw.value);
            }
            case CellType::error:
                return SheetCell::fromError(raw.value.trimmed());
            case CellType::isoDate:
                return isoDateCell(raw.value);
            default:
                break;
        }
        // The s attribute indexes the style table built from cellXfs. An index outside it, as in a
        // workbook without styles, means no date style, so the value reads as a plain number.
        const DateStyle style = (raw.style >= 0 && size_t(raw.style) < m_context.cellStyles.size())
                                    ? m_context.cellStyles[size_t(raw.style)]
                                    : DateStyle::none;
        return numberCell(raw.value, style, m_context.date1904);
    }

    // Looks up the shared string a cell points to. A blank <v> gives no cell. An index that does
    // not parse, or lies past the end of the table, throws with the sheet's name. An empty shared
    // string gives no cell, like an empty inline text.
    std::optional<SheetCell> sharedText(const RawCell& raw) const {
        if (!raw.hasValue || (raw.sharedIndex < 0 && raw.value.trimmed().isEmpty())) return std::nullopt;
        const qint64 i = raw.sharedIndex >= 0 ? raw.sharedIndex : parseIndex(QStringView(raw.value).trimmed());
        if (i < 0 || i >= qint64(m_context.sharedStrings.size())) {
            if (i < 0)
                throw Error(QStringLiteral("La feuille %1 renvoie à un texte partagé illisible (%2)")
                                .arg(zip::quotedName(m_sheet.name), raw.value.left(20)));
            throw Error(QStringLiteral("La feuille %1 renvoie à un texte partagé qui n'existe pas (n° %2)")
                            .arg(zip::quotedName(m_sheet.name), QString::number(i)));
        }
        const QString& text = m_context.sharedStrings[size_t(i)];
        if (text.isEmpty()) return std::nullopt;
        return SheetCell::fromText(text);
    }

    // Adds a finished row to the sheet. A row numbered at or below the one before clears
    // m_rowsOrdered, so that finish sorts and merges the rows. The limit is checked after the push
    // against the count of kept rows, so a sheet with exactly maxRows filled rows passes.
    void keep(SheetRow&& row, bool ordered) {
        if (!ordered) sortCells(row);
        m_lastWidth = row.cells.size();
        if (!m_sheet.rows.empty() && m_sheet.rows.back().index >= row.index) m_rowsOrdered = false;
        m_sheet.rows.push_back(std::move(row));
        if (qsizetype(m_sheet.rows.size()) > m_context.limits.maxRows) {
            throw Error(QStringLiteral("La feuille %1 contient trop de lignes remplies (plus de %2)")
                            .arg(zip::quotedName(m_sheet.name))
                            .arg(m_context.limits.maxRows));
        }
    }

    // Cells written out of order: sorted by column, the last written of a column kept.
    static void sortCells(SheetRow& row) {
        // stable_sort keeps the cells of one column in written order, so replacing while walking
        // keeps the last one: columns written as 2, 0, 2 end as 0 and the second 2.
        std::stable_sort(row.cells.begin(), row.cells.end(),
                         [](const PlacedCell& a, const PlacedCell& b) { return a.column < b.column; });
        std::vector<PlacedCell> unique;
        unique.reserve(row.cells.size());
        for (PlacedCell& c : row.cells) {
            if (!unique.empty() && unique.back().column == c.column)
                unique.back() = std::move(c);
            else
                unique.push_back(std::move(c));
        }
        row.cells = std::move(unique);
    }

    // Rows written out of order, or one row number written twice: sorted, and the rows of one number merged.
    void finish() {
        if (m_rowsOrdered) return;
        auto& rows = m_sheet.rows;
        std::stable_sort(rows.begin(), rows.end(),
                         [](const SheetRow& a, const SheetRow& b) { return a.index < b.index; });
        std::vector<SheetRow> merged;
        merged.reserve(rows.size());
        // After the stable sort, rows of one index are adjacent and in written order. The later
        // row's cells are appended and re-sorted, so on a shared column the later cell wins.
        for (SheetRow& r : rows) {
            if (!merged.empty() && merged.back().index == r.index) {
                auto& cells = merged.back().cells;
                cells.insert(cells.end(), std::make_move_iterator(r.cells.begin()),
                             std::make_move_iterator(r.cells.end()));
                sortCells(merged.back());
            } else {
                merged.push_back(std::move(r));
            }
        }
        rows = std::move(merged);
    }

    // Consumes the current element with all its children. skipCurrentElement can meet malformed
    // XML, and that is reported as damage here rather than left to the caller's loop.
    void skip() {
        m_xml.skipCurrentElement();
        if (m_xml.hasError()) throwDamaged(m_part, m_xml);
    }

    // The reference is cut to 30 characters in the message.
    [[noreturn]] void badReference(const QString& reference) const {
        throw Error(QStringLiteral("La feuille %1 contient une référence de cellule invalide (%2)")
                        .arg(zip::quotedName(m_sheet.name), reference.left(30)));
    }

    [[noreturn]] void tooManyCells() const {
        throw Error(QStringLiteral("La feuille %1 contient trop de cellules remplies (plus de %2)")
                        .arg(zip::quotedName(m_sheet.name))
                        .arg(m_context.limits.maxCells));
    }

    QXmlStreamReader m_xml;
    const QString& m_part;
    const SheetContext& m_context;
    Sheet m_sheet;
    // Starts at -1 so that a first row without r gets index 0.
    int m_lastRow = -1;
    size_t m_lastWidth = 0;
    qsizetype m_cellCount = 0;
    bool m_rowsOrdered = true;
};

}  // namespace

// Reads up to four letters of either case as a base-26 column with A as 1. "B7" gives 2, returned
// as 1; "AA" gives 27, returned as 26. A reference that does not start with a letter, such as
// "$B$7", gives -1. Whatever follows the letters must parse as a row number in range, or -1 is
// returned.
int columnOfReference(QStringView reference) {
    qsizetype i = 0;
    int column = 0;
    while (i < reference.size() && i < 4) {
        const QChar c = reference[i];
        int letter = -1;
        if (c >= u'A' && c <= u'Z')
            letter = c.unicode() - u'A';
        else if (c >= u'a' && c <= u'z')
            letter = c.unicode() - u'a';
        if (letter < 0) break;
        column = column * 26 + letter + 1;
        ++i;
    }
    if (i == 0 || column > kMaxColumns) return -1;
    const QStringView digits = reference.mid(i);
    if (!digits.isEmpty()) {
        const qint64 row = parseIndex(digits);
        if (row < 1 || row > kMaxRows) return -1;
    }
    return column - 1;
}

Sheet parseSheet(const QByteArray& xmlBytes, const QString& part, const QString& sheetName,
                 const SheetContext& context) {
    // The Parser lives only for this call, so the references it holds to part and context stay
    // valid throughout.
    return Parser(xmlBytes, part, sheetName, context).run();
}

}  // namespace tav::xlsx::detail
