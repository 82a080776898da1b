#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace tav::zip {

// Builds a ZIP archive in memory: every entry deflate-compressed, names in UTF-8, in the order added.
// Failures are tav::Error with a French message.
class ZipWriter {
public:
    // Refuses names that could write outside an extraction folder (empty, absolute, drive
    // letters, ".." segments) and a second entry of the same name.
    void add(const QString& name, const QByteArray& data, const QDateTime& modified = QDateTime::currentDateTime());

    bool contains(const QString& name) const;
    qsizetype count() const { return qsizetype(m_entries.size()); }

    // The encoded archive. An archive without entries is the 22-byte empty ZIP.
    QByteArray toBytes() const;

    // Writes the archive to `path` through a temporary file renamed at the end, so that a
    // failure never leaves a half-written archive (nor harms an existing file of that name).
    void save(const QString& path) const;

    static bool isSafeName(const QString& name);

private:
    struct Entry {
        QString name;
        QByteArray data;
        QDateTime modified;
    };
    std::vector<Entry> m_entries;
};

}  // namespace tav::zip
