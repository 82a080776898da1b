#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace tav::xlsx {

// The value of one cell of a worksheet, as the workbook stores it. Numbers shown with a date or time
// format come back as dates, dates with time or times; a formula comes back as its last computed value,
// and as its formula text only when the workbook holds no such value.
class SheetCell {
public:
    enum class Kind { text, integer, real, boolean, date, dateTime, time, formula, error };

    SheetCell() = default;  // an empty text
    static SheetCell fromText(QString text);
    static SheetCell fromInteger(qint64 value);
    static SheetCell fromReal(double value);
    static SheetCell fromBoolean(bool value);
    static SheetCell fromDate(QDate date);
    static SheetCell fromDateTime(QDate date, QTime time);
    static SheetCell fromTime(QTime time);
    static SheetCell fromFormula(QString formula);
    // An error value of the spreadsheet program ("#N/A", "#DIV/0!"...).
    static SheetCell fromError(QString code);

    Kind kind() const { return m_kind; }
    // Text, formula or error code; empty for the other kinds.
    const QString& text() const { return m_text; }
    qint64 integer() const { return m_integer; }
    double real() const { return m_real; }
    bool boolean() const { return m_integer != 0; }
    QDate date() const { return m_date; }
    QTime time() const { return m_time; }
    // Date and time as written in the cell; the workbook keeps no time zone, so this is read as UTC.
    QDateTime dateTime() const;

    // The reader's own text for the value: numbers in C notation, dates in ISO 8601
    // (a date with time as 2015-09-03T08:00:00.000Z), truth values as TRUE / FALSE.
    QString toString() const;

    friend bool operator==(const SheetCell& a, const SheetCell& b);

private:
    explicit SheetCell(Kind kind, QString text = {}, qint64 integer = 0, double real = 0, QDate date = {},
                       QTime time = {});

    Kind m_kind = Kind::text;
    QString m_text;
    qint64 m_integer = 0;
    double m_real = 0;
    QDate m_date;
    QTime m_time;
};

}  // namespace tav::xlsx
