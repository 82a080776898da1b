#include "platform/zip/zip_reader.h"

#include "platform/error/error.h"
#include "platform/zip/zip_errors.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <utility>

namespace tav::zip {

namespace {

QString entryFailure(const QString& name, const QString& detail) {
    return QStringLiteral("Lecture de l'élément %1 impossible : %2").arg(quotedName(name), detail);
}

}  // namespace

ZipReader ZipReader::fromFile(const QString& path, qint64 maxArchiveBytes) {
    const QFileInfo info(path);
    if (!info.exists()) throw Error(QStringLiteral("Fichier introuvable : %1").arg(path));
    if (!info.isFile()) throw Error(QStringLiteral("Ce chemin n'est pas un fichier : %1").arg(path));
    if (info.size() > maxArchiveBytes)
        throw Error(QStringLiteral("Le fichier est trop volumineux pour être une archive attendue"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Lecture du fichier impossible : %1").arg(file.errorString()));
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw Error(QStringLiteral("Lecture du fichier impossible : %1").arg(file.errorString()));
    }
    return fromBytes(std::move(bytes));
}

ZipReader ZipReader::fromBytes(QByteArray bytes) {
    // libzip takes zero bytes for an empty archive; an empty file is no archive at all.
    if (bytes.isEmpty()) throw Error(describeZipError(ZIP_ER_NOZIP));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        throw Error(describeZipError(code));
    }
    ::zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        throw Error(describeZipError(code));
    }
    zip_error_fini(&error);
    return ZipReader(std::move(bytes), archive);
}

ZipReader::ZipReader(QByteArray bytes, ::zip* archive) : m_bytes(std::move(bytes)), m_archive(archive) {
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    m_entries.reserve(size_t(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0) {
            const int code = zip_error_code_zip(zip_get_error(m_archive));
            zip_discard(m_archive);
            m_archive = nullptr;
            throw Error(describeZipError(code));
        }
        ZipEntry entry;
        entry.name = (st.valid & ZIP_STAT_NAME) ? QString::fromUtf8(st.name) : QString();
        entry.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        if (st.valid & ZIP_STAT_MTIME) entry.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        m_entries.push_back(std::move(entry));
    }
}

ZipReader::ZipReader(ZipReader&& other) noexcept
    : m_bytes(std::move(other.m_bytes)),
      m_archive(std::exchange(other.m_archive, nullptr)),
      m_entries(std::move(other.m_entries)) {}

ZipReader& ZipReader::operator=(ZipReader&& other) noexcept {
    if (this != &other) {
        if (m_archive) zip_discard(m_archive);
        m_archive = std::exchange(other.m_archive, nullptr);
        m_bytes = std::move(other.m_bytes);
        m_entries = std::move(other.m_entries);
    }
    return *this;
}

ZipReader::~ZipReader() {
    if (m_archive) zip_discard(m_archive);
}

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
    if (index < 0 || size_t(index) >= m_entries.size()) {
        throw Error(QStringLiteral("Élément d'archive inexistant (n° %1)").arg(index));
    }
    const ZipEntry& entry = m_entries[size_t(index)];
    if (entry.size > maxBytes) {
        throw Error(QStringLiteral("L'élément %1 de l'archive est trop volumineux (%2 octets annoncés, %3 au plus)")
                        .arg(quotedName(entry.name))
                        .arg(entry.size)
                        .arg(maxBytes));
    }
    zip_file_t* file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file) {
        throw Error(entryFailure(entry.name, describeZipError(zip_error_code_zip(zip_get_error(m_archive)))));
    }
    QByteArray data(qsizetype(entry.size), Qt::Uninitialized);
    qint64 done = 0;
    QString failure;
    while (done < entry.size) {
        const zip_int64_t n = zip_fread(file, data.data() + done, zip_uint64_t(entry.size - done));
        if (n < 0) {
            failure = describeZipError(zip_error_code_zip(zip_file_get_error(file)));
            break;
        }
        if (n == 0) break;
        done += n;
    }
    if (failure.isEmpty() && done == entry.size) {
        // The stream must end exactly at the announced size; reading past it also makes
        // libzip check the CRC of what was read.
        char extra = 0;
        const zip_int64_t n = zip_fread(file, &extra, 1);
        if (n < 0)
            failure = describeZipError(zip_error_code_zip(zip_file_get_error(file)));
        else if (n > 0)
            failure = QStringLiteral("L'élément dépasse la taille annoncée");
    } else if (failure.isEmpty()) {
        failure = describeZipError(ZIP_ER_EOF);
    }
    zip_fclose(file);
    if (!failure.isEmpty()) throw Error(entryFailure(entry.name, failure));
    return data;
}

}  // namespace tav::zip
