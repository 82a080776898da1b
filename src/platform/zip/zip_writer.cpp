#include "platform/zip/zip_writer.h"

#include "platform/error/error.h"
#include "platform/zip/zip_errors.h"

#include <QRegularExpression>
#include <QSaveFile>

#include <zip.h>

namespace tav::zip {

namespace {

QString encodeFailure(int zipErrorCode) {
    return QStringLiteral("Compression de l'archive impossible : %1").arg(describeZipError(zipErrorCode));
}

// Reads back what libzip wrote into an in-memory source.
QByteArray drain(zip_source_t* source) {
    if (zip_source_open(source) < 0) throw Error(encodeFailure(zip_error_code_zip(zip_source_error(source))));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(source, &st) < 0 || !(st.valid & ZIP_STAT_SIZE)) {
        const int code = zip_error_code_zip(zip_source_error(source));
        zip_source_close(source);
        throw Error(encodeFailure(code));
    }
    QByteArray out(qsizetype(st.size), Qt::Uninitialized);
    zip_int64_t done = 0;
    while (done < zip_int64_t(st.size)) {
        const zip_int64_t n = zip_source_read(source, out.data() + done, st.size - zip_uint64_t(done));
        if (n <= 0) break;
        done += n;
    }
    zip_source_close(source);
    if (done != zip_int64_t(st.size)) throw Error(encodeFailure(ZIP_ER_READ));
    return out;
}

}  // namespace

bool ZipWriter::isSafeName(const QString& name) {
    if (name.isEmpty()) return false;
    if (name.startsWith(u'/') || name.startsWith(u'\\')) return false;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch()) return false;
    if (name.contains(QChar(0))) return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = name.split(separators);
    for (const QString& part : parts) {
        if (part == QStringLiteral("..")) return false;
    }
    return true;
}

bool ZipWriter::contains(const QString& name) const {
    for (const Entry& e : m_entries) {
        if (e.name == name) return true;
    }
    return false;
}

void ZipWriter::add(const QString& name, const QByteArray& data, const QDateTime& modified) {
    if (!isSafeName(name)) throw Error(QStringLiteral("Nom d'élément d'archive refusé : %1").arg(quotedName(name)));
    if (contains(name))
        throw Error(QStringLiteral("L'archive contient déjà un élément nommé %1").arg(quotedName(name)));
    m_entries.push_back({name, data, modified});
}

QByteArray ZipWriter::toBytes() const {
    if (m_entries.empty()) {
        // libzip writes nothing at all for an empty archive; the end record alone is a valid ZIP.
        QByteArray empty(22, '\0');
        empty[0] = 'P';
        empty[1] = 'K';
        empty[2] = 5;
        empty[3] = 6;
        return empty;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        throw Error(encodeFailure(code));
    }
    ::zip* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(target);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        throw Error(encodeFailure(code));
    }
    zip_error_fini(&error);
    // The target must survive zip_close so that its bytes can be read back.
    zip_source_keep(target);

    auto fail = [&](int code) {
        zip_discard(archive);
        zip_source_free(target);
        throw Error(encodeFailure(code));
    };
    for (const Entry& e : m_entries) {
        // The data stays alive in m_entries until zip_close has read it.
        zip_source_t* source = zip_source_buffer(archive, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        if (!source) fail(zip_error_code_zip(zip_get_error(archive)));
        const QByteArray name = e.name.toUtf8();
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            fail(zip_error_code_zip(zip_get_error(archive)));
        }
        if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0 ||
            zip_file_set_mtime(archive, zip_uint64_t(index), time_t(e.modified.toSecsSinceEpoch()), 0) < 0) {
            fail(zip_error_code_zip(zip_get_error(archive)));
        }
    }
    if (zip_close(archive) < 0) fail(zip_error_code_zip(zip_get_error(archive)));

    QByteArray bytes;
    try {
        bytes = drain(target);
    } catch (...) {
        zip_source_free(target);
        throw;
    }
    zip_source_free(target);
    if (bytes.isEmpty()) throw Error(encodeFailure(ZIP_ER_INTERNAL));
    return bytes;
}

void ZipWriter::save(const QString& path) const {
    const QByteArray bytes = toBytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Error(QStringLiteral("Écriture de l'archive impossible (%1) : %2").arg(path, file.errorString()));
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Error(QStringLiteral("Écriture de l'archive impossible (%1) : %2").arg(path, reason));
    }
}

}  // namespace tav::zip
