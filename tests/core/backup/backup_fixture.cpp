/*
 * Provides helpers for the backup tests. They build ZIP archives in memory with libzip and read
 * and write files. They snapshot folder trees so a test can compare them before and after. They
 * hand-write a ZIP whose database entry inflates to many zeros under a chosen announced size. They
 * also make SQLite files and school databases, the latter cached by tag and version.
 */
#include "backup_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "data/repositories/school_config_repository.h"
#include "database/app_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>
#include <zlib.h>

namespace tav::test {

// Writes into an in-memory buffer source, then reads the finished bytes back from that same
// source.
QByteArray craftArchive(const std::vector<std::pair<QString, QByteArray>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    // Without this extra reference, zip_close would free the buffer source before its bytes are
    // read.
    zip_source_keep(target);
    for (const auto& [name, data] : entries) {
        // The buffer points at data without copying it; the entries stay alive until zip_close has
        // written them within this call.
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const QByteArray utf8 = name.toUtf8();
        EXPECT_GE(zip_file_add(archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8), 0) << utf8.constData();
    }
    // Failures show up as test failures, not exceptions; whatever was written is still returned.
    EXPECT_EQ(zip_close(archive), 0);
    zip_source_open(target);
    zip_stat_t st;
    zip_source_stat(target, &st);
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    zip_source_read(target, bytes.data(), st.size);
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

// Parent folders are made first; a failed open fails the current test and returns from this helper
// only.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders map to a marker so that empty ones count; keys are relative paths and QMap keeps
        // them sorted, so two snapshots compare whole trees.
        files.insert(root.relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<dossier>") : readFile(path));
    }
    return files;
}

namespace {

constexpr qint64 kChunk = 1024 * 1024;

// ZIP fields are little-endian, low byte first.
void put16(QByteArray& out, quint32 v) {
    out.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}
void put32(QByteArray& out, quint32 v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// A ZIP entry's headers: the local one (signature 0x04034b50) or the central one (0x02014b50).
QByteArray entryHeader(bool central, const QByteArray& name, int method, quint32 crc, quint32 compressed, quint32 size,
                       quint32 offset) {
    QByteArray h;
    put32(h, central ? 0x02014b50 : 0x04034b50);
    if (central) put16(h, 20);  // made by
    put16(h, 20);               // needed
    put16(h, 0x0800);           // UTF-8 name
    put16(h, quint32(method));
    put16(h, 0);     // time
    put16(h, 0x21);  // date: 1980-01-01
    put32(h, crc);
    put32(h, compressed);
    put32(h, size);
    put16(h, quint32(name.size()));
    put16(h, 0);  // extra
    if (central) {
        put16(h, 0);  // comment
        put16(h, 0);  // disk
        put16(h, 0);  // internal attributes
        put32(h, 0);  // external attributes
        // Offset of the entry's local header; local headers take no offset and ignore this
        // argument.
        put32(h, offset);
    }
    return h + name;
}

}  // namespace

// announcedBytes may differ from zeroBytes to make an entry that lies about its size; the CRC is
// always that of the real zeros, and zeroBytes must be a whole number of mebibytes.
void writeZeroBomb(const QString& path, qint64 zeroBytes, qint64 announcedBytes, const QByteArray& manifest) {
    ASSERT_EQ(zeroBytes % kChunk, 0);
    // One megabyte of zeros deflated and fully flushed: a piece that stands alone, so that the deflate
    // stream of N megabytes is N copies of it and an empty final block.
    const QByteArray zeros(kChunk, '\0');
    QByteArray piece(kChunk, Qt::Uninitialized);
    z_stream z{};
    // Negative window bits give raw deflate with no zlib wrapper, which is what a ZIP entry holds.
    ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    z.avail_in = uInt(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(piece.data());
    z.avail_out = uInt(piece.size());
    // A full flush ends on a byte boundary and drops the history, so copies of the piece can be
    // placed end to end.
    ASSERT_EQ(deflate(&z, Z_FULL_FLUSH), Z_OK);
    piece.truncate(qsizetype(piece.size() - z.avail_out));
    deflateEnd(&z);
    const QByteArray finalBlock("\x03\x00", 2);

    const qint64 pieces = zeroBytes / kChunk;
    quint32 crc = 0;
    // The CRC is chained over each mebibyte, so 256 pieces give the CRC of the full 256 MiB.
    for (qint64 i = 0; i < pieces; ++i)
        crc = quint32(crc32(crc, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(kChunk)));
    // For example, 64 pieces take 64 times the piece length plus the 2 bytes of the final block.
    const quint32 compressed = quint32(pieces * piece.size() + finalBlock.size());

    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const quint32 manifestCrc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(manifest.constData()), uInt(manifest.size())));
    QByteArray central;
    // The manifest is stored uncompressed (method 0) at offset 0, with equal compressed and plain
    // sizes.
    central +=
        entryHeader(true, "manifest.json", 0, manifestCrc, quint32(manifest.size()), quint32(manifest.size()), 0);
    file.write(
        entryHeader(false, "manifest.json", 0, manifestCrc, quint32(manifest.size()), quint32(manifest.size()), 0));
    file.write(manifest);
    // The database's local header starts right after the manifest's header and content.
    const quint32 databaseAt = quint32(file.pos());
    central += entryHeader(true, "letavelune.db", 8, crc, compressed, quint32(announcedBytes), databaseAt);
    file.write(entryHeader(false, "letavelune.db", 8, crc, compressed, quint32(announcedBytes), 0));
    for (qint64 i = 0; i < pieces; ++i) file.write(piece);
    file.write(finalBlock);
    const quint32 centralAt = quint32(file.pos());
    file.write(central);
    QByteArray end;
    // The end record lists 2 entries on this disk and 2 in all, followed by the central
    // directory's size and offset.
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    put16(end, 2);
    put16(end, 2);
    put32(end, quint32(central.size()));
    put32(end, centralAt);
    put16(end, 0);
    file.write(end);
}

QByteArray sqliteFile(const QString& sql) {
    // The temporary folder, and the database file in it, are removed when this returns; only the
    // bytes remain.
    QTemporaryDir dir;
    const QString path = dir.filePath("fichier.db");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sql.toStdString();
    sqlite3_close(db);
    return readFile(path);
}

QByteArray schoolDatabase(const char* tag, int version) {
    // Each tag and version pair is built once per process and then served from this map.
    static QMap<QString, QByteArray> made;
    const QString key = QStringLiteral("%1/%2").arg(QString::fromUtf8(tag)).arg(version);
    if (made.contains(key)) return made.value(key);
    QTemporaryDir dir;
    const QString path = dir.filePath("letavelune.db");
    {
        AppDatabase db(path);
        SchoolConfigModel config = SchoolConfigModel::empty();
        config.name = QString::fromUtf8(tag);
        SchoolConfigRepository(db).saveConfig(config);
        // The full current schema is made first, then the tables that the requested version lacks
        // are dropped.
        const QStringList kept = db.tableNamesAt(version);
        for (const sql::TableInfo* table : db.allTables())
            if (!kept.contains(table->tableName())) db.customStatement("DROP TABLE " + table->tableName() + ";");
        db.customStatement(QStringLiteral("PRAGMA user_version = %1;").arg(version));
        db.close();
    }
    made.insert(key, readFile(path));
    return made.value(key);
}

QString schoolNameIn(const QString& databasePath) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // Returned when the file or table cannot be read; otherwise only the first row's name is
    // returned.
    QString name = QStringLiteral("(illisible)");
    if (sqlite3_prepare_v2(db, "SELECT name FROM school_config_table;", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return name;
}

void touch(const QString& path, const QDateTime& when) {
    QFile file(path);
    // ReadWrite creates a missing file before its modification time is set.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

}  // namespace tav::test
