#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <ostream>

// Readable failure messages for the Qt types the tests compare.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QDate& date, std::ostream* os) {
    *os << date.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const QDateTime& dateTime, std::ostream* os) {
    *os << dateTime.toString(Qt::ISODateWithMs).toStdString();
}
