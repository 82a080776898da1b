/*
 * Reads a PDF into per-page lists of drawing commands and replays a page onto a QPainter for
 * printing. Lexer turns bytes into Objects; File finds each numbered object through the
 * cross-reference table after "startxref", or by scanning for "n g obj" when that table is
 * unusable, and caches what it loads. collectPages walks the page tree from the catalogue, passing
 * inherited Resources and MediaBox down, and an Interpreter turns each page's content into
 * Commands. Malformed or unsupported input throws Unreadable through refuse; PdfPages::read
 * catches it, drops every page and reports the reason.
 */
#include "platform/pdf_print/pdf_pages.h"

#include "platform/pdf/font_metrics.h"
#include "platform/pdf/win_ansi.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace tav::pdfprint {

namespace {

// A file whose content cannot be followed: what it holds is beyond what the program writes.
struct Unreadable {
    QString reason;
};

// Every failure goes through here; it unwinds to PdfPages::read, or to the catches in
// readCrossReferences and scanObjects, which fall back rather than fail.
[[noreturn]] void refuse(const QString& reason) {
    throw Unreadable{reason};
}

// ---- Objects -----------------------------------------------------------------------------------------------

struct Object;
using Array = std::vector<Object>;
using Dict = std::map<QByteArray, Object>;

// Only the object number is kept: the generation is read and dropped, so objects are looked up by
// number alone.
struct Ref {
    int number = 0;
};
struct Name {
    QByteArray text;
};
struct Keyword {
    QByteArray text;
};
struct StreamRef {
    // The length is not read here; streamData resolves it, since it may itself be an indirect
    // object.
    qsizetype start = 0;  // first byte of the data in the file
};

// Arrays and dictionaries sit behind shared_ptr, so copying an Object, as resolve and the cache
// do, shares the container instead of duplicating it. A default Object holds monostate, the PDF
// null.
struct Object {
    std::variant<std::monostate, bool, double, QByteArray, Name, std::shared_ptr<Array>, std::shared_ptr<Dict>, Ref,
                 Keyword>
        value;
    std::optional<StreamRef> stream;  // a dictionary followed by its data

    bool isNull() const { return std::holds_alternative<std::monostate>(value); }
    // Each accessor gives nullptr when the value is of another kind, so callers test and use it in
    // one step.
    const double* number() const { return std::get_if<double>(&value); }
    const Name* name() const { return std::get_if<Name>(&value); }
    const QByteArray* string() const { return std::get_if<QByteArray>(&value); }
    const Array* array() const {
        const auto* a = std::get_if<std::shared_ptr<Array>>(&value);
        return a ? a->get() : nullptr;
    }
    const Dict* dict() const {
        const auto* d = std::get_if<std::shared_ptr<Dict>>(&value);
        return d ? d->get() : nullptr;
    }
    const Ref* ref() const { return std::get_if<Ref>(&value); }
    const Keyword* keyword() const { return std::get_if<Keyword>(&value); }
};

bool isSpace(char c) {
    // The PDF whitespace set, NUL included.
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool isDelimiter(char c) {
    // A delimiter ends a word or a name; '%' starts a comment that runs to the end of the line.
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
}
// -1 marks a non-hex character, so callers test for >= 0.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads objects from a file or a content stream, from a position.
class Lexer {
public:
    // Only a reference to the data is held: the byte array must outlive the Lexer.
    Lexer(const QByteArray& data, qsizetype pos = 0) : m_data(data), m_pos(pos) {}

    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }
    bool atEnd() {
        // Spaces and comments are skipped first, so trailing whitespace is not taken for one more
        // object.
        skipSpace();
        return m_pos >= m_data.size();
    }

    void skipSpace() {
        while (m_pos < m_data.size()) {
            const char c = m_data[m_pos];
            if (isSpace(c)) {
                ++m_pos;
            } else if (c == '%') {
                while (m_pos < m_data.size() && m_data[m_pos] != '\n' && m_data[m_pos] != '\r') ++m_pos;
            } else {
                break;
            }
        }
    }

    // One object; in a file, a dictionary followed by "stream" is a stream, and "n g R" a reference.
    Object read(int depth = 0) {
        // Bounds the recursion through nested arrays and dictionaries.
        if (depth > 64) refuse(QStringLiteral("objets imbriqués trop profondément"));
        skipSpace();
        if (m_pos >= m_data.size()) refuse(QStringLiteral("fin de fichier inattendue"));
        const char c = m_data[m_pos];
        if (c == '<' && peek(1) == '<') return readDict(depth);
        if (c == '<') return Object{readHexString()};
        if (c == '(') return Object{readLiteralString()};
        if (c == '[') {
            ++m_pos;
            auto items = std::make_shared<Array>();
            for (;;) {
                skipSpace();
                if (m_pos >= m_data.size()) refuse(QStringLiteral("tableau non terminé"));
                if (m_data[m_pos] == ']') {
                    ++m_pos;
                    break;
                }
                items->push_back(read(depth + 1));
            }
            return Object{items};
        }
        if (c == '/') return Object{readName()};
        // Any sign, dot or digit starts a number, which may turn out to be the first part of "n g
        // R".
        if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) return readNumberOrRef();
        // A closing or other unexpected delimiter where an object should begin ends the read.
        if (isDelimiter(c)) refuse(QStringLiteral("caractère inattendu « %1 »").arg(QLatin1Char(c)));
        const QByteArray word = readWord();
        if (word == "true") return Object{true};
        if (word == "false") return Object{false};
        if (word == "null") return Object{};
        // In a content stream every operator arrives here as a Keyword; in a file, "obj" and
        // "endobj" do too.
        return Object{Keyword{word}};
    }

    void expectKeyword(const char* word) {
        skipSpace();
        const QByteArray found = readWord();
        if (found != word) refuse(QStringLiteral("« %1 » attendu").arg(QLatin1String(word)));
    }

private:
    char peek(qsizetype ahead) const {
        // Past the end it yields NUL, which no caller takes for '<'.
        return m_pos + ahead < m_data.size() ? m_data[m_pos + ahead] : '\0';
    }

