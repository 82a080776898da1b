#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <utility>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace tav::test {

// A ZIP written straight through libzip, so that tests can build archives our writer refuses.
QByteArray craftArchive(const std::vector<std::pair<QString, QByteArray>>& entries);

void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// Every file under a folder, by relative path, with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder);

// The bytes of a real school database whose settings carry `tag` as the school's name, at a schema
// version (an older one holds only the tables of that version). The same tag gives the same bytes
// within one run.
QByteArray schoolDatabase(const char* tag, int version = 13);

// Writes a ZIP holding "manifest.json" (stored) then "letavelune.db": `zeroBytes` zero bytes, deflated, whose
// headers announce `announcedBytes`. A few hundred kilobytes on disk for a gigabyte of zeros, built without
// ever holding the zeros in memory.
void writeZeroBomb(const QString& path, qint64 zeroBytes, qint64 announcedBytes, const QByteArray& manifest);

// The school's name in the settings of the database at that path: what tells two databases of
// schoolDatabase() apart once a backup has copied one (a copy is the same data, not the same bytes).
QString schoolNameIn(const QString& databasePath);

// The bytes of an SQLite file made by running `sql` on a new file.
QByteArray sqliteFile(const QString& sql);

// Sets a file's modification time.
void touch(const QString& path, const QDateTime& when);

}  // namespace tav::test
