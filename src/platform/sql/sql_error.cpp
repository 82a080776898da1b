/*
 * Builds the messages of the database layer's exceptions. SqlError pairs a French explanation,
 * chosen from SQLite's result code, with SQLite's own message and numeric code, and marks as
 * lasting those errors that come from the file itself. ValidationError and ReadError put the
 * failing row or column into their message.
 */
#include "platform/sql/sql_error.h"

#include <sqlite3.h>

namespace tav::sql {

namespace {

// Maps an extended code to a reason for the user; only SQLITE_READONLY_DBMOVED is matched in full,
// and every other code is matched by its primary code.
QString explain(int extendedCode) {
    // Another copy of the program restored a backup over the file this connection has open.
    if (extendedCode == SQLITE_READONLY_DBMOVED)
        return QStringLiteral(
            "le fichier de la base de données a été remplacé par une restauration : fermez puis rouvrez Le "
            "Tavelune");
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ (266) & 0xff gives
    // SQLITE_IOERR (10).
    switch (extendedCode & 0xff) {
        case SQLITE_NOTADB:
            return QStringLiteral("le fichier n'est pas une base de données valide");
        case SQLITE_CORRUPT:
            return QStringLiteral("le fichier de la base de données est endommagé");
        case SQLITE_CANTOPEN:
            return QStringLiteral("le fichier de la base de données ne peut pas être ouvert");
        case SQLITE_READONLY:
            return QStringLiteral("le fichier de la base de données est en lecture seule");
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return QStringLiteral("accès refusé au fichier de la base de données");
        case SQLITE_FULL:
            return QStringLiteral("le disque est plein");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("la base de données est occupée par un autre programme");
        case SQLITE_CONSTRAINT:
            return QStringLiteral("une contrainte de la base de données a refusé l'écriture");
        case SQLITE_IOERR:
            return QStringLiteral("erreur de lecture ou d'écriture sur le disque");
        default:
            return QStringLiteral("la requête a échoué");
    }
}

}  // namespace

// The first arg fills %1 and %2 with the two strings; the second fills the lowest remaining
// marker, %3, with the extended code.
SqlError::SqlError(const QString& sqliteMessage, int extendedCode, const QString& statement)
    : Error(QStringLiteral("Erreur de la base de données : %1 (SQLite : %2, code %3)")
                .arg(explain(extendedCode), sqliteMessage)
                .arg(extendedCode)),
      m_sqliteMessage(sqliteMessage),
      m_extendedCode(extendedCode),
      m_statement(statement) {
    // The file itself is wrong or out of reach: the same statement would fail the same way.
    switch (extendedCode & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            markLasting();
            break;
        // Busy, full, read-only, constraint and I/O errors stay unmarked.
        default:
            break;
    }
}

// The failures are joined with " ; " after the row's text form and are also kept as a list for
// callers.
ValidationError::ValidationError(const QString& rowText, const QStringList& failures)
    : Error(QStringLiteral("Écriture refusée, données incomplètes : %1 — %2")
                .arg(rowText, failures.join(QStringLiteral(" ; ")))),
      m_failures(failures) {}

// The column comes first in the message, then the table, then the reason.
ReadError::ReadError(const QString& table, const QString& column, const QString& reason)
    : Error(QStringLiteral("Lecture impossible de la colonne « %1 » de la table « %2 » : %3")
                .arg(column, table, reason)) {}

}  // namespace tav::sql
