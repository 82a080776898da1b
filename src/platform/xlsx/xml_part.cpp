/*
 * Helpers through which the readers of a workbook's XML parts pull tokens, element texts, string
 * items and index numbers from a QXmlStreamReader. Each helper turns a broken stream or a document
 * type declaration into a French Error naming the part. nextToken and elementText check the reader
 * after every step, so the callers never see an invalid token.
 */
#include "platform/xlsx/xml_part.h"

#include "platform/error/error.h"
#include "platform/zip/zip_errors.h"

namespace tav::xlsx::detail {

void throwDamaged(const QString& part, const QXmlStreamReader& xml) {
    // Tested first: on a DTD token the reader itself reports no error, so the checks below would
    // not tell this case apart.
    if (xml.tokenType() == QXmlStreamReader::DTD) {
        throw Error(QStringLiteral("La partie %1 du classeur contient une déclaration de type de document, "
                                   "ce qu'aucun classeur ne fait")
                        .arg(zip::quotedName(part)));
    }
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        throw Error(QStringLiteral("La partie %1 du classeur est incomplète").arg(zip::quotedName(part)));
    }
    throw Error(QStringLiteral("La partie %1 du classeur est endommagée (XML invalide à la ligne %2, colonne %3)")
                    .arg(zip::quotedName(part))
                    .arg(xml.lineNumber())
                    .arg(xml.columnNumber()));
}

// SkipChildElements leaves out the text of nested elements. Errors are only visible through
// hasError, so it is tested here.
QString elementText(QXmlStreamReader& xml, const QString& part) {
    QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
    if (xml.hasError()) throwDamaged(part, xml);
    return text;
}

QString richText(QXmlStreamReader& xml, const QString& part) {
    QString text;
    // Counts the elements open inside the item other than <t> and <rPh>, such as <r> or <rPr>.
    // Those two are consumed whole, so neither changes the count.
    int depth = 0;
    while (!xml.atEnd()) {
        switch (nextToken(xml, part)) {
            case QXmlStreamReader::StartElement:
                if (xml.name() == u"t") {
                    text += elementText(xml, part);
                } else if (xml.name() == u"rPh") {
                    xml.skipCurrentElement();
                    if (xml.hasError()) throwDamaged(part, xml);
                } else {
                    ++depth;
                }
                break;
            case QXmlStreamReader::EndElement:
                // An end tag at depth 0 is the item's own, so
                // <si><r><t>ab</t></r><r><t>c</t></r></si> gives "abc". Escapes are decoded once,
                // on the joined text.
                if (depth == 0) return decodeEscapes(std::move(text));
                --depth;
                break;
            default:
                break;
        }
    }
    // The input ended inside the item, which is reported as incomplete or damaged.
    throwDamaged(part, xml);
}

QString decodeEscapes(QString text) {
    qsizetype at = text.indexOf(u"_x");
    // Returns the text unchanged when it holds no escape, without copying it.
    if (at < 0) return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (at >= 0) {
        bool ok = false;
        const QStringView hex = QStringView(text).mid(at + 2, 4);
        ushort code = 0;
        // Only "_x", four characters, then "_" is tried, read as hexadecimal: "a_x000D_b" becomes
        // "a", a carriage return, then "b".
        if (hex.size() == 4 && at + 6 < text.size() && text[at + 6] == u'_') code = hex.toUShort(&ok, 16);
        if (ok) {
            out += QStringView(text).mid(from, at - from);
            out += QChar(code);
            from = at + 7;
            at = text.indexOf(u"_x", from);
        } else {
            // A pattern that does not decode stays as it is, and the search resumes one character
            // further.
            at = text.indexOf(u"_x", at + 1);
        }
    }
    out += QStringView(text).mid(from);
    return out;
}

qint64 parseIndex(QStringView digits) {
    // At most 12 digits keeps n below 10^12, far from overflowing a qint64. "42" gives 42, while
    // "", "4a" and "+1" give -1.
    if (digits.isEmpty() || digits.size() > 12) return -1;
    qint64 n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

}  // namespace tav::xlsx::detail
