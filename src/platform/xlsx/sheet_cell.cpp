/*
 * Builds and compares cells read from a sheet. Each factory gives the constructor only the fields
 * its kind uses, and the kind decides which field toString reads. operator== compares the kind and
 * every stored field, so two cells match only when all of them agree.
 */
#include "platform/xlsx/sheet_cell.h"

#include <QLocale>

#include <utility>

namespace tav::xlsx {

SheetCell::SheetCell(Kind kind, QString text, qint64 integer, double real, QDate date, QTime time)
    : m_kind(kind), m_text(std::move(text)), m_integer(integer), m_real(real), m_date(date), m_time(time) {}

SheetCell SheetCell::fromText(QString text) {
    return SheetCell(Kind::text, std::move(text));
}
SheetCell SheetCell::fromInteger(qint64 value) {
    return SheetCell(Kind::integer, {}, value);
}
SheetCell SheetCell::fromReal(double value) {
    return SheetCell(Kind::real, {}, 0, value);
}
SheetCell SheetCell::fromBoolean(bool value) {
    // A boolean lives in m_integer as 1 or 0, which is where toString and operator== read it.
    return SheetCell(Kind::boolean, {}, value ? 1 : 0);
}
SheetCell SheetCell::fromDate(QDate date) {
    return SheetCell(Kind::date, {}, 0, 0, date);
}
SheetCell SheetCell::fromDateTime(QDate date, QTime time) {
    return SheetCell(Kind::dateTime, {}, 0, 0, date, time);
}
SheetCell SheetCell::fromTime(QTime time) {
    return SheetCell(Kind::time, {}, 0, 0, {}, time);
}
SheetCell SheetCell::fromFormula(QString formula) {
    return SheetCell(Kind::formula, std::move(formula));
}
SheetCell SheetCell::fromError(QString code) {
    return SheetCell(Kind::error, std::move(code));
}

QDateTime SheetCell::dateTime() const {
    // Read as UTC, so no local offset or daylight change shifts the stored date and time.
    return QDateTime(m_date, m_time, Qt::UTC);
}

QString SheetCell::toString() const {
    switch (m_kind) {
        case Kind::text:
        case Kind::formula:
        case Kind::error:
            return m_text;
        case Kind::integer:
            return QString::number(m_integer);
        case Kind::real:
            // The shortest form prints the fewest digits that read back as the same double, so 0.1
            // prints as 0.1 rather than 0.10000000000000001.
            return QString::number(m_real, 'g', QLocale::FloatingPointShortest);
        case Kind::boolean:
            return m_integer ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case Kind::date:
            return m_date.toString(Qt::ISODate);
        case Kind::dateTime:
            return dateTime().toString(Qt::ISODateWithMs);
        case Kind::time:
            return m_time.toString(Qt::ISODateWithMs);
    }
    return m_text;
}

// Reals compare with ==, so a cell holding NaN differs even from a copy of itself.
bool operator==(const SheetCell& a, const SheetCell& b) {
    return a.m_kind == b.m_kind && a.m_text == b.m_text && a.m_integer == b.m_integer && (a.m_real == b.m_real) &&
           a.m_date == b.m_date && a.m_time == b.m_time;
}

}  // namespace tav::xlsx
