#include "platform/xlsx/sheet_cell.h"

#include <QLocale>

#include <utility>

namespace tav::xlsx {

SheetCell SheetCell::fromText(QString text) {
    SheetCell c;
    c.m_kind = Kind::text;
    c.m_text = std::move(text);
    return c;
}

SheetCell SheetCell::fromInteger(qint64 value) {
    SheetCell c;
    c.m_kind = Kind::integer;
    c.m_integer = value;
    return c;
}

SheetCell SheetCell::fromReal(double value) {
    SheetCell c;
    c.m_kind = Kind::real;
    c.m_real = value;
    return c;
}

SheetCell SheetCell::fromBoolean(bool value) {
    SheetCell c;
    c.m_kind = Kind::boolean;
    c.m_integer = value ? 1 : 0;
    return c;
}

SheetCell SheetCell::fromDate(QDate date) {
    SheetCell c;
    c.m_kind = Kind::date;
    c.m_date = date;
    return c;
}

SheetCell SheetCell::fromDateTime(QDate date, QTime time) {
    SheetCell c;
    c.m_kind = Kind::dateTime;
    c.m_date = date;
    c.m_time = time;
    return c;
}

SheetCell SheetCell::fromTime(QTime time) {
    SheetCell c;
    c.m_kind = Kind::time;
    c.m_time = time;
    return c;
}

SheetCell SheetCell::fromFormula(QString formula) {
    SheetCell c;
    c.m_kind = Kind::formula;
    c.m_text = std::move(formula);
    return c;
}

SheetCell SheetCell::fromError(QString code) {
    SheetCell c;
    c.m_kind = Kind::error;
    c.m_text = std::move(code);
    return c;
}

QDateTime SheetCell::dateTime() const {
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

bool operator==(const SheetCell& a, const SheetCell& b) {
    return a.m_kind == b.m_kind && a.m_text == b.m_text && a.m_integer == b.m_integer && (a.m_real == b.m_real) &&
           a.m_date == b.m_date && a.m_time == b.m_time;
}

}  // namespace tav::xlsx
