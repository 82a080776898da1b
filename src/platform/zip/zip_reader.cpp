/*
 * Opens ZIP archives through libzip, either from a file read through a custom source or from an
 * in-memory buffer, and reads their entries by name or index. Both fromFile and fromBytes build a
 * libzip source and pass it to open. open turns it into a read-only archive, and the private
 * constructor then lists each entry's name, sizes and time once. find and the read methods work
 * from that list, and every read goes through stream. stream inflates in pieces and refuses an
 * entry larger than its limit, whether the excess is announced or found while reading. Moves hand
 * over the archive handle, and the object moved from holds none.
 */
#include "platform/zip/zip_reader.h"

#include "platform/error/error.h"
#include "platform/zip/zip_errors.h"
#include "platform/zip/zip_library.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace tav::zip {

namespace {

QString entryFailure(const QString& name, const QString& detail) {
    return QStringLiteral("Lecture de l'élément %1 impossible : %2").arg(quotedName(name), detail);
}

// Pieces handed to a sink: small enough that reading an entry holds next to nothing.
constexpr qint64 kPieceBytes = 256 * 1024;

// A libzip source over an open QFile (which handles every file name the system allows), so that
// entries are read from the disk as they are inflated rather than from a copy of the whole file.
struct FileSource {
    explicit FileSource(const QString& path) : file(path) { ZIP_FUNCTION(zip_error_init)(&error); }
    ~FileSource() { ZIP_FUNCTION(zip_error_fini)(&error); }
    QFile file;
    zip_error_t error;
};

// The callback libzip calls for every operation on the source. Each command is answered from the
// QFile, and a failure records its code in error and returns -1.
zip_int64_t readFileSource(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<FileSource*>(userdata);
    QFile& file = source->file;
    const auto fail = [source](int code) -> zip_int64_t {
        ZIP_FUNCTION(zip_error_set)(&source->error, code, 0);
        return -1;
    };
    switch (command) {
        case ZIP_SOURCE_OPEN:
            // Opening rewinds the file, so each open of the source starts from the first byte.
            return file.seek(0) ? 0 : fail(ZIP_ER_SEEK);
        case ZIP_SOURCE_READ: {
            // The request is capped at 1 GiB so it fits a qint64. A return of 0 means end of file.
            const qint64 n = file.read(static_cast<char*>(data), qint64(std::min<zip_uint64_t>(length, 1 << 30)));
            return n < 0 ? fail(ZIP_ER_READ) : n;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            ZIP_FUNCTION(zip_stat_init)(st);
            // Only the size is known to the source, so it is the only field marked valid.
            st->size = zip_uint64_t(file.size());
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_SEEK: {
            // libzip decodes the offset and origin held in data into an absolute position, checked
            // against the file size, and records an error when the position is out of range.
            const zip_int64_t to = ZIP_FUNCTION(zip_source_seek_compute_offset)(
                zip_uint64_t(file.pos()), zip_uint64_t(file.size()), data, length, &source->error);
            if (to < 0) return -1;
            return file.seek(to) ? 0 : fail(ZIP_ER_SEEK);
        }
        case ZIP_SOURCE_TELL:
            return file.pos();
        case ZIP_SOURCE_ERROR:
            return ZIP_FUNCTION(zip_error_to_data)(&source->error, data, length);
        case ZIP_SOURCE_FREE:
            delete source;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The list ends with -1. Announcing SEEK and TELL marks the source as seekable.
            return ZIP_FUNCTION(zip_source_make_command_bitmap)(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
        default:
            // Any command not listed above is refused with ZIP_ER_OPNOTSUPP.
            return fail(ZIP_ER_OPNOTSUPP);
    }
}

}  // namespace

// Existence, type and size are checked before opening, so an oversized file is refused without
// reading any of it.
ZipReader ZipReader::fromFile(const QString& path, qint64 maxArchiveBytes) {
    const QFileInfo info(path);
    if (!info.exists()) throw Error(QStringLiteral("Fichier introuvable : %1").arg(path));
    if (!info.isFile()) throw Error(QStringLiteral("Ce chemin n'est pas un fichier : %1").arg(path));
    if (info.size() > maxArchiveBytes)
        throw Error(QStringLiteral("Le fichier est trop volumineux pour être une archive attendue"));
    // Owned here until the source exists: if zip_source_function_create fails, unique_ptr frees it
    // on the way out.
    auto file = std::make_unique<FileSource>(path);
    if (!file->file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Lecture du fichier impossible : %1").arg(file->file.errorString()));
    }
    // libzip takes zero bytes for an empty archive; an empty file is no archive at all.
    if (file->file.size() == 0) throw Error(describeZipError(ZIP_ER_NOZIP));
    zip_error_t error;
    ZIP_FUNCTION(zip_error_init)(&error);
    zip_source_t* source = ZIP_FUNCTION(zip_source_function_create)(&readFileSource, file.get(), &error);
    if (!source) {
        const int code = ZIP_FUNCTION(zip_error_code_zip)(&error);
        ZIP_FUNCTION(zip_error_fini)(&error);
        throw Error(describeZipError(code));
    }
    ZIP_FUNCTION(zip_error_fini)(&error);
    file.release();  // the source owns it from here: freed with the source
    // No bytes are kept, since entries are read from the file through the source.
    return open(QByteArray(), source);
}

ZipReader ZipReader::fromBytes(QByteArray bytes) {
    // libzip takes zero bytes for an empty archive; an empty file is no archive at all.
    if (bytes.isEmpty()) throw Error(describeZipError(ZIP_ER_NOZIP));
    zip_error_t error;
    ZIP_FUNCTION(zip_error_init)(&error);
    zip_source_t* source =
        ZIP_FUNCTION(zip_source_buffer_create)(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        const int code = ZIP_FUNCTION(zip_error_code_zip)(&error);
        ZIP_FUNCTION(zip_error_fini)(&error);
        throw Error(describeZipError(code));
    }
    ZIP_FUNCTION(zip_error_fini)(&error);
    return open(std::move(bytes), source);
}

ZipReader ZipReader::open(QByteArray bytes, zip_source_t* source) {
    zip_error_t error;
    ZIP_FUNCTION(zip_error_init)(&error);
    ::zip* archive = ZIP_FUNCTION(zip_open_from_source)(source, ZIP_RDONLY, &error);
    if (!archive) {
        // A failed open leaves the source to its caller, so it is freed here; for a file source
        // that also deletes the FileSource.
        ZIP_FUNCTION(zip_source_free)(source);
        const int code = ZIP_FUNCTION(zip_error_code_zip)(&error);
        ZIP_FUNCTION(zip_error_fini)(&error);
        throw Error(describeZipError(code));
    }
    ZIP_FUNCTION(zip_error_fini)(&error);
    return ZipReader(std::move(bytes), archive);
}

ZipReader::ZipReader(QByteArray bytes, ::zip* archive) : m_bytes(std::move(bytes)), m_archive(archive) {
    // A negative count is treated as 0 when reserving, and the loop then runs zero times.
    const zip_int64_t count = ZIP_FUNCTION(zip_get_num_entries)(m_archive, 0);
    m_entries.reserve(size_t(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        ZIP_FUNCTION(zip_stat_init)(&st);
        // ZIP_FL_ENC_GUESS lets libzip guess the encoding of each name and give it as UTF-8.
        if (ZIP_FUNCTION(zip_stat_index)(m_archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0) {
            const int code = ZIP_FUNCTION(zip_error_code_zip)(ZIP_FUNCTION(zip_get_error)(m_archive));
            // A constructor that throws gets no destructor call, so the archive is discarded here
            // and the handle cleared.
            ZIP_FUNCTION(zip_discard)(m_archive);
            m_archive = nullptr;
            throw Error(describeZipError(code));
        }
        ZipEntry entry;
        // An entry without a stored name gets an empty name.
        entry.name = (st.valid & ZIP_STAT_NAME) ? QString::fromUtf8(st.name) : QString();
        // Sizes past what a qint64 holds are kept at its largest: they are refused by any limit.
        constexpr zip_uint64_t kLargest = zip_uint64_t(std::numeric_limits<qint64>::max());
        entry.size = (st.valid & ZIP_STAT_SIZE) ? qint64(std::min(st.size, kLargest)) : 0;
        entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        if (st.valid & ZIP_STAT_MTIME) entry.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        m_entries.push_back(std::move(entry));
    }
}

ZipReader::ZipReader(ZipReader&& other) noexcept
    : m_bytes(std::move(other.m_bytes)),
      m_archive(std::exchange(other.m_archive, nullptr)),
      m_entries(std::move(other.m_entries)) {}

// The current archive is discarded before taking over the other's, so no handle is left open.
ZipReader& ZipReader::operator=(ZipReader&& other) noexcept {
    if (this != &other) {
        if (m_archive) ZIP_FUNCTION(zip_discard)(m_archive);
        m_archive = std::exchange(other.m_archive, nullptr);
        m_bytes = std::move(other.m_bytes);
        m_entries = std::move(other.m_entries);
    }
    return *this;
}

ZipReader::~ZipReader() {
    if (m_archive) ZIP_FUNCTION(zip_discard)(m_archive);
}

// A linear, case-sensitive search; when two entries share a name, the first one wins.
std::optional<qsizetype> ZipReader::find(const QString& name) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name == name) return qsizetype(i);
    }
    return std::nullopt;
}

QByteArray ZipReader::read(const QString& name, qint64 maxBytes) const {
    const auto index = find(name);
    if (!index) throw Error(QStringLiteral("L'archive ne contient pas l'élément %1").arg(quotedName(name)));
    return read(*index, maxBytes);
}

QByteArray ZipReader::read(qsizetype index, qint64 maxBytes) const {
    QByteArray data;
    if (index >= 0 && size_t(index) < m_entries.size())
        data.reserve(qsizetype(std::clamp<qint64>(m_entries[size_t(index)].size, 0, maxBytes)));
    stream(index, maxBytes, [&data](const char* piece, qint64 size) { data.append(piece, qsizetype(size)); });
    return data;
}

void ZipReader::stream(qsizetype index, qint64 maxBytes, const Sink& sink) const {
    if (index < 0 || size_t(index) >= m_entries.size()) {
        throw Error(QStringLiteral("Élément d'archive inexistant (n° %1)").arg(index));
    }
    const ZipEntry& entry = m_entries[size_t(index)];
    // The announced size is checked before any inflating, so an entry announcing more than the
    // limit costs nothing.
    if (entry.size > maxBytes) {
        throw Error(QStringLiteral("L'élément %1 de l'archive est trop volumineux (%2 octets annoncés, %3 au plus)")
                        .arg(quotedName(entry.name))
                        .arg(entry.size)
                        .arg(maxBytes));
    }
    zip_file_t* file = ZIP_FUNCTION(zip_fopen_index)(m_archive, zip_uint64_t(index), 0);
    if (!file) {
        throw Error(entryFailure(
            entry.name, describeZipError(ZIP_FUNCTION(zip_error_code_zip)(ZIP_FUNCTION(zip_get_error)(m_archive)))));
    }
    // Closes the entry on every way out, including an exception thrown by the sink.
    struct Closer {
        zip_file_t* file;
        ~Closer() { ZIP_FUNCTION(zip_fclose)(file); }
    } closer{file};

    // One buffer is reused for every piece, so the pointer handed to the sink is valid only during
    // that call.
    QByteArray piece(qsizetype(kPieceBytes), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        // One byte past the announced size is asked for, so that a stream longer than announced shows.
        const qint64 left = entry.size - done;
        // For a 307200-byte entry, the first read asks 262144 bytes, the next 45057, and the last
        // 1. That last read must return 0, or the entry is longer than announced.
        const qint64 wanted = left < kPieceBytes ? left + 1 : kPieceBytes;
        const zip_int64_t n = ZIP_FUNCTION(zip_fread)(file, piece.data(), zip_uint64_t(wanted));
        if (n < 0)
            throw Error(entryFailure(entry.name, describeZipError(ZIP_FUNCTION(zip_error_code_zip)(
                                                     ZIP_FUNCTION(zip_file_get_error)(file)))));
        if (n == 0) break;
        // Checked before the sink is called, so bytes past the announced size, and therefore past
        // maxBytes, never reach it.
        if (done + n > entry.size) {
            throw Error(entryFailure(entry.name, QStringLiteral("L'élément dépasse la taille annoncée")));
        }
        done += n;
        sink(piece.constData(), n);
    }
    // The end of the stream is also where libzip checks the CRC of what was read.
    if (done != entry.size) throw Error(entryFailure(entry.name, describeZipError(ZIP_ER_EOF)));
}

}  // namespace tav::zip
