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

// Stands in for the SQLite file: the service treats it as opaque bytes.
QByteArray fakeDatabase(const char* tag);

// Sets a file's modification time.
void touch(const QString& path, const QDateTime& when);

}  // namespace tav::test