    QByteArray readWord() {
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && !isSpace(m_data[m_pos]) && !isDelimiter(m_data[m_pos])) ++m_pos;
        // An empty word is refused, so callers that loop on words always advance.
        if (start == m_pos) refuse(QStringLiteral("jeton vide"));
        return m_data.mid(start, m_pos - start);
    }

    Name readName() {
        ++m_pos;  // '/'
        QByteArray text;
        while (m_pos < m_data.size() && !isSpace(m_data[m_pos]) && !isDelimiter(m_data[m_pos])) {
            const char c = m_data[m_pos++];
            // A '#' not followed by two hex digits stays literal. Example: "/A#42" reads as "AB".
            if (c == '#' && m_pos + 1 < m_data.size() && hexValue(m_data[m_pos]) >= 0 &&
                hexValue(m_data[m_pos + 1]) >= 0) {
                text.append(char(hexValue(m_data[m_pos]) * 16 + hexValue(m_data[m_pos + 1])));
                m_pos += 2;
            } else {
                text.append(c);
            }
        }
        return Name{text};
    }

    Object readNumberOrRef() {
        const double first = readNumber();
        // "n g R": two whole numbers and R.
        const qsizetype mark = m_pos;
        // Example: "12 0 R" gives Ref 12. In "1 0 0 RG" the third token is a digit, not 'R', so
        // the lexer rewinds and returns 1; then "0 0 RG" is also a number, since the 'R' is
        // followed by 'G'.
        if (first == std::floor(first) && first >= 0) {
            skipSpace();
            if (m_pos < m_data.size() && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
                const double second = readNumber();
                skipSpace();
                if (second == std::floor(second) && m_pos < m_data.size() && m_data[m_pos] == 'R' &&
                    (m_pos + 1 >= m_data.size() || isSpace(m_data[m_pos + 1]) || isDelimiter(m_data[m_pos + 1]))) {
                    ++m_pos;
                    return Object{Ref{int(first)}};
                }
            }
        }
        // Rewinds to just after the first number, so the rest is read again as separate objects.
        m_pos = mark;
        return Object{first};
    }

    double readNumber() {
        const qsizetype start = m_pos;
        if (m_data[m_pos] == '+' || m_data[m_pos] == '-') ++m_pos;
        while (m_pos < m_data.size() && ((m_data[m_pos] >= '0' && m_data[m_pos] <= '9') || m_data[m_pos] == '.'))
            ++m_pos;
        bool ok = false;
        const double value = m_data.mid(start, m_pos - start).toDouble(&ok);
        if (!ok || !std::isfinite(value)) refuse(QStringLiteral("nombre illisible"));
        return value;
    }

    QByteArray readHexString() {
        ++m_pos;  // '<'
        QByteArray out;
        int high = -1;
        while (m_pos < m_data.size() && m_data[m_pos] != '>') {
            const char c = m_data[m_pos++];
            if (isSpace(c)) continue;
            const int v = hexValue(c);
            if (v < 0) refuse(QStringLiteral("chaîne hexadécimale illisible"));
            if (high < 0) {
                high = v;
            } else {
                out.append(char(high * 16 + v));
                high = -1;
            }
        }
        if (m_pos >= m_data.size()) refuse(QStringLiteral("chaîne hexadécimale non terminée"));
        ++m_pos;
        // An odd number of digits pads the last with 0. Example: "<4>" gives one byte 0x40.
        if (high >= 0) out.append(char(high * 16));
        return out;
    }

    QByteArray readLiteralString() {
        ++m_pos;  // '('
        QByteArray out;
        int depth = 1;
        while (m_pos < m_data.size()) {
            char c = m_data[m_pos++];
            // Unescaped parentheses nest and are kept in the text; only the one matching the
            // opening '(' ends the string.
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (--depth == 0) return out;
            } else if (c == '\\') {
                if (m_pos >= m_data.size()) break;
                c = m_data[m_pos++];
                switch (c) {
                    case 'n': out.append('\n'); continue;
                    case 'r': out.append('\r'); continue;
                    case 't': out.append('\t'); continue;
                    case 'b': out.append('\b'); continue;
                    case 'f': out.append('\f'); continue;
                    // A backslash before an end of line joins the two lines and adds nothing.
                    case '\r':
                        if (m_pos < m_data.size() && m_data[m_pos] == '\n') ++m_pos;
                        continue;
                    case '\n': continue;
                    default: break;
                }
                // Up to three octal digits form one byte. Example: "\101" gives 65, 'A'.
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    for (int i = 0; i < 2 && m_pos < m_data.size() && m_data[m_pos] >= '0' && m_data[m_pos] <= '7';
                         ++i)
                        value = value * 8 + (m_data[m_pos++] - '0');
                    out.append(char(value & 0xff));
                    continue;
                }
            }
            // Any other escaped character, as in "\(" or "\\", is taken as itself.
            out.append(c);
        }
        refuse(QStringLiteral("chaîne non terminée"));
    }

    Object readDict(int depth) {
        m_pos += 2;  // '<<'
        auto entries = std::make_shared<Dict>();
        for (;;) {
            skipSpace();
            if (m_pos + 1 < m_data.size() && m_data[m_pos] == '>' && m_data[m_pos + 1] == '>') {
                m_pos += 2;
                break;
            }
            // Keys must be names; a key repeated later replaces the earlier value in the map.
            if (m_pos >= m_data.size() || m_data[m_pos] != '/') refuse(QStringLiteral("dictionnaire illisible"));
            const Name key = readName();
            (*entries)[key.text] = read(depth + 1);
        }
        Object dict{entries};
        // A stream's data follows its dictionary, after "stream" and one end of line.
        const qsizetype mark = m_pos;
        skipSpace();
        if (m_data.mid(m_pos, 6) == "stream") {
            m_pos += 6;
            // After "stream" one CR, one LF or CRLF is skipped; the data starts at the next byte.
            if (m_pos < m_data.size() && m_data[m_pos] == '\r') ++m_pos;
            if (m_pos < m_data.size() && m_data[m_pos] == '\n') ++m_pos;
            dict.stream = StreamRef{m_pos};
        } else {
            // Not a stream: the position goes back so the caller sees the whitespace or comments
            // after "»".
            m_pos = mark;
        }
        return dict;
    }

    const QByteArray& m_data;
    qsizetype m_pos;
};

// A null dictionary gives nullptr, so lookups on a missing object chain without checks.
const Object* find(const Dict* dict, const char* key) {
    if (!dict) return nullptr;
    const auto it = dict->find(QByteArray(key));
    return it == dict->end() ? nullptr : &it->second;
}

// ---- The file ----------------------------------------------------------------------------------------------

