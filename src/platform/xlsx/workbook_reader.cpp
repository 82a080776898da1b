/*
 * Opens an .xlsx package and reads what every sheet needs before any sheet is parsed. fromFile and
 * fromBytes check the size and open the zip. The constructor finds the workbook part through the
 * package relationships, falling back to xl/workbook.xml. readWorkbook then lists the sheets, maps
 * each one to its part through the workbook's relationships, and loads the shared-string and style
 * tables. readSheet parses one sheet on demand with those tables, and the lookups of Sheet and
 * SheetRow rely on the sorted rows and cells the parser returns.
 */
#include "platform/xlsx/workbook_reader.h"

#include "platform/xlsx/sheet_parser.h"
#include "platform/xlsx/xml_part.h"
#include "platform/zip/zip_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <utility>

namespace tav::xlsx {

namespace {

using detail::nextToken;

// One entry of a .rels part; entries with TargetMode External are never built.
struct Relationship {
    QString id;
    QString type;
    QString target;  // already resolved to a part name
};

QString notAWorkbook() {
    return QStringLiteral("Ce fichier n'est pas un classeur Excel (.xlsx)");
}

QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship's target, relative to the part that holds it, as a part name without leading "/".
QString resolveTarget(const QString& sourcePart, const QString& target) {
    QString path = target;
    path.replace(u'\\', u'/');
    // A target starting with "/" is taken from the package root and others from the source part's
    // folder: "worksheets/sheet1.xml" from "xl/workbook.xml" gives "xl/worksheets/sheet1.xml".
    if (!path.startsWith(u'/')) path = folderOf(sourcePart) + path;
    QStringList kept;
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u".") continue;
        // A ".." at the root is dropped, so the result never climbs above the package root.
        if (segment == u"..") {
            if (!kept.isEmpty()) kept.removeLast();
            continue;
        }
        kept.append(segment);
    }
    return kept.join(u'/');
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and an empty part name gives
// "_rels/.rels".
QString relationshipsPartOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Only the last segment of the type URI is compared, so any namespace ending in "/officeDocument"
// matches officeDocument.
bool typeIs(const QString& type, QStringView kind) {
    return type.endsWith(QLatin1Char('/') + kind.toString());
}

// The value of an attribute of that local name in any namespace other than none (r:id).
QStringView namespacedValue(const QXmlStreamAttributes& attributes, QStringView localName) {
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == localName && !a.namespaceUri().isEmpty()) return a.value();
    }
    // Falls back to the prefix written in the qualified name when no attribute of that name
    // carries a namespace URI.
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.qualifiedName().endsWith(QStringLiteral(":") + localName.toString())) return a.value();
    }
    return {};
}

bool isTrue(QStringView v) {
    return v == u"1" || v == u"true";
}

}  // namespace

WorkbookReader WorkbookReader::fromFile(const QString& path, const ReadLimits& limits) {
    const QFileInfo info(path);
    if (!info.exists()) throw Error(QStringLiteral("Fichier introuvable : %1").arg(path));
    if (!info.isFile()) throw Error(QStringLiteral("Ce chemin n'est pas un fichier : %1").arg(path));
    // The size is checked before reading, so an oversize file is refused without being loaded.
    if (info.size() > limits.maxArchiveBytes) {
        throw Error(QStringLiteral("Le fichier est trop volumineux pour un classeur (plus de %1 Mo)")
                        .arg(limits.maxArchiveBytes / (1024 * 1024)));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Ouverture du fichier impossible : %1").arg(file.errorString()));
    // Reading one byte past the limit lets fromBytes refuse a file that grew after it was
    // measured.
    QByteArray bytes = file.read(limits.maxArchiveBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Lecture du fichier impossible : %1").arg(file.errorString()));
    return fromBytes(std::move(bytes), limits);
}

WorkbookReader WorkbookReader::fromBytes(QByteArray bytes, const ReadLimits& limits) {
    if (bytes.size() > limits.maxArchiveBytes) {
        throw Error(QStringLiteral("Le fichier est trop volumineux pour un classeur (plus de %1 Mo)")
                        .arg(limits.maxArchiveBytes / (1024 * 1024)));
    }
    // A zip that cannot be opened is reported as not being a workbook, keeping the zip layer's
    // message.
    std::optional<zip::ZipReader> zip;
    try {
        zip.emplace(zip::ZipReader::fromBytes(std::move(bytes)));
    } catch (const Error& e) {
        throw NotWorkbookError(e.message());
    }
    return WorkbookReader(std::move(*zip), limits);
}

WorkbookReader::WorkbookReader(zip::ZipReader zip, const ReadLimits& limits) : m_zip(std::move(zip)), m_limits(limits) {
    // The package's relationships name the workbook part; files written without them keep it in xl/.
    QString workbookPart;
    const QString packageRels = partPath(QStringLiteral("_rels/.rels"));
    if (!packageRels.isEmpty()) {
        const QByteArray bytes = readPart(packageRels);
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            if (nextToken(xml, packageRels) != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                continue;
            const auto a = xml.attributes();
            const QString type = a.value(QLatin1String("Type")).toString();
            // The first internal officeDocument relationship names the workbook; its target is
            // resolved from the package root.
            if (typeIs(type, u"officeDocument") && a.value(QLatin1String("TargetMode")) != u"External") {
                workbookPart = partPath(resolveTarget(QString(), a.value(QLatin1String("Target")).toString()));
                break;
            }
        }
    }
    if (workbookPart.isEmpty()) workbookPart = partPath(QStringLiteral("xl/workbook.xml"));
    // Neither route found a workbook part, so the package is not taken for a workbook.
    if (workbookPart.isEmpty()) throw NotWorkbookError(notAWorkbook());
    readWorkbook(workbookPart);
}

// Returns the name as the archive stores it, or an empty string when it is absent; callers treat
// empty as a missing part.
QString WorkbookReader::partPath(const QString& name) const {
    if (name.isEmpty()) return QString();
    if (m_zip.contains(name)) return name;
    // Part names are not case-sensitive in a package.
    for (const zip::ZipEntry& entry : m_zip.entries()) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) return entry.name;
    }
    return QString();
}

