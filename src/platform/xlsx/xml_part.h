#pragma once

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

// Helpers shared by the readers of a workbook's XML parts.
namespace tav::xlsx::detail {

// Refuses a part whose XML is broken, or that declares a document type (no workbook does; entity
// declarations are how small files grow into huge texts).
[[noreturn]] void throwDamaged(const QString& part, const QXmlStreamReader& xml);

// The next token of the part; throws when the XML is broken or carries a document type declaration.
inline QXmlStreamReader::TokenType nextToken(QXmlStreamReader& xml, const QString& part) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::DTD) throwDamaged(part, xml);
    return token;
}

// The text of the current element, positioned on its start tag; ends on its end tag.
QString elementText(QXmlStreamReader& xml, const QString& part);

// The text of a string item (<si> or <is>): its <t>, or the <t> of its runs joined, leaving out the
// phonetic guides. Positioned on the item's start tag; ends on its end tag.
QString richText(QXmlStreamReader& xml, const QString& part);

// Undoes the "_xHHHH_" escapes with which spreadsheet programs store control characters.
QString decodeEscapes(QString text);

// A decimal whole number made of ASCII digits only, or -1.
qint64 parseIndex(QStringView digits);

}  // namespace tav::xlsx::detail