class File {
public:
    // Keeps a reference to the bytes, and StreamRef offsets point into them: the bytes must
    // outlive the File and every Object it returns.
    explicit File(const QByteArray& bytes) : m_bytes(bytes) {
        if (!bytes.startsWith("%PDF-")) refuse(QStringLiteral("ce n'est pas un fichier PDF"));
        // Without a usable table the whole file is scanned; scanObjects throws if it finds no
        // catalogue.
        if (!readCrossReferences()) scanObjects();
    }

    // The object itself, references followed.
    Object resolve(const Object& object, int depth = 0) const {
        const Ref* ref = object.ref();
        if (!ref) return object;
        // Chains longer than 32 references, loops included, are refused; a reference to an unknown
        // number resolves to null.
        if (depth > 32) refuse(QStringLiteral("références en boucle"));
        return resolve(load(ref->number), depth + 1);
    }

    // The returned pointer is into holder's dictionary, so holder must live as long as the pointer
    // is used.
    const Dict* dictOf(const Object& object, Object& holder) const {
        holder = resolve(object);
        return holder.dict();
    }

    Object root() const { return m_root; }

    // The decoded data of a stream object.
    QByteArray streamData(const Object& stream) const {
        if (!stream.stream || !stream.dict()) refuse(QStringLiteral("flux attendu"));
        const Dict* dict = stream.dict();
        const Object length = resolve(find(dict, "Length") ? *find(dict, "Length") : Object{});
        qsizetype size = -1;
        if (const double* n = length.number()) size = qsizetype(*n);
        const qsizetype start = stream.stream->start;
        // Example: Length 500 with data starting at byte 9800 of a 10000-byte file runs past the
        // end, so the data is taken up to "endstream".
        if (size < 0 || start + size > m_bytes.size()) {
            // A length that does not fit: the data ends where "endstream" begins.
            const qsizetype end = m_bytes.indexOf("endstream", start);
            if (end < 0) refuse(QStringLiteral("flux non terminé"));
            size = end - start;
        }
        QByteArray data = m_bytes.mid(start, size);
        // Filters apply in their listed order; DCTDecode data stays encoded.
        for (const QByteArray& filter : filters(dict)) {
            if (filter == "FlateDecode")
                data = inflate(data);
            else if (filter != "DCTDecode")  // pictures only: the caller decodes them
                refuse(QStringLiteral("filtre %1 non pris en charge").arg(QString::fromLatin1(filter)));
        }
        return data;
    }

    static std::vector<QByteArray> filters(const Dict* dict) {
        std::vector<QByteArray> names;
        const Object* filter = find(dict, "Filter");
        if (!filter) return names;
        if (const Name* name = filter->name()) names.push_back(name->text);
        if (const Array* array = filter->array())
            for (const Object& item : *array)
                if (const Name* name = item.name()) names.push_back(name->text);
        if (const Object* parms = find(dict, "DecodeParms"); parms && !parms->isNull()) {
            const Object* predictor = find(parms->dict(), "Predictor");
            // A predictor would need undoing after inflation, which streamData does not do, so
            // such streams are refused.
            if (predictor && predictor->number() && *predictor->number() > 1)
                refuse(QStringLiteral("prédicteur de compression non pris en charge"));
        }
        return names;
    }

private:
    static QByteArray inflate(const QByteArray& in) {
        z_stream z{};
        if (inflateInit(&z) != Z_OK) refuse(QStringLiteral("décompression impossible"));
        QByteArray out;
        // The buffer starts at four times the input, at least 4096 bytes, and doubles whenever
        // zlib has filled it.
        out.resize(std::max<qsizetype>(in.size() * 4, 4096));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = uInt(in.size());
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            if (qsizetype(z.total_out) >= out.size()) {
                // Past 1 GiB it stops growing; the stream has then not ended, so the data is
                // refused below.
                if (out.size() > (qsizetype(1) << 30)) break;
                out.resize(out.size() * 2);
            }
            z.next_out = reinterpret_cast<Bytef*>(out.data() + z.total_out);
            z.avail_out = uInt(out.size() - qsizetype(z.total_out));
            status = ::inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR with no room left only means the buffer is full; the loop grows it and
            // goes on.
            if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && z.avail_out == 0)) break;
        }
        const qsizetype produced = qsizetype(z.total_out);
        // zlib's state is released before any refusal, so a failure leaks nothing.
        inflateEnd(&z);
        if (status != Z_STREAM_END) refuse(QStringLiteral("données compressées endommagées"));
        out.resize(produced);
        return out;
    }

    // The cache is mutable so that load, and resolve through it, stay const. Each object is parsed
    // at most once.
    Object load(int number) const {
        const auto cached = m_cache.find(number);
        if (cached != m_cache.end()) return cached->second;
        const auto found = m_offsets.find(number);
        if (found == m_offsets.end()) return Object{};  // a missing object reads as null
        Lexer lexer(m_bytes, found->second);
        lexer.skipSpace();
        const Object n = lexer.read();
        const Object g = lexer.read();
        // The offset must point at "n g obj" for this very number; a wrong table entry ends the
        // read.
        if (!n.number() || !g.number() || int(*n.number()) != number)
            refuse(QStringLiteral("objet %1 introuvable").arg(number));
        lexer.expectKeyword("obj");
        Object object = lexer.read();
        m_cache[number] = object;
        return object;
    }

    // The table at "startxref", as libharu writes it.
    bool readCrossReferences() {
        const qsizetype at = m_bytes.lastIndexOf("startxref");
        if (at < 0) return false;
        bool ok = false;
        // The offset is the first line after "startxref" and must point at "xref".
        const qsizetype offset = m_bytes.mid(at + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
        if (!ok || offset <= 0 || offset >= m_bytes.size() || m_bytes.mid(offset, 4) != "xref") return false;
        try {
            Lexer lexer(m_bytes, offset + 4);
            for (;;) {
                lexer.skipSpace();
                if (m_bytes.mid(lexer.pos(), 7) == "trailer") break;
                const Object first = lexer.read();
                const Object count = lexer.read();
                if (!first.number() || !count.number()) return false;
                qsizetype pos = lexer.pos();
                for (int i = 0; i < int(*count.number()); ++i) {
                    while (pos < m_bytes.size() && isSpace(m_bytes[pos])) ++pos;
                    // Each entry is taken as an 18-byte record: ten-digit offset, space,
                    // five-digit generation, space, type. Example: "0000000015 00000 n" puts the
                    // object at byte 15. Free entries ('f') are skipped.
                    const QByteArray entry = m_bytes.mid(pos, 18);
                    if (entry.size() < 18) return false;
                    if (entry[17] == 'n') m_offsets[int(*first.number()) + i] = entry.left(10).toLongLong();
                    pos += 18;
                }
                lexer.seek(pos);
            }
            Lexer trailer(m_bytes, m_bytes.indexOf("trailer", offset) + 7);
            const Object dict = trailer.read();
            const Object* root = find(dict.dict(), "Root");
            if (!root) return false;
            m_root = *root;
            return true;
        } catch (const Unreadable&) {
            // A partly read table is thrown away so that scanObjects starts with empty offsets.
            m_offsets.clear();
            return false;
        }
    }

    // Without a usable table: every "n g obj" of the file, the catalogue found by its type.
    void scanObjects() {
        qsizetype pos = 0;
        while ((pos = m_bytes.indexOf(" obj", pos)) >= 0) {
            qsizetype start = pos;
            // Back over "n g": digits, a space, digits.
            int fields = 0;
            // Walks back over two digit runs with one space between them. Example: "\n7 0 obj"
            // gives number 7 at the '7'.
            while (start > 0 && fields < 2) {
                qsizetype end = start;
                while (start > 0 && m_bytes[start - 1] >= '0' && m_bytes[start - 1] <= '9') --start;
                if (start == end) break;
                ++fields;
                if (fields < 2 && start > 0 && m_bytes[start - 1] == ' ') --start;
            }
            if (fields == 2 && (start == 0 || isSpace(m_bytes[start - 1]))) {
                const int number = m_bytes.mid(start, m_bytes.indexOf(' ', start) - start).toInt();
                // A later definition of the same number overwrites the earlier one, so the last in
                // the file wins.
                m_offsets[number] = start;
            }
            pos += 4;
        }
        // Objects are tried in number order; the first dictionary typed Catalog becomes the root,
        // and objects that do not parse are skipped.
        for (const auto& [number, offset] : m_offsets) {
            try {
                const Object object = load(number);
                const Object* type = find(object.dict(), "Type");
                if (type && type->name() && type->name()->text == "Catalog") {
                    m_root = Object{Ref{number}};
                    return;
                }
            } catch (const Unreadable&) {
            }
        }
        refuse(QStringLiteral("catalogue du document introuvable"));
    }

    const QByteArray& m_bytes;
    std::map<int, qsizetype> m_offsets;
    mutable std::map<int, Object> m_cache;
    Object m_root;
};