// Each part is read with the per-part size limit of ReadLimits.
QByteArray WorkbookReader::readPart(const QString& path) const {
    return m_zip.read(path, m_limits.maxPartBytes);
}

// Lists the sheets in workbook order with their names and relationship ids, and reads date1904.
// The workbook's relationships then resolve each id to a part and name the shared-string and
// styles parts, with fixed names in the workbook's folder as fallback. m_sheetParts lines up with
// m_sheetNames by index. An empty part marks a sheet whose id matched no relationship; this is
// reported only when readSheet is asked for that sheet.
void WorkbookReader::readWorkbook(const QString& workbookPart) {
    struct SheetEntry {
        QString name;
        QString relationshipId;
    };
    std::vector<SheetEntry> sheets;
    {
        const QByteArray bytes = readPart(workbookPart);
        QXmlStreamReader xml(bytes);
        bool sawWorkbook = false;
        while (!xml.atEnd()) {
            if (nextToken(xml, workbookPart) != QXmlStreamReader::StartElement) continue;
            const QStringView name = xml.name();
            if (name == u"workbook") {
                sawWorkbook = true;
            } else if (name == u"workbookPr") {
                m_date1904 = isTrue(xml.attributes().value(QLatin1String("date1904")));
            } else if (name == u"sheet") {
                const auto a = xml.attributes();
                sheets.push_back({a.value(QLatin1String("name")).toString(), namespacedValue(a, u"id").toString()});
                if (qsizetype(sheets.size()) > 100'000)
                    throw Error(QStringLiteral("Le classeur compte trop de feuilles"));
            }
        }
        // A part without a <workbook> element is not a workbook, even if it is well-formed XML.
        if (!sawWorkbook) throw NotWorkbookError(notAWorkbook());
    }

    QHash<QString, Relationship> byId;
    QString sharedStringsPart;
    QString stylesPart;
    const QString relsPart = partPath(relationshipsPartOf(workbookPart));
    if (!relsPart.isEmpty()) {
        const QByteArray bytes = readPart(relsPart);
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            if (nextToken(xml, relsPart) != QXmlStreamReader::StartElement || xml.name() != u"Relationship") continue;
            const auto a = xml.attributes();
            if (a.value(QLatin1String("TargetMode")) == u"External") continue;
            Relationship r{a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                           resolveTarget(workbookPart, a.value(QLatin1String("Target")).toString())};
            if (typeIs(r.type, u"sharedStrings")) sharedStringsPart = partPath(r.target);
            if (typeIs(r.type, u"styles")) stylesPart = partPath(r.target);
            // A repeated Id replaces the earlier entry, so the last one wins.
            byId.insert(r.id, std::move(r));
        }
    }
    const QString folder = folderOf(workbookPart);
    if (sharedStringsPart.isEmpty()) sharedStringsPart = partPath(folder + QStringLiteral("sharedStrings.xml"));
    if (stylesPart.isEmpty()) stylesPart = partPath(folder + QStringLiteral("styles.xml"));

    for (const SheetEntry& s : sheets) {
        m_sheetNames.append(s.name);
        const auto r = byId.constFind(s.relationshipId);
        m_sheetParts.append(r == byId.cend() ? QString() : partPath(r->target));
    }
    // Both tables are optional. Without shared strings, any shared-string cell throws in the
    // parser; without styles, no cell gets a date style.
    if (!sharedStringsPart.isEmpty()) readSharedStrings(sharedStringsPart);
    if (!stylesPart.isEmpty()) readStyles(stylesPart);
}

