/*
 * Encodes the entries gathered by add, addFile and addDeferred into a ZIP archive through libzip,
 * either into memory (toBytes) or into a staged file beside the target (save). Each entry becomes
 * a libzip source: a buffer over its kept bytes, or a callback source (FileEntry, DeferredEntry)
 * that opens a file or runs a producer only when libzip asks for it during zip_close. fill adds
 * those sources with deflate compression and a modification time. A shared Failure string lets the
 * callbacks keep a French reason that replaces libzip's generic code when zip_close fails. Names
 * are validated and deduplicated by check before any entry is stored.
 */
#include "platform/zip/zip_writer.h"

#include "platform/error/error.h"
#include "platform/files/staged_file.h"
#include "platform/zip/zip_errors.h"
#include "platform/zip/zip_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tav::zip {

namespace {

// Wraps a libzip error code in the French message used for every encoding failure;
// describeZipError gives the code's text.
QString encodeFailure(int zipErrorCode) {
    return QStringLiteral("Compression de l'archive impossible : %1").arg(describeZipError(zipErrorCode));
}

// Prefixes a write failure with the target path in the platform's separators; save uses it for
// each files::WriteError it catches.
QString saveFailure(const QString& path, const QString& reason) {
    return QStringLiteral("Écriture de l'archive impossible (%1) : %2").arg(QDir::toNativeSeparators(path), reason);
}

// The first failure to read an entry's file, in French, kept for the message of the whole write: libzip
// itself only says that a source failed.
using Failure = std::shared_ptr<QString>;

// What every entry source answers alike: its error, its end, the commands it supports.
template <class Entry>
zip_int64_t otherCommand(Entry* entry, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    // Shared by readFileEntry and readDeferredEntry for the commands that don't touch the data;
    // the Entry type needs a zip_error_t member named error.
    switch (command) {
        case ZIP_SOURCE_ERROR:
            // libzip asks for the error after a command returned -1; this copies entry->error, set
            // by fail or make, into libzip's buffer.
            return ZIP_FUNCTION(zip_error_to_data)(&entry->error, data, length);
        case ZIP_SOURCE_FREE:
            // FREE is how libzip releases a callback source, so the heap entry is deleted here
            // once its source exists.
            delete entry;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The -1 ends the list; any command not listed reaches the default branch below.
            return ZIP_FUNCTION(zip_source_make_command_bitmap)(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                                ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                                ZIP_SOURCE_SUPPORTS, -1);
        default:
            ZIP_FUNCTION(zip_error_set)(&entry->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// A libzip source over a file that is opened when libzip starts reading the entry and closed when it is
// done with it: however many entries, at most one such file is open at a time.
struct FileEntry {
    // Members are initialised in declaration order, file before path, so QFile gets the name
    // before path is moved from.
    FileEntry(QString path, QString what, Failure failure)
        : file(path), path(std::move(path)), what(std::move(what)), failure(std::move(failure)) {
        ZIP_FUNCTION(zip_error_init)(&error);
    }
    ~FileEntry() { ZIP_FUNCTION(zip_error_fini)(&error); }
    QFile file;
    QString path;
    QString what;
    Failure failure;
    zip_error_t error;
};

// Callback of a FileEntry source: OPEN opens the file and CLOSE closes it, so the handle is held
// only while libzip reads this entry.
zip_int64_t readFileEntry(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* entry = static_cast<FileEntry*>(userdata);
    // The failure string is shared by the whole write, so only the first read failure's reason is
    // kept; later ones only set this entry's libzip error.
    const auto fail = [entry](int code) -> zip_int64_t {
        if (entry->failure->isEmpty()) {
            *entry->failure =
                QStringLiteral("Lecture impossible (%1) : %2").arg(entry->what, entry->file.errorString());
        }
        ZIP_FUNCTION(zip_error_set)(&entry->error, code, 0);
        return -1;
    };
    switch (command) {
        case ZIP_SOURCE_OPEN:
            return entry->file.open(QIODevice::ReadOnly) ? 0 : fail(ZIP_ER_OPEN);
        case ZIP_SOURCE_READ: {
            const qint64 n =
                entry->file.read(static_cast<char*>(data), qint64(std::min<zip_uint64_t>(length, 1 << 30)));
            // A count of 0 at end of file ends the entry; a negative count becomes ZIP_ER_READ
            // with the file's own error text.
            return n < 0 ? fail(ZIP_ER_READ) : n;
        }
        case ZIP_SOURCE_CLOSE:
            entry->file.close();
            return 0;
        case ZIP_SOURCE_STAT: {
            // The size lets libzip choose the ZIP64 form before it writes the entry's header.
            auto* st = static_cast<zip_stat_t*>(data);
            ZIP_FUNCTION(zip_stat_init)(st);
            const QFileInfo info(entry->path);
            // When the path is not a regular file the size stays unset and STAT still succeeds;
            // the failure then comes from OPEN.
            if (info.isFile()) {
                st->size = zip_uint64_t(info.size());
                st->valid |= ZIP_STAT_SIZE;
            }
            return sizeof(zip_stat_t);
        }
        default:
            return otherCommand(entry, data, length, command);
    }
}

// A libzip source over bytes made only when libzip first asks for them (their size or their start): by then
// the entries before it are written.
struct DeferredEntry {
    DeferredEntry(std::function<QByteArray()> produce, Failure failure)
        : produce(std::move(produce)), failure(std::move(failure)) {
        ZIP_FUNCTION(zip_error_init)(&error);
    }
    ~DeferredEntry() { ZIP_FUNCTION(zip_error_fini)(&error); }
    // False when making the bytes failed; the failure is kept for the message.
    bool make() {
        // Both STAT and OPEN call make, so produce runs at most once and later calls reuse its
        // bytes.
        if (made) return true;
        try {
            bytes = produce();
            made = true;
        } catch (const Error& e) {
            // Only tav::Error carries a message; any other exception gets the generic French text,
            // and only the first failure of the write is kept.
            if (failure->isEmpty()) *failure = e.message();
        } catch (...) {
            if (failure->isEmpty()) *failure = QStringLiteral("Compression de l'archive impossible");
        }
        // Sets the libzip error so the -1 the callback returns carries ZIP_ER_READ when libzip
        // asks for it.
        if (!made) ZIP_FUNCTION(zip_error_set)(&error, ZIP_ER_READ, 0);
        return made;
    }
    std::function<QByteArray()> produce;
    Failure failure;
    QByteArray bytes;
    bool made = false;
    qsizetype position = 0;
    zip_error_t error;
};

zip_int64_t readDeferredEntry(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* entry = static_cast<DeferredEntry*>(userdata);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            // OPEN rewinds position, so a second OPEN reads the same bytes from the start.
            entry->position = 0;
            return entry->make() ? 0 : -1;
        case ZIP_SOURCE_READ: {
            const qsizetype n =
                qsizetype(std::min<zip_uint64_t>(length, zip_uint64_t(entry->bytes.size() - entry->position)));
            std::memcpy(data, entry->bytes.constData() + entry->position, size_t(n));
            entry->position += n;
            return n;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            // STAT needs the exact size, so it makes the bytes itself when OPEN hasn't yet.
            if (!entry->make()) return -1;
            auto* st = static_cast<zip_stat_t*>(data);
            ZIP_FUNCTION(zip_stat_init)(st);
            st->size = zip_uint64_t(entry->bytes.size());
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        default:
            return otherCommand(entry, data, length, command);
    }
}

// Reads back what libzip wrote into an in-memory source.
QByteArray drain(zip_source_t* source) {
    // Open, stat, then read: the size from stat sizes the output buffer once.
    if (ZIP_FUNCTION(zip_source_open)(source) < 0)
        throw Error(encodeFailure(ZIP_FUNCTION(zip_error_code_zip)(ZIP_FUNCTION(zip_source_error)(source))));
    zip_stat_t st;
    ZIP_FUNCTION(zip_stat_init)(&st);
    if (ZIP_FUNCTION(zip_source_stat)(source, &st) < 0 || !(st.valid & ZIP_STAT_SIZE)) {
        const int code = ZIP_FUNCTION(zip_error_code_zip)(ZIP_FUNCTION(zip_source_error)(source));
        ZIP_FUNCTION(zip_source_close)(source);
        throw Error(encodeFailure(code));
    }
    QByteArray out(qsizetype(st.size), Qt::Uninitialized);
    zip_int64_t done = 0;
    while (done < zip_int64_t(st.size)) {
        // zip_source_read may return fewer bytes than asked, so reading loops until the stat size
        // is reached.
        const zip_int64_t n = ZIP_FUNCTION(zip_source_read)(source, out.data() + done, st.size - zip_uint64_t(done));
        // A count of 0 or less stops the loop; the size check below turns the short result into
        // ZIP_ER_READ.
        if (n <= 0) break;
        done += n;
    }
    ZIP_FUNCTION(zip_source_close)(source);
    if (done != zip_int64_t(st.size)) throw Error(encodeFailure(ZIP_ER_READ));
    return out;
}

QByteArray emptyArchive() {
    // libzip writes nothing at all for an empty archive; the end record alone is a valid ZIP.
    QByteArray empty(22, '\0');
    empty[0] = 'P';
    empty[1] = 'K';
    empty[2] = 5;
    empty[3] = 6;
    return empty;
}

// Elsewhere QFile::encodeName gives the path in the local 8-bit file name encoding that zip_open
// passes on.
QByteArray nativeName(const QString& path) {
#ifdef Q_OS_WIN
    return path.toUtf8();  // libzip takes UTF-8 names on Windows
#else
    return QFile::encodeName(path);
#endif
}

}  // namespace

// Examples: "a/b.txt" passes; "/a", "\\a", "C:x" and "a/../b" fail; "a..b" and "..." pass, since
// only a whole segment equal to ".." is refused.
bool ZipWriter::isSafeName(const QString& name) {
    if (name.isEmpty()) return false;
    if (name.startsWith(u'/') || name.startsWith(u'\\')) return false;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch()) return false;
    if (name.contains(QChar(0))) return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Both slash kinds separate segments, so a ".." between backslashes is caught too.
    const QStringList parts = name.split(separators);
    for (const QString& part : parts) {
        if (part == QStringLiteral("..")) return false;
    }
    return true;
}

bool ZipWriter::contains(const QString& name) const {
    // Exact, case-sensitive comparison: "A.txt" and "a.txt" are both accepted.
    for (const Entry& e : m_entries) {
        if (e.name == name) return true;
    }
    return false;
}

// Run before any push_back, so every stored entry has a safe, unique name when fill runs.
void ZipWriter::check(const QString& name) const {
    if (!isSafeName(name)) throw Error(QStringLiteral("Nom d'élément d'archive refusé : %1").arg(quotedName(name)));
    if (contains(name))
        throw Error(QStringLiteral("L'archive contient déjà un élément nommé %1").arg(quotedName(name)));
}

void ZipWriter::add(const QString& name, const QByteArray& data, const QDateTime& modified) {
    check(name);
    // Each Entry fills only one of data, filePath and produce; fill picks produce first, then
    // filePath, else data.
    m_entries.push_back({name, data, QString(), QString(), modified, {}});
}

void ZipWriter::addFile(const QString& name, const QString& path, const QString& what, const QDateTime& modified) {
    check(name);
    m_entries.push_back({name, QByteArray(), path, what, modified, {}});
}

void ZipWriter::addDeferred(const QString& name, std::function<QByteArray()> produce, const QDateTime& modified) {
    check(name);
    m_entries.push_back({name, QByteArray(), QString(), QString(), modified, std::move(produce)});
}

namespace {

// Adds every entry to an archive being written; throws after discarding the archive on failure.
template <class Entries>
void fill(::zip* archive, const Entries& entries, const Failure& failure) {
    // Discards the archive before throwing so nothing is written; what the caller kept itself,
    // such as toBytes' target, is still its own to free.
    const auto fail = [archive](int code) {
        ZIP_FUNCTION(zip_discard)(archive);
        throw Error(encodeFailure(code));
    };
    for (const auto& e : entries) {
        zip_source_t* source = nullptr;
        if (e.produce) {
            // Once zip_source_function succeeds the source owns the heap entry and deletes it on
            // FREE; if no source was made nothing owns it, hence the delete.
            auto* entry = new DeferredEntry(e.produce, failure);
            source = ZIP_FUNCTION(zip_source_function)(archive, &readDeferredEntry, entry);
            if (!source) delete entry;
        } else if (e.filePath.isEmpty()) {
            // The data stays alive in the writer until zip_close has read it.
            source = ZIP_FUNCTION(zip_source_buffer)(archive, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        } else {
            auto* entry = new FileEntry(e.filePath, e.what, failure);
            source = ZIP_FUNCTION(zip_source_function)(archive, &readFileEntry, entry);
            if (!source) delete entry;
        }
        // The code is taken from the archive's error before fail discards it.
        if (!source) fail(ZIP_FUNCTION(zip_error_code_zip)(ZIP_FUNCTION(zip_get_error)(archive)));
        const QByteArray name = e.name.toUtf8();
        // When zip_file_add fails the source is still the caller's, so it is freed here, which
        // also deletes a callback entry.
        const zip_int64_t index = ZIP_FUNCTION(zip_file_add)(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            ZIP_FUNCTION(zip_source_free)(source);
            fail(ZIP_FUNCTION(zip_error_code_zip)(ZIP_FUNCTION(zip_get_error)(archive)));
        }
        // Compression and time are set on the index just returned; the time is whole seconds since
        // the epoch.
        if (ZIP_FUNCTION(zip_set_file_compression)(archive, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                                   zip_uint32_t(ZipWriter::kCompressionLevel)) < 0 ||
            ZIP_FUNCTION(zip_file_set_mtime)(archive, zip_uint64_t(index), time_t(e.modified.toSecsSinceEpoch()), 0) <
                0) {
            fail(ZIP_FUNCTION(zip_error_code_zip)(ZIP_FUNCTION(zip_get_error)(archive)));
        }
    }
}

}  // namespace

// Writes into a growable in-memory libzip source, then reads it back with drain. target is kept
// with zip_source_keep, so each exit below frees it once itself.
QByteArray ZipWriter::toBytes() const {
    // libzip writes nothing for zero entries, so the fixed empty archive is returned without
    // opening libzip.
    if (m_entries.empty()) return emptyArchive();
    zip_error_t error;
    ZIP_FUNCTION(zip_error_init)(&error);
    zip_source_t* target = ZIP_FUNCTION(zip_source_buffer_create)(nullptr, 0, 0, &error);
    if (!target) {
        const int code = ZIP_FUNCTION(zip_error_code_zip)(&error);
        ZIP_FUNCTION(zip_error_fini)(&error);
        throw Error(encodeFailure(code));
    }
    ::zip* archive = ZIP_FUNCTION(zip_open_from_source)(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        // Opening failed, so the archive never took the target and it is freed here.
        ZIP_FUNCTION(zip_source_free)(target);
        const int code = ZIP_FUNCTION(zip_error_code_zip)(&error);
        ZIP_FUNCTION(zip_error_fini)(&error);
        throw Error(encodeFailure(code));
    }
    ZIP_FUNCTION(zip_error_fini)(&error);
    // The target must survive zip_close so that its bytes can be read back.
    ZIP_FUNCTION(zip_source_keep)(target);

    // One Failure for every entry's source: the first reason recorded wins.
    const Failure failure = std::make_shared<QString>();
    try {
        fill(archive, m_entries, failure);
    } catch (...) {
        ZIP_FUNCTION(zip_source_free)(target);
        throw;
    }
    if (ZIP_FUNCTION(zip_close)(archive) < 0) {
        const int code = ZIP_FUNCTION(zip_error_code_zip)(ZIP_FUNCTION(zip_get_error)(archive));
        ZIP_FUNCTION(zip_discard)(archive);
        ZIP_FUNCTION(zip_source_free)(target);
        // A reason recorded by a source callback is preferred over libzip's code.
        throw Error(failure->isEmpty() ? encodeFailure(code) : *failure);
    }

    QByteArray bytes;
    try {
        bytes = drain(target);
    } catch (...) {
        ZIP_FUNCTION(zip_source_free)(target);
        throw;
    }
    ZIP_FUNCTION(zip_source_free)(target);
    // An empty result after a successful close is not an archive, so it is treated as an internal
    // failure.
    if (bytes.isEmpty()) throw Error(encodeFailure(ZIP_ER_INTERNAL));
    return bytes;
}

// Only files::WriteError is rewrapped with the path; a tav::Error from fill or a source passes
// through unchanged.
void ZipWriter::save(const QString& path, const std::function<void()>& beforePlacing) const {
    const QString folder = QFileInfo(path).absolutePath();
    try {
        // With no entries, beforePlacing runs and then files::replaceWith writes the fixed empty
        // archive, without libzip.
        if (m_entries.empty()) {
            if (beforePlacing) beforePlacing();
            files::replaceWith(path, emptyArchive());
            return;
        }
        // The target is checked for replacement before any compression work.
        if (const auto problem = files::replacementProblem(path)) throw files::WriteError(*problem);
        // libzip writes the archive beside this file and renames its own file over it when it is complete;
        // the result is put in place only after that.
        files::StagedFile staged(folder);
        staged.release();
        int openError = 0;
        ::zip* archive = ZIP_FUNCTION(zip_open)(nativeName(staged.path()).constData(), ZIP_TRUNCATE, &openError);
        if (!archive) {
            zip_error_t error;
            ZIP_FUNCTION(zip_error_init_with_code)(&error, openError);
            const int system = ZIP_FUNCTION(zip_error_code_system)(&error);
            ZIP_FUNCTION(zip_error_fini)(&error);
            // Only an out-of-memory code keeps libzip's text; other open failures are described
            // from the system error and the folder.
            throw files::WriteError(openError == ZIP_ER_MEMORY ? describeZipError(openError)
                                                               : files::failureReason(system, folder));
        }
        const Failure failure = std::make_shared<QString>();
        // On failure fill discards the archive and throws a tav::Error, which is not a WriteError
        // and leaves save as is.
        fill(archive, m_entries, failure);
        if (ZIP_FUNCTION(zip_close)(archive) < 0) {
            const zip_error_t* closing = ZIP_FUNCTION(zip_get_error)(archive);
            const int code = ZIP_FUNCTION(zip_error_code_zip)(closing);
            const int system = ZIP_FUNCTION(zip_error_code_system)(closing);
            ZIP_FUNCTION(zip_discard)(archive);
            // A source's recorded reason wins, as in toBytes.
            if (!failure->isEmpty()) throw Error(*failure);
            // Whatever libzip left beside the staged file goes with it. A seek or a tell on the file being written
            // is where its buffered writes meet a full disk.
            if (code == ZIP_ER_WRITE || code == ZIP_ER_TMPOPEN || code == ZIP_ER_RENAME || code == ZIP_ER_CLOSE ||
                code == ZIP_ER_SEEK || code == ZIP_ER_TELL)
                throw files::WriteError(files::failureReason(system, folder));
            throw Error(encodeFailure(code));
        }
        // Synced before beforePlacing, so the archive is on disk when it runs; if it throws,
        // moveTo never runs.
        staged.sync();
        if (beforePlacing) beforePlacing();
        if (!staged.moveTo(path)) {
            throw files::WriteError(
                QStringLiteral("le fichier existant ne peut pas être remplacé (ouvert par un "
                               "autre programme ou protégé)"));
        }
    } catch (const files::WriteError& e) {
        // Every write failure carries the target path in its message.
        throw Error(saveFailure(path, e.message()));
    }
}

}  // namespace tav::zip