// ---- What a page draws ---------------------------------------------------------------------------------------

// One thing drawn, in the page's own space (points, y up) through its transform.
struct Command {
    // save and restore mirror q and Q; clip narrows the clip to a path, intersecting with the clip
    // already set.
    enum class Kind { save, restore, clip, fill, stroke, image, glyph };
    Kind kind = Kind::save;
    // Maps the command's own coordinates into page space; paint composes it with the
    // page-to-target transform.
    QTransform transform;
    QPainterPath path;
    QColor color;
    QPen pen;
    QImage image;
    QString glyph;
    bool bold = false;
};

struct Page {
    QRectF box;  // the media box, in points
    std::vector<Command> commands;
};

// Copied whole on q and brought back on Q, text state included, so a font or spacing set inside q
// ... Q does not outlast it.
struct GraphicsState {
    QTransform ctm;
    QColor fill = Qt::black;
    QColor stroke = Qt::black;
    double fillAlpha = 1;
    double strokeAlpha = 1;
    double lineWidth = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    double miterLimit = 10;
    QList<qreal> dash;
    double dashPhase = 0;
    // Text state.
    bool bold = false;
    bool fontSet = false;
    double fontSize = 0;
    double charSpacing = 0;
    double wordSpacing = 0;
    double horizontalScale = 1;
    double leading = 0;
    double rise = 0;
    // Only 0, fill, and 3, invisible, are ever accepted by Tr.
    int renderMode = 0;
};

