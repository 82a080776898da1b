#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace tav::zip {

// Builds a ZIP archive: every entry deflate-compressed, names in UTF-8, in the order added.
// Failures are tav::Error with a French message.
class ZipWriter {
public:
    // Deflate level of every entry: the strongest level (9) costs about four times the time of this one
    // for a few percent fewer bytes. Any zip tool reads either.
    static constexpr int kCompressionLevel = 6;

    // Refuses names that could write outside an extraction folder (empty, absolute, drive
    // letters, ".." segments) and a second entry of the same name.
    void add(const QString& name, const QByteArray& data, const QDateTime& modified = QDateTime::currentDateTime());
    // An entry whose bytes are read from a file only while the archive is written: the file is opened
    // then, read through and closed before the next entry, so that neither its bytes nor a handle are held
    // meanwhile. `what` names the file in the French message of a failure to read it.
    void addFile(const QString& name, const QString& path, const QString& what,
                 const QDateTime& modified = QDateTime::currentDateTime());

    // An entry whose bytes are made by `produce` only when the archive is written, once the entries before it
    // are: for a listing that depends on work finished meanwhile. `produce` runs on the thread that saves;
    // what it throws fails the write with its message.
    void addDeferred(const QString& name, std::function<QByteArray()> produce,
                     const QDateTime& modified = QDateTime::currentDateTime());

    bool contains(const QString& name) const;
    qsizetype count() const { return qsizetype(m_entries.size()); }

    // The encoded archive. An archive without entries is the 22-byte empty ZIP.
    QByteArray toBytes() const;

    // Writes the archive to `path` through a temporary file of the same folder, flushed to disk and renamed
    // over `path` at the end: a failure never leaves a half-written archive (nor harms an existing file of
    // that name), and a symbolic link at `path` is replaced rather than written through. Entries are
    // compressed straight into the file: the archive is never held in memory.
    // `beforePlacing`, when given, runs once the archive is complete and on the disk, before it is put in place:
    // what it throws leaves no archive at `path`.
    void save(const QString& path, const std::function<void()>& beforePlacing = {}) const;

    static bool isSafeName(const QString& name);

private:
    struct Entry {
        QString name;
        QByteArray data;
        QString filePath;  // read when written, instead of `data`, when not empty
        QString what;
        QDateTime modified;
        std::function<QByteArray()> produce;  // made when written, instead of `data`, when set
    };
    void check(const QString& name) const;

    std::vector<Entry> m_entries;
};

}  // namespace tav::zip