// Fills m_sharedStrings in document order, so each <si> sits at the index that cells use to refer
// to it.
void WorkbookReader::readSharedStrings(const QString& part) {
    const QByteArray bytes = readPart(part);
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (nextToken(xml, part) != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"sst") {
            // The announced count only sizes the table in advance, within reason.
            const qint64 announced = detail::parseIndex(xml.attributes().value(QLatin1String("uniqueCount")));
            // The reservation is capped at 65536, so a large uniqueCount does not allocate a large
            // table up front.
            if (announced > 0) m_sharedStrings.reserve(size_t(std::min<qint64>(announced, 65536)));
        } else if (xml.name() == u"si") {
            // Checked before each push, so the table never holds more than maxSharedStrings
            // entries.
            if (qsizetype(m_sharedStrings.size()) >= m_limits.maxSharedStrings) {
                throw Error(QStringLiteral("Le classeur contient trop de textes (plus de %1 textes partagés)")
                                .arg(m_limits.maxSharedStrings));
            }
            m_sharedStrings.push_back(detail::richText(xml, part));
        }
    }
}

// Builds m_cellStyles, one DateStyle per <xf> of <cellXfs> in document order, which is the index a
// cell's s attribute uses. Custom <numFmt> entries are collected during the pass and resolved
// after it, so their place in the part does not matter. An id with a custom entry takes that
// entry's style; any other id takes the built-in style of that id.
void WorkbookReader::readStyles(const QString& part) {
    const QByteArray bytes = readPart(part);
    QXmlStreamReader xml(bytes);
    QHash<int, DateStyle> custom;
    std::vector<int> formatOfStyle;
    // Only <xf> elements inside <cellXfs> are counted; those elsewhere, as in <cellStyleXfs>, are
    // ignored.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = nextToken(xml, part);
        if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") inCellXfs = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const QStringView name = xml.name();
        if (name == u"numFmt") {
            const auto a = xml.attributes();
            const qint64 id = detail::parseIndex(a.value(QLatin1String("numFmtId")));
            if (id >= 0 && id < 100'000) custom.insert(int(id), dateStyleOfCode(a.value(QLatin1String("formatCode"))));
        } else if (name == u"cellXfs") {
            inCellXfs = true;
        } else if (name == u"xf" && inCellXfs) {
            const qint64 id = detail::parseIndex(xml.attributes().value(QLatin1String("numFmtId")));
            // An id that does not parse, or is 100000 or more, falls back to format 0.
            formatOfStyle.push_back(id >= 0 && id < 100'000 ? int(id) : 0);
        }
    }
    m_cellStyles.reserve(formatOfStyle.size());
    for (int id : formatOfStyle) {
        const auto c = custom.constFind(id);
        m_cellStyles.push_back(c != custom.cend() ? *c : builtInDateStyle(id));
    }
}

Sheet WorkbookReader::readSheet(qsizetype index) const {
    // index counts from 0, while the message counts from 1.
    if (index < 0 || index >= m_sheetNames.size())
        throw Error(QStringLiteral("Le classeur n'a pas de feuille n° %1").arg(index + 1));
    const QString& name = m_sheetNames[index];
    const QString& part = m_sheetParts[index];
    if (part.isEmpty()) {
        throw Error(
            QStringLiteral("Le classeur annonce la feuille %1 mais ne la contient pas").arg(zip::quotedName(name)));
    }
    const QByteArray bytes = readPart(part);
    // The context refers to the reader's tables rather than copying them, and it lives only until
    // parseSheet returns.
    const detail::SheetContext context{m_sharedStrings, m_cellStyles, m_date1904, m_limits};
    return detail::parseSheet(bytes, part, name, context);
}

// A binary search that relies on cells being sorted by column without duplicates, as the parser
// leaves them. Returns null for a column that holds no value.
const SheetCell* SheetRow::cell(int column) const {
    const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const PlacedCell& c, int col) { return c.column < col; });
    return (it != cells.end() && it->column == column) ? &it->cell : nullptr;
}

int Sheet::rowCount() const {
    // Counts up to the last filled row, empty rows included: a sheet whose only row has index 9
    // has 10 rows.
    return rows.empty() ? 0 : rows.back().index + 1;
}

int Sheet::columnCount() const {
    int count = 0;
    for (const SheetRow& r : rows) {
        // Cells are sorted, so each row's last cell has its largest column and only that cell is
        // looked at.
        if (!r.cells.empty()) count = std::max(count, r.cells.back().column + 1);
    }
    return count;
}

const SheetRow* Sheet::row(int index) const {
    // Relies on rows being sorted by index with one row per index, as the parser's finish leaves
    // them.
    const auto it =
        std::lower_bound(rows.begin(), rows.end(), index, [](const SheetRow& r, int i) { return r.index < i; });
    return (it != rows.end() && it->index == index) ? &*it : nullptr;
}

}  // namespace tav::xlsx
