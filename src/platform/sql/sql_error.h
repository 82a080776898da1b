#pragma once

#include "platform/error/error.h"

#include <QString>
#include <QStringList>

namespace tav::sql {

// A statement that SQLite refused: carries SQLite's own message and its extended result code.
class SqlError : public Error {
public:
    SqlError(const QString& sqliteMessage, int extendedCode, const QString& statement = {});

    const QString& sqliteMessage() const { return m_sqliteMessage; }
    int extendedCode() const { return m_extendedCode; }
    int primaryCode() const { return m_extendedCode & 0xff; }
    const QString& statement() const { return m_statement; }

private:
    QString m_sqliteMessage;
    int m_extendedCode;
    QString m_statement;
};

// A partial row refused before any SQL ran: names the row by its text form and every failing field.
class ValidationError : public Error {
public:
    ValidationError(const QString& rowText, const QStringList& failures);
    const QStringList& failures() const { return m_failures; }

private:
    QStringList m_failures;
};

// A value that cannot be stored and read back (an invalid date, a year beyond what a date can hold),
// refused before any SQL runs.
class ValueError : public Error {
public:
    using Error::Error;
};

// A stored value that cannot be read into its row field (a NULL in a NOT NULL column, a value of the
// wrong kind, a date out of range). The whole select fails with it.
class ReadError : public Error {
public:
    ReadError(const QString& table, const QString& column, const QString& reason);
};

// A statement issued through a database that has been closed, or a single-row read that matched several rows.
class UsageError : public Error {
public:
    using Error::Error;
};

}  // namespace tav::sql
