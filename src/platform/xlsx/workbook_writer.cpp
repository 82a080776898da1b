/*
 * Builds a one-sheet XLSX workbook through libxlsxwriter, which writes to a file inside a private
 * temporary folder, and then reads that file back as bytes. State holds the library's workbook,
 * worksheet and formats, the folder, the longest value of each column and a reused UTF-8 buffer.
 * Each write method records its value's length for its column, so encode can size the auto-width
 * columns before closing. encode hands the workbook to workbook_close and clears book, so every
 * method that checks book refuses to run afterwards: a writer allows exactly one encode.
 */
#include "platform/xlsx/workbook_writer.h"

#include "platform/error/error.h"
#include "platform/files/system_library.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace tav::xlsx {

namespace {

// libxlsxwriter, loaded the first time a workbook is written.
files::SystemLibrary& xlsxLibrary() {
    // A function-local static: the library is loaded on the first call and then shared by every
    // writer.
    static files::SystemLibrary library(TAV_XLSXWRITER_SONAME);
    return library;
}

// Every libxlsxwriter call below goes through this macro, so no function is used before the
// library is loaded.
#define XLSX_FUNCTION(name) TAV_SYSTEM_FUNCTION(xlsxLibrary(), name)

// libxlsxwriter turns a width w (w >= 1) into trunc((round(w × 7) + 5) / 7 × 256) / 256 and a width
// below 1 into trunc(round(w × 12) / 7 × 256) / 256; these give it the w that comes out as the width
// asked for.
constexpr double kNarrowWidth = 0.75;  // 0 characters: 9 / 7
// For L ≥ 1 characters, w = L + 4/7 makes round(7w) = 7L + 4, so the library's formula becomes
// trunc((7L + 9) / 7 × 256) / 256, which is autoWidth(L). For example, L = 5 gives w ≈ 5.571,
// which comes out as 1609/256 ≈ 6.285.
constexpr double kExtraSevenths = 4.0 / 7.0;

// Keeps the low 24 bits, so a high byte is dropped: 0xFF112233 becomes 0x112233.
lxw_color_t rgbOf(quint32 colour) {
    return static_cast<lxw_color_t>(colour & 0xFFFFFF);
}

// The library's own message for an error code, used by check to complete its French sentence.
QString errorText(int error) {
    return QString::fromUtf8(XLSX_FUNCTION(lxw_strerror)(static_cast<lxw_error>(error)));
}

}  // namespace

// Everything one writer owns. book is null once encode has closed the workbook, and each method
// tests that state.
struct WorkbookWriter::State {
    // A fresh folder under the system temporary path, with XXXXXX replaced by a unique part.
    // QTemporaryDir removes it, together with the written file, when State is destroyed.
    QTemporaryDir folder{QDir(QDir::tempPath()).filePath(QStringLiteral("tavelune-xlsx-XXXXXX"))};
    QString path;
    QByteArray tmpdir;  // libxlsxwriter keeps the pointer until the workbook is closed
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::vector<lxw_format*> styles;
    std::vector<int> longest;  // characters of the longest value of each column
    // The largest count given to setAutoWidth: columns 0 to this value minus 1 are sized in
    // encode.
    int autoWidthColumns = 0;
    // Reused for every text cell, together with utf8, so that writing many cells does not allocate
    // each time.
    QStringEncoder toUtf8{QStringEncoder::Utf8};
    QByteArray utf8;  // every text cell is encoded here, without an allocation of its own

    // Frees only a workbook that encode has not closed. If the constructor throws after creating
    // the workbook, m_state is already built, so this still runs.
    ~State() {
        if (book) XLSX_FUNCTION(lxw_workbook_free)(book);
    }
};