QColor withAlpha(QColor color, double alpha) {
    // Out-of-range alphas from ExtGState are clamped into 0 .. 1.
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

double clampUnit(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Runs a page's content into commands, following the program's own operators (and the few neighbours any
// writer of such pages uses); anything else refuses the page.
class Interpreter {
public:
    // Holds references to the file and to the output list; with no resources every named resource
    // is refused.
    Interpreter(const File& file, const Dict* resources, std::vector<Command>& out)
        : m_file(file), m_resources(resources), m_out(out) {}

    // Operands pile up until an operator word arrives; anything left after the last operator is
    // ignored.
    void run(const QByteArray& content) {
        Lexer lexer(content);
        std::vector<Object> operands;
        while (!lexer.atEnd()) {
            Object object = lexer.read();
            if (const Keyword* keyword = object.keyword()) {
                execute(keyword->text, operands);
                operands.clear();
            } else {
                // Caps the operand pile, since no operator here takes more than six.
                if (operands.size() > 64) refuse(QStringLiteral("opérandes en trop"));
                operands.push_back(std::move(object));
            }
        }
        while (!m_stack.empty()) restore();
    }

private:
    static double num(const std::vector<Object>& ops, std::size_t i) {
        if (i >= ops.size() || !ops[i].number()) refuse(QStringLiteral("opérande numérique attendu"));
        return *ops[i].number();
    }
    static void need(const std::vector<Object>& ops, std::size_t count) {
        if (ops.size() < count) refuse(QStringLiteral("opérandes manquants"));
    }

    void save() {
        // A save command is emitted as well, so the painter saves its clip along with this state.
        m_stack.push_back(m_state);
        Command c;
        c.kind = Command::Kind::save;
        m_out.push_back(std::move(c));
    }
    void restore() {
        // A Q without its q is ignored and emits nothing.
        if (m_stack.empty()) return;
        m_state = m_stack.back();
        m_stack.pop_back();
        Command c;
        c.kind = Command::Kind::restore;
        m_out.push_back(std::move(c));
    }

    void paintPath(bool fill, bool stroke, Qt::FillRule rule, bool close) {
        if (close) m_path.closeSubpath();
        m_path.setFillRule(rule);
        // Fill first, then stroke, so the outline lies over the fill; both use the same path.
        if (fill) {
            Command c;
            c.kind = Command::Kind::fill;
            c.transform = m_state.ctm;
            c.path = m_path;
            c.color = withAlpha(m_state.fill, m_state.fillAlpha);
            m_out.push_back(std::move(c));
        }
        if (stroke) {
            Command c;
            c.kind = Command::Kind::stroke;
            c.transform = m_state.ctm;
            c.path = m_path;
            QPen pen(withAlpha(m_state.stroke, m_state.strokeAlpha), m_state.lineWidth, Qt::SolidLine, m_state.cap,
                     m_state.join);
            pen.setMiterLimit(m_state.miterLimit);
            if (!m_state.dash.isEmpty() && m_state.lineWidth > 0) {
                QList<qreal> pattern;
                // QPen counts dashes in line widths while PDF counts them in user units. Example:
                // dash [6 3] at width 2 becomes [3 1.5].
                for (const qreal d : m_state.dash) pattern.append(d / m_state.lineWidth);
                pen.setDashPattern(pattern);
                pen.setDashOffset(m_state.dashPhase / m_state.lineWidth);
            }
            c.pen = pen;
            m_out.push_back(std::move(c));
        }
        // A clip set by W takes the path just painted, as PDF applies it after the painting
        // operator.
        endPath();
    }

    void endPath() {
        if (m_clipPending) {
            Command c;
            c.kind = Command::Kind::clip;
            c.transform = m_state.ctm;
            // The clip keeps its own fill rule, the one W or W* asked for, not that of the paint.
            c.path = m_path;
            c.path.setFillRule(m_clipRule);
            m_out.push_back(std::move(c));
            m_clipPending = false;
        }
        m_path = QPainterPath();
    }

    const Dict* resource(const char* category, const QByteArray& name, Object& holder) {
        Object categoryHolder;
        const Object* entry = find(m_resources, category);
        // The category may be indirect, hence the holder; the returned dictionary lives in holder,
        // the caller's.
        const Dict* dict = entry ? m_file.dictOf(*entry, categoryHolder) : nullptr;
        const Object* item = dict ? find(dict, name.constData()) : nullptr;
        if (!item)
            refuse(QStringLiteral("ressource %1 introuvable").arg(QString::fromLatin1(name)));
        holder = m_file.resolve(*item);
        return holder.dict();
    }

    void setFont(const QByteArray& name, double size) {
        Object holder;
        const Dict* font = resource("Font", name, holder);
        const Object* base = find(font, "BaseFont");
        const QByteArray baseName = base && base->name() ? base->name()->text : QByteArray();
        // Only the two Helvetica faces are drawn, and the encoding must be absent or
        // WinAnsiEncoding, so bytes map through decodeWinAnsi.
        if (baseName == "Helvetica")
            m_state.bold = false;
        else if (baseName == "Helvetica-Bold")
            m_state.bold = true;
        else
            refuse(QStringLiteral("police %1 non prise en charge").arg(QString::fromLatin1(baseName)));
        const Object* encoding = find(font, "Encoding");
        if (encoding && !(encoding->name() && encoding->name()->text == "WinAnsiEncoding"))
            refuse(QStringLiteral("codage de police non pris en charge"));
        m_state.fontSize = size;
        m_state.fontSet = true;
    }

    void showText(const QByteArray& bytes) {
        if (!m_inText) refuse(QStringLiteral("texte hors d'un bloc de texte"));
        if (!m_state.fontSet) refuse(QStringLiteral("texte sans police"));
        const pdf::Font face = m_state.bold ? pdf::Font::helveticaBold : pdf::Font::helvetica;
        const double size = m_state.fontSize;
        const double scale = m_state.horizontalScale;
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            // Spaces and invisible text draw nothing but still advance below.
            if (byte != ' ' && m_state.renderMode != 3) {
                Command glyph;
                glyph.kind = Command::Kind::glyph;
                // The glyph's own space (thousandths of the size, y down as Qt draws text) into the text space.
                glyph.transform = QTransform(size * scale / 1000.0, 0, 0, -size / 1000.0, 0, m_state.rise) *
                                  m_textMatrix * m_state.ctm;
                glyph.glyph = QString::fromUcs4(std::array<char32_t, 1>{pdf::decodeWinAnsi(byte)}.data(), 1);
                glyph.bold = m_state.bold;
                glyph.color = withAlpha(m_state.fill, m_state.fillAlpha);
                m_out.push_back(std::move(glyph));
            }
            // Example: a byte 556 units wide at size 10 advances 5.56 points, plus Tc, plus Tw
            // only for byte 32, all times Tz.
            const double advance = (pdf::FontMetrics::advance(face, byte) / 1000.0 * size + m_state.charSpacing +
                                    (byte == ' ' ? m_state.wordSpacing : 0)) *
                                   scale;
            m_textMatrix = QTransform::fromTranslate(advance, 0) * m_textMatrix;
        }
    }

    void moveLine(double tx, double ty) {
        // The move is taken in the line matrix's space, and the text matrix jumps back to the
        // start of the new line.
        m_lineMatrix = QTransform::fromTranslate(tx, ty) * m_lineMatrix;
        m_textMatrix = m_lineMatrix;
    }

    void drawXObject(const QByteArray& name) {
        Object holder;
        const Dict* dict = resource("XObject", name, holder);
        const Object* subtype = find(dict, "Subtype");
        if (!subtype || !subtype->name() || subtype->name()->text != "Image")
            refuse(QStringLiteral("objet graphique %1 non pris en charge").arg(QString::fromLatin1(name)));
        Command c;
        c.kind = Command::Kind::image;
        c.image = decodeImage(holder);
        // The picture fills the unit square of its space, its first row at the top.
        c.transform = QTransform(1.0 / c.image.width(), 0, 0, -1.0 / c.image.height(), 0, 1) * m_state.ctm;
        // The image carries the fill alpha as its opacity.
        c.color = withAlpha(Qt::black, m_state.fillAlpha);
        m_out.push_back(std::move(c));
    }

    QImage decodeImage(const Object& image, bool mask = false) {
        const Dict* dict = image.dict();
        const auto integer = [&](const char* key) {
            const Object value = m_file.resolve(find(dict, key) ? *find(dict, key) : Object{});
            if (!value.number()) refuse(QStringLiteral("image sans %1").arg(QLatin1String(key)));
            return int(*value.number());
        };
        const int width = integer("Width");
        const int height = integer("Height");
        // Example: 8192 × 8192 is exactly 64 Mi pixels and passes; 8193 × 8192 is refused.
        if (width <= 0 || height <= 0 || qint64(width) * height > 64 * 1024 * 1024)
            refuse(QStringLiteral("image de taille impossible"));
        const QByteArray data = m_file.streamData(image);
        const std::vector<QByteArray> filters = File::filters(dict);
        QImage result;
        if (!filters.empty() && filters.back() == "DCTDecode") {
            result = QImage::fromData(data, "JPG");
            if (result.isNull()) refuse(QStringLiteral("image JPEG illisible"));
            // A mask becomes grey levels, later used as alpha; a picture becomes RGB.
            result = result.convertToFormat(mask ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        } else {
            if (integer("BitsPerComponent") != 8) refuse(QStringLiteral("profondeur d'image non prise en charge"));
            const Object space = m_file.resolve(find(dict, "ColorSpace") ? *find(dict, "ColorSpace") : Object{});
            const QByteArray spaceName = space.name() ? space.name()->text : QByteArray();
            int components = 0;
            QImage::Format format = QImage::Format_Invalid;
            if (spaceName == "DeviceRGB") {
                components = 3;
                format = QImage::Format_RGB888;
            } else if (spaceName == "DeviceGray") {
                components = 1;
                format = QImage::Format_Grayscale8;
            } else {
                refuse(QStringLiteral("espace de couleurs d'image non pris en charge"));
            }
            const qsizetype rowBytes = qsizetype(width) * components;
            // Example: a 100 × 50 RGB picture needs 15000 bytes.
            if (data.size() < rowBytes * height) refuse(QStringLiteral("image incomplète"));
            result = QImage(width, height, format);
            for (int y = 0; y < height; ++y)
                std::memcpy(result.scanLine(y), data.constData() + rowBytes * y, size_t(rowBytes));
        }
        // A mask returns before the SMask check, so soft masks never nest.
        if (mask) return result;
        if (const Object* smask = find(dict, "SMask")) {
            const Object maskObject = m_file.resolve(*smask);
            if (maskObject.dict()) {
                QImage alpha = decodeImage(maskObject, true);
                // A mask of another size is stretched to the picture's.
                if (alpha.size() != result.size()) alpha = alpha.scaled(result.size());
                result = result.convertToFormat(QImage::Format_ARGB32);
                result.setAlphaChannel(alpha);
            }
        }
        return result;
    }

    void applyGraphicsState(const QByteArray& name) {
        Object holder;
        const Dict* dict = resource("ExtGState", name, holder);
        // Only ca, CA and LW are read; other keys of the state dictionary are ignored.
        if (const Object* ca = find(dict, "ca"); ca && ca->number()) m_state.fillAlpha = clampUnit(*ca->number());
        if (const Object* ca = find(dict, "CA"); ca && ca->number()) m_state.strokeAlpha = clampUnit(*ca->number());
        if (const Object* lw = find(dict, "LW"); lw && lw->number()) m_state.lineWidth = *lw->number();
    }

    // Components outside 0 .. 1 are clamped before they become colours.
    static QColor gray(double g) { return QColor::fromRgbF(float(clampUnit(g)), float(clampUnit(g)), float(clampUnit(g))); }
    static QColor rgb(double r, double g, double b) {
        return QColor::fromRgbF(float(clampUnit(r)), float(clampUnit(g)), float(clampUnit(b)));
    }
    static QColor cmyk(double c, double m, double y, double k) {
        return QColor::fromCmykF(float(clampUnit(c)), float(clampUnit(m)), float(clampUnit(y)), float(clampUnit(k)));
    }

    void execute(const QByteArray& op, const std::vector<Object>& ops) {
        // Path construction.
        if (op == "m") {
            m_path.moveTo(num(ops, 0), num(ops, 1));
        } else if (op == "l") {
            m_path.lineTo(num(ops, 0), num(ops, 1));
        } else if (op == "c") {
            m_path.cubicTo(num(ops, 0), num(ops, 1), num(ops, 2), num(ops, 3), num(ops, 4), num(ops, 5));
        } else if (op == "v") {
            // v: the first control point is the current point.
            m_path.cubicTo(m_path.currentPosition(), QPointF(num(ops, 0), num(ops, 1)),
                           QPointF(num(ops, 2), num(ops, 3)));
        } else if (op == "y") {
            const QPointF end(num(ops, 2), num(ops, 3));
            // y: the second control point is the end point.
            m_path.cubicTo(QPointF(num(ops, 0), num(ops, 1)), end, end);
        } else if (op == "h") {
            m_path.closeSubpath();
        } else if (op == "re") {
            // Normalized, so a negative width or height still gives the same rectangle.
            m_path.addRect(QRectF(num(ops, 0), num(ops, 1), num(ops, 2), num(ops, 3)).normalized());
        }
        // Painting.
        else if (op == "f" || op == "F") {
            paintPath(true, false, Qt::WindingFill, false);
        } else if (op == "f*") {
            paintPath(true, false, Qt::OddEvenFill, false);
        } else if (op == "S") {
            paintPath(false, true, Qt::WindingFill, false);
        } else if (op == "s") {
            paintPath(false, true, Qt::WindingFill, true);
        } else if (op == "B") {
            paintPath(true, true, Qt::WindingFill, false);
        } else if (op == "B*") {
            paintPath(true, true, Qt::OddEvenFill, false);
        } else if (op == "b") {
            paintPath(true, true, Qt::WindingFill, true);
        } else if (op == "b*") {
            paintPath(true, true, Qt::OddEvenFill, true);
        } else if (op == "n") {
            endPath();
        } else if (op == "W" || op == "W*") {
            // W only marks the clip; endPath applies it at the next painting operator or n.
            m_clipPending = true;
            m_clipRule = op == "W" ? Qt::WindingFill : Qt::OddEvenFill;
        }
        // Graphics state.
        else if (op == "q") {
            save();
        } else if (op == "Q") {
            restore();
        } else if (op == "cm") {
            // The new matrix is applied before the existing one, as PDF's cm composes.
            m_state.ctm = QTransform(num(ops, 0), num(ops, 1), num(ops, 2), num(ops, 3), num(ops, 4), num(ops, 5)) *
                          m_state.ctm;
        } else if (op == "w") {
            m_state.lineWidth = num(ops, 0);
        } else if (op == "J") {
            const int cap = int(num(ops, 0));
            // Any value other than 1 or 2 gives the flat cap, the PDF default.
            m_state.cap = cap == 1 ? Qt::RoundCap : cap == 2 ? Qt::SquareCap : Qt::FlatCap;
        } else if (op == "j") {
            const int join = int(num(ops, 0));
            m_state.join = join == 1 ? Qt::RoundJoin : join == 2 ? Qt::BevelJoin : Qt::MiterJoin;
        } else if (op == "M") {
            m_state.miterLimit = num(ops, 0);
        } else if (op == "d") {
            need(ops, 2);
            m_state.dash.clear();
            // A non-array pattern clears the dash; non-numeric items are skipped.
            if (const Array* pattern = ops[0].array())
                for (const Object& item : *pattern)
                    if (item.number()) m_state.dash.append(*item.number());
            m_state.dashPhase = num(ops, 1);
        } else if (op == "gs") {
            need(ops, 1);
            if (!ops[0].name()) refuse(QStringLiteral("état graphique sans nom"));
            applyGraphicsState(ops[0].name()->text);
        } else if (op == "i" || op == "ri") {
            // Flatness and rendering intent change nothing on paper.
        }
        // Colours.
        else if (op == "g") {
            m_state.fill = gray(num(ops, 0));
        } else if (op == "G") {
            m_state.stroke = gray(num(ops, 0));
        } else if (op == "rg") {
            m_state.fill = rgb(num(ops, 0), num(ops, 1), num(ops, 2));
        } else if (op == "RG") {
            m_state.stroke = rgb(num(ops, 0), num(ops, 1), num(ops, 2));
        } else if (op == "k") {
            m_state.fill = cmyk(num(ops, 0), num(ops, 1), num(ops, 2), num(ops, 3));
        } else if (op == "K") {
            m_state.stroke = cmyk(num(ops, 0), num(ops, 1), num(ops, 2), num(ops, 3));
        }
        // Pictures.
        else if (op == "Do") {
            need(ops, 1);
            if (!ops[0].name()) refuse(QStringLiteral("objet graphique sans nom"));
            drawXObject(ops[0].name()->text);
        }
        // Text.
        else if (op == "BT") {
            m_inText = true;
            // BT resets both text matrices to identity.
            m_textMatrix = m_lineMatrix = QTransform();
        } else if (op == "ET") {
            m_inText = false;
        } else if (op == "Tf") {
            need(ops, 2);
            if (!ops[0].name()) refuse(QStringLiteral("police sans nom"));
            setFont(ops[0].name()->text, num(ops, 1));
        } else if (op == "Td") {
            moveLine(num(ops, 0), num(ops, 1));
        } else if (op == "TD") {
            // Example: "0 -14 TD" sets the leading to 14 and moves down 14.
            m_state.leading = -num(ops, 1);
            moveLine(num(ops, 0), num(ops, 1));
        } else if (op == "Tm") {
            // Tm replaces the matrices rather than composing with them.
            m_lineMatrix = m_textMatrix =
                QTransform(num(ops, 0), num(ops, 1), num(ops, 2), num(ops, 3), num(ops, 4), num(ops, 5));
        } else if (op == "T*") {
            moveLine(0, -m_state.leading);
        } else if (op == "Tc") {
            m_state.charSpacing = num(ops, 0);
        } else if (op == "Tw") {
            m_state.wordSpacing = num(ops, 0);
        } else if (op == "Tz") {
            // Tz is a percentage: 100 means no scaling.
            m_state.horizontalScale = num(ops, 0) / 100.0;
        } else if (op == "TL") {
            m_state.leading = num(ops, 0);
        } else if (op == "Ts") {
            m_state.rise = num(ops, 0);
        } else if (op == "Tr") {
            m_state.renderMode = int(num(ops, 0));
            if (m_state.renderMode != 0 && m_state.renderMode != 3)
                refuse(QStringLiteral("mode de rendu du texte non pris en charge"));
        } else if (op == "Tj") {
            need(ops, 1);
            if (!ops[0].string()) refuse(QStringLiteral("texte attendu"));
            showText(*ops[0].string());
        } else if (op == "'" || op == "\"") {
            std::size_t text = 0;
            // " sets word then character spacing from its first two operands; the string is the
            // third.
            if (op == "\"") {
                m_state.wordSpacing = num(ops, 0);
                m_state.charSpacing = num(ops, 1);
                text = 2;
            }
            need(ops, text + 1);
            if (!ops[text].string()) refuse(QStringLiteral("texte attendu"));
            moveLine(0, -m_state.leading);
            showText(*ops[text].string());
        } else if (op == "TJ") {
            need(ops, 1);
            const Array* parts = ops[0].array();
            if (!parts) refuse(QStringLiteral("tableau de texte attendu"));
            for (const Object& part : *parts) {
                if (const QByteArray* text = part.string()) {
                    showText(*text);
                } else if (const double* shift = part.number()) {
                    // A number in TJ is in thousandths of the font size and pulls back. Example:
                    // -250 at size 10 moves 2.5 points forward.
                    const double tx = -*shift / 1000.0 * m_state.fontSize * m_state.horizontalScale;
                    m_textMatrix = QTransform::fromTranslate(tx, 0) * m_textMatrix;
                }
            }
        } else {
            refuse(QStringLiteral("opération « %1 » non prise en charge").arg(QString::fromLatin1(op)));
        }
    }

    const File& m_file;
    const Dict* m_resources;
    std::vector<Command>& m_out;
    GraphicsState m_state;
    std::vector<GraphicsState> m_stack;
    QPainterPath m_path;
    bool m_clipPending = false;
    Qt::FillRule m_clipRule = Qt::WindingFill;
    bool m_inText = false;
    QTransform m_textMatrix;
    QTransform m_lineMatrix;
};

std::optional<QRectF> boxOf(const Object& object) {
    const Array* array = object.array();
    // A box needs four numbers, corners in either order.
    if (!array || array->size() != 4) return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        if (!(*array)[std::size_t(i)].number()) return std::nullopt;
        v[i] = *(*array)[std::size_t(i)].number();
    }
    const QRectF box = QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])).normalized();
    // Sides below 1 point or above 14400 points count as no box.
    if (box.width() < 1 || box.height() < 1 || box.width() > 14400 || box.height() > 14400) return std::nullopt;
    return box;
}

