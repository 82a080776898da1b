#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct zip;
struct zip_source;

namespace tav::zip {

// One entry of an archive as its central directory describes it.
struct ZipEntry {
    QString name;  // UTF-8 names as written; older archives' CP437 names are converted
    qint64 size = 0;
    qint64 compressedSize = 0;
    QDateTime modified;  // local time
};

// Reads a ZIP archive, held in memory or read from its file as needed. Every failure is a
// tav::Error with a French message. Entry contents are read with a size limit chosen by the
// caller, so that an archive that announces (or inflates to) far more than expected is refused
// instead of filling memory or the disk.
class ZipReader {
public:
    // Archives larger than this are refused before being opened.
    static constexpr qint64 kDefaultMaxArchiveBytes = qint64(2) * 1024 * 1024 * 1024;

    // Reads the file as entries are read: the archive is never held in memory whole.
    static ZipReader fromFile(const QString& path, qint64 maxArchiveBytes = kDefaultMaxArchiveBytes);
    static ZipReader fromBytes(QByteArray bytes);

    ZipReader(ZipReader&& other) noexcept;
    ZipReader& operator=(ZipReader&& other) noexcept;
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    ~ZipReader();

    // In archive order.
    const std::vector<ZipEntry>& entries() const { return m_entries; }

    // Index of the first entry whose name equals `name` exactly.
    std::optional<qsizetype> find(const QString& name) const;
    bool contains(const QString& name) const { return find(name).has_value(); }

    // The uncompressed bytes of an entry, checked against its CRC. Refused when the entry
    // is larger than `maxBytes`.
    QByteArray read(qsizetype index, qint64 maxBytes) const;
    // Same, by name (the first entry of that name); a missing entry is an error.
    QByteArray read(const QString& name, qint64 maxBytes) const;

    // Hands the uncompressed bytes of an entry to `sink` piece by piece, so that no more than one
    // piece is held at a time. Refused before anything is read when the entry announces more than
    // `maxBytes`, and as soon as it yields more than it announced; the CRC is checked at the end,
    // so the caller must treat what it received as unusable when this throws.
    using Sink = std::function<void(const char* data, qint64 size)>;
    void stream(qsizetype index, qint64 maxBytes, const Sink& sink) const;

private:
    ZipReader(QByteArray bytes, ::zip* archive);
    static ZipReader open(QByteArray bytes, zip_source* source);

    QByteArray m_bytes;  // from bytes, libzip reads straight from this buffer: it must outlive m_archive
    ::zip* m_archive = nullptr;
    std::vector<ZipEntry> m_entries;
};

}  // namespace tav::zip