// The workbook is created as "classeur.xlsx" inside the temporary folder. libxlsxwriter is given
// that folder for its own temporary files.
WorkbookWriter::WorkbookWriter(const QString& sheetName) : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    if (!s.folder.isValid())
        throw Error(QStringLiteral("Le dossier temporaire du classeur n'a pas pu être créé : ") +
                    s.folder.errorString());
    s.path = s.folder.filePath(QStringLiteral("classeur.xlsx"));
    // libxlsxwriter takes its paths in UTF-8, whatever the system's code page.
    s.tmpdir = QDir::toNativeSeparators(s.folder.path()).toUtf8();
    lxw_workbook_options options{};
    // Points into s.tmpdir rather than a local, because the library keeps this pointer for the
    // workbook's whole life.
    options.tmpdir = s.tmpdir.data();
    const QByteArray file = QDir::toNativeSeparators(s.path).toUtf8();
    s.book = XLSX_FUNCTION(workbook_new_opt)(file.constData(), &options);
    if (!s.book) throw Error(QStringLiteral("Le classeur n'a pas pu être créé."));
    // A sheet name the library refuses makes it return null, which is turned into an Error here.
    s.sheet = XLSX_FUNCTION(workbook_add_worksheet)(s.book, sheetName.toUtf8().constData());
    if (!s.sheet) throw Error(QStringLiteral("La feuille « %1 » n'a pas pu être créée.").arg(sheetName));
}

WorkbookWriter::~WorkbookWriter() = default;

// Turns any error code other than LXW_NO_ERROR into an Error naming the step (what) and the
// library's text.
void WorkbookWriter::check(int error, const char* what) const {
    if (error != LXW_NO_ERROR)
        throw Error(QStringLiteral("Le classeur n'a pas pu être écrit (%1) : %2")
                        .arg(QString::fromUtf8(what), errorText(error)));
}

// Style handles are indices into styles in creation order: the first call gives 0 and the next
// gives 1. kDefaultStyle (-1) stands for no format at all.
WorkbookWriter::Style WorkbookWriter::addStyle(const CellStyle& style) {
    State& s = *m_state;
    if (!s.book) throw Error(QStringLiteral("Le classeur est déjà écrit."));
    lxw_format* format = XLSX_FUNCTION(workbook_add_format)(s.book);
    if (!format) throw Error(QStringLiteral("Le style de cellule n'a pas pu être créé."));
    if (style.bold) XLSX_FUNCTION(format_set_bold)(format);
    if (style.fontColour) XLSX_FUNCTION(format_set_font_color)(format, rgbOf(*style.fontColour));
    if (style.fillColour) {
        // A solid pattern is set first, so that the background colour fills the cell as CellStyle
        // asks.
        XLSX_FUNCTION(format_set_pattern)(format, LXW_PATTERN_SOLID);
        XLSX_FUNCTION(format_set_bg_color)(format, rgbOf(*style.fillColour));
    }
    s.styles.push_back(format);
    return static_cast<Style>(s.styles.size() - 1);
}

// Grows longest with zeros up to the column, so any column never written counts 0 characters. It
// then keeps the larger of the stored and new lengths.
void WorkbookWriter::measure(int column, int length) {
    std::vector<int>& longest = m_state->longest;
    if (column >= static_cast<int>(longest.size())) longest.resize(static_cast<std::size_t>(column) + 1, 0);
    int& current = longest[static_cast<std::size_t>(column)];
    current = std::max(current, length);
}

void WorkbookWriter::writeText(int row, int column, const QString& text, Style style) {
    State& s = *m_state;
    if (!s.book) throw Error(QStringLiteral("Le classeur est déjà écrit."));
    if (text.isEmpty()) return;
    // The cut counts UTF-16 units, and the measured length is that of the kept text.
    const QStringView kept = QStringView(text).left(kMaxTextLength);
    measure(column, lengthOf(kept));
    // requiredSpace gives the most UTF-8 bytes the text can need, and the extra byte is for the
    // terminating zero. The buffer only ever grows.
    const qsizetype room = s.toUtf8.requiredSpace(kept.size()) + 1;
    if (s.utf8.size() < room) s.utf8.resize(room);
    *s.toUtf8.appendToBuffer(s.utf8.data(), kept) = '\0';
    // at() throws on a handle that addStyle never returned, instead of reading outside styles.
    lxw_format* format = style == kDefaultStyle ? nullptr : s.styles.at(static_cast<std::size_t>(style));
    check(XLSX_FUNCTION(worksheet_write_string)(s.sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                                s.utf8.constData(), format),
          "texte");
}