// Every page under a node of the page tree, in order, with what a page inherits.
void collectPages(const File& file, const Object& node, const Object* resources, std::optional<QRectF> box,
                  std::vector<Page>& pages, int depth) {
    // Bounds both the depth of the tree and the number of pages read.
    if (depth > 32 || pages.size() > 10000) refuse(QStringLiteral("arbre des pages invalide"));
    Object holder;
    const Dict* dict = file.dictOf(node, holder);
    if (!dict) refuse(QStringLiteral("page illisible"));
    // A node's own Resources and MediaBox replace what it inherits, for itself and its kids.
    if (const Object* own = find(dict, "Resources")) resources = own;
    // An own MediaBox that boxOf rejects leaves no box, so a page under it is refused.
    if (const Object* own = find(dict, "MediaBox")) box = boxOf(file.resolve(*own));
    const Object* type = find(dict, "Type");
    const QByteArray typeName = type && type->name() ? type->name()->text : QByteArray();
    if (typeName == "Pages") {
        const Object kids = file.resolve(find(dict, "Kids") ? *find(dict, "Kids") : Object{});
        if (!kids.array()) refuse(QStringLiteral("arbre des pages invalide"));
        // Kept by value: the holder goes when this returns.
        const Object inherited = resources ? *resources : Object{};
        for (const Object& kid : *kids.array())
            collectPages(file, kid, inherited.isNull() ? nullptr : &inherited, box, pages, depth + 1);
        return;
    }
    if (typeName != "Page") refuse(QStringLiteral("page illisible"));
    if (!box) refuse(QStringLiteral("page sans dimensions"));
    Page page;
    page.box = *box;
    Object resourceHolder;
    const Dict* resourceDict = resources ? file.dictOf(*resources, resourceHolder) : nullptr;
    QByteArray content;
    if (const Object* contents = find(dict, "Contents")) {
        const Object resolved = file.resolve(*contents);
        if (const Array* parts = resolved.array()) {
            // Parts are joined with a newline so an operator ending one part does not run into the
            // next.
            for (const Object& part : *parts) content += file.streamData(file.resolve(part)) + '\n';
        } else if (!resolved.isNull()) {
            content = file.streamData(resolved);
        }
    }
    // Resources are resolved once per page and its content run at once; any refusal drops the
    // whole document.
    Interpreter(file, resourceDict, page.commands).run(content);
    pages.push_back(std::move(page));
}

