#include "backup_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>
#include <zip.h>

namespace tav::test {

QByteArray craftArchive(const std::vector<std::pair<QString, QByteArray>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_source_keep(target);
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const QByteArray utf8 = name.toUtf8();
        EXPECT_GE(zip_file_add(archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8), 0) << utf8.constData();
    }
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

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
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
        files.insert(root.relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<dossier>") : readFile(path));
    }
    return files;
}

QByteArray fakeDatabase(const char* tag) {
    QByteArray bytes("SQLite format 3");
    bytes.append('\0');
    for (int i = 0; i < 2000; ++i) bytes.append(tag).append(char(i % 251));
    return bytes;
}

void touch(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

}  // namespace tav::test