// The cell is stored as a double. Its width counts the decimal digits plus a minus sign, as
// lengthOf(qint64) computes.
void WorkbookWriter::writeInteger(int row, int column, qint64 value, Style style) {
    State& s = *m_state;
    if (!s.book) throw Error(QStringLiteral("Le classeur est déjà écrit."));
    measure(column, lengthOf(value));
    lxw_format* format = style == kDefaultStyle ? nullptr : s.styles.at(static_cast<std::size_t>(style));
    check(XLSX_FUNCTION(worksheet_write_number)(s.sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                                static_cast<double>(value), format),
          "nombre");
}

void WorkbookWriter::writeReal(int row, int column, double value, Style style) {
    State& s = *m_state;
    if (!s.book) throw Error(QStringLiteral("Le classeur est déjà écrit."));
    // "nan" or "inf" in a cell would make the file unreadable.
    if (!std::isfinite(value)) return;
    // Only finite values reach this point, so a skipped value leaves its column's width unchanged.
    measure(column, lengthOf(value));
    lxw_format* format = style == kDefaultStyle ? nullptr : s.styles.at(static_cast<std::size_t>(style));
    check(XLSX_FUNCTION(worksheet_write_number)(s.sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                                value, format),
          "nombre");
}

void WorkbookWriter::setAutoWidth(int count) {
    // Keeps the largest count asked for, so calls may come in any order before encode.
    m_state->autoWidthColumns = std::max(m_state->autoWidthColumns, count);
}

double WorkbookWriter::autoWidth(int characters) {
    // For example, 3 characters give trunc(30 / 7 × 256) / 256 = 1097/256 ≈ 4.285.
    return std::trunc((characters * 7.0 + 9.0) / 7.0 * 256.0) / 256.0;
}

int WorkbookWriter::lengthOf(QStringView text) {
    // Characters, not UTF-16 units: a character outside the BMP counts once.
    int length = static_cast<int>(text.size());
    for (const QChar c : text) {
        // Each surrogate pair has exactly one low half, so "a😀" is 3 units but counts 2.
        if (c.isLowSurrogate()) --length;
    }
    return length;
}

int WorkbookWriter::lengthOf(qint64 value) {
    // The count starts at 1 digit, or 2 for a minus sign. It then adds one digit for each division
    // by 10 while the rest is 10 or more: -120 gives 2, then 3, then 4.
    int length = value < 0 ? 2 : 1;
    // The magnitude is taken as 0 minus the unsigned value, which also holds for the smallest
    // qint64, whose negation does not fit in a qint64.
    for (quint64 rest = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value); rest >= 10;
         rest /= 10)
        ++length;
    return length;
}

int WorkbookWriter::lengthOf(double value) {
    // The length of the 'g' form with 15 significant digits: 0.1 gives "0.1" (3) and 1234.5 gives
    // 6.
    return static_cast<int>(QString::number(value, 'g', 15).size());
}

// Sets the column widths, closes the workbook so the library writes the file, then reads the file
// back. The temporary folder stays until the writer is destroyed.
QByteArray WorkbookWriter::encode() {
    State& s = *m_state;
    if (!s.book) throw Error(QStringLiteral("Le classeur est déjà écrit."));
    for (int column = 0; column < s.autoWidthColumns; ++column) {
        const int characters =
            column < static_cast<int>(s.longest.size()) ? s.longest[static_cast<std::size_t>(column)] : 0;
        const double width = characters == 0 ? kNarrowWidth : characters + kExtraSevenths;
        check(XLSX_FUNCTION(worksheet_set_column)(s.sheet, static_cast<lxw_col_t>(column),
                                                  static_cast<lxw_col_t>(column), width, nullptr),
              "largeur de colonne");
    }
    lxw_workbook* book = s.book;
    s.book = nullptr;  // workbook_close frees it, whatever it returns
    // The workbook is detached before this call, so a failure still leaves the writer closed and
    // the destructor does not free it a second time.
    check(XLSX_FUNCTION(workbook_close)(book), "enregistrement");

    QFile file(s.path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Le classeur écrit n'a pas pu être relu : ") + file.errorString());
    // Read in one piece: readAll would grow its buffer step by step over a large journal.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    // An empty file is taken as a failure, just like a short read.
    if (bytes.isEmpty() || file.read(bytes.data(), bytes.size()) != bytes.size())
        throw Error(QStringLiteral("Le classeur écrit n'a pas pu être relu entièrement."));
    return bytes;
}

}  // namespace tav::xlsx