// Sized at 1000 pixels to match the glyph transform's 1/1000 scale. No hinting or kerning, so the
// font's shapes follow the positions the interpreter computed.
QFont glyphFont(bool bold) {
    // Helvetica's metric twins, whichever the system has.
    QFont font;
    font.setFamilies({QStringLiteral("Helvetica"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(1000);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

}  // namespace

struct PdfPages::Data {
    std::vector<Page> pages;
};

PdfPages::PdfPages() : m(std::make_unique<Data>()) {}
PdfPages::~PdfPages() = default;
PdfPages::PdfPages(PdfPages&&) noexcept = default;
PdfPages& PdfPages::operator=(PdfPages&&) noexcept = default;

// On any failure the result holds no pages and error, when given, explains why.
PdfPages PdfPages::read(const QByteArray& bytes, QString* error) {
    PdfPages result;
    try {
        const File file(bytes);
        Object catalogHolder;
        const Dict* catalog = file.dictOf(file.root(), catalogHolder);
        const Object* pages = find(catalog, "Pages");
        if (!pages) refuse(QStringLiteral("document sans pages"));
        collectPages(file, *pages, nullptr, std::nullopt, result.m->pages, 0);
        if (result.m->pages.empty()) refuse(QStringLiteral("document sans pages"));
        // Cleared on success, so a caller may reuse the same string.
        if (error) error->clear();
    } catch (const Unreadable& unreadable) {
        result.m->pages.clear();
        if (error) *error = QStringLiteral("Le document PDF n'a pas pu être lu pour l'impression (%1).").arg(unreadable.reason);
    }
    return result;
}

int PdfPages::count() const {
    return int(m->pages.size());
}

QSizeF PdfPages::pageSize(int index) const {
    if (index < 0 || index >= count()) return {};
    return m->pages[std::size_t(index)].box.size();
}

QString PdfPages::paint(int index, QPainter& painter, const QRectF& target) const {
    if (index < 0 || index >= count()) return QStringLiteral("La page %1 n'existe pas.").arg(index + 1);
    const Page& page = m->pages[std::size_t(index)];
    // The page keeps its proportions and is centred. Example: 595 × 842 points into 1190 × 1190
    // gives scale 1.413, so it is about 841 wide and starts about 174 in.
    const double scale = std::min(target.width() / page.box.width(), target.height() / page.box.height());
    const QPointF origin(target.x() + (target.width() - page.box.width() * scale) / 2,
                         target.y() + (target.height() - page.box.height() * scale) / 2);
    // The page's space (points, y up from its bottom left) onto the target, then the painter's own transform.
    const QTransform outer = painter.transform();
    // Flips y: the page's upper edge, its largest y, lands at origin.y, and its lower edge one
    // scaled height below.
    const QTransform base = QTransform(scale, 0, 0, -scale, origin.x() - page.box.left() * scale,
                                       origin.y() + page.box.bottom() * scale) *
                            outer;
    // Both faces are built once per page, not once per glyph.
    QFont regular = glyphFont(false);
    QFont bold = glyphFont(true);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Nothing outside the page.
    painter.setClipRect(QRectF(origin, page.box.size() * scale));
    // Counts the saves replayed so stray restores are ignored and leftovers unwound, leaving the
    // painter as it was found.
    int depth = 0;
    for (const Command& c : page.commands) {
        switch (c.kind) {
            case Command::Kind::save:
                painter.save();
                ++depth;
                break;
            case Command::Kind::restore:
                if (depth > 0) {
                    painter.restore();
                    --depth;
                }
                break;
            case Command::Kind::clip:
                // Every command sets its own full transform, so none depends on the one before.
                painter.setTransform(c.transform * base);
                painter.setClipPath(c.path, Qt::IntersectClip);
                break;
            case Command::Kind::fill:
                painter.setTransform(c.transform * base);
                painter.fillPath(c.path, c.color);
                break;
            case Command::Kind::stroke:
                painter.setTransform(c.transform * base);
                painter.strokePath(c.path, c.pen);
                break;
            case Command::Kind::image:
                painter.setTransform(c.transform * base);
                painter.setOpacity(c.color.alphaF());
                painter.drawImage(QRectF(0, 0, c.image.width(), c.image.height()), c.image);
                // Opacity is reset at once so it does not leak into later commands.
                painter.setOpacity(1);
                break;
            case Command::Kind::glyph:
                painter.setTransform(c.transform * base);
                painter.setFont(c.bold ? bold : regular);
                painter.setPen(c.color);
                // The glyph sits at the origin of its transform, its baseline at y 0.
                painter.drawText(QPointF(0, 0), c.glyph);
                break;
        }
    }
    while (depth-- > 0) painter.restore();
    painter.restore();
    // Restores the caller's transform explicitly, after the painter's own restore.
    painter.setTransform(outer);
    return {};
}

}  // namespace tav::pdfprint
