/*
 * Writes archives with ZipWriter and reads them back with ZipReader, and once with libzip, to
 * check that names, order, bytes, times and compression survive. It also checks what ZipWriter
 * refuses: names that could leave the target folder and names already added. save writes through a
 * temporary file. The tests list the target folder, hidden files included, to show that a failed
 * save leaves nothing beside the archive and that a refusal from the check passed to save keeps
 * the former file.
 */
#include "platform/error/error.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

using tav::Error;
using tav::zip::ZipReader;
using tav::zip::ZipWriter;

namespace {

// Repeats one sentence and cuts it at size bytes, so the result deflates well and is identical for
// a given size.
QByteArray repetitive(qsizetype size) {
    QByteArray data;
    data.reserve(size);
    while (data.size() < size) data.append("Le Tavelune, école privée. ");
    data.truncate(size);
    return data;
}

QByteArray sampleArchive() {
    ZipWriter writer;
    writer.add("letavelune.db", repetitive(50000));
    writer.add("manifest.json", "{}");
    // The explicit length 11 keeps the NUL bytes at which a C string would stop.
    writer.add("assets/Élève signé.png", QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11));
    writer.add("vide.txt", QByteArray());
    return writer.toBytes();
}

}  // namespace

TEST(ZipRoundTrip, KeepsOrderNamesBytesAndTimes) {
    const QDateTime stamp(QDate(2025, 3, 14), QTime(9, 5, 42));
    ZipWriter writer;
    writer.add("b.txt", "second", stamp);
    writer.add("a/é.bin", QByteArray("\0\xff\x01", 3), stamp);
    writer.add("big.txt", repetitive(200000), stamp);

    const ZipReader reader = ZipReader::fromBytes(writer.toBytes());
    ASSERT_EQ(reader.entries().size(), 3u);
    // Entries come back in the order they were added, not sorted by name.
    EXPECT_EQ(reader.entries()[0].name, "b.txt");
    EXPECT_EQ(reader.entries()[1].name, QString::fromUtf8("a/é.bin"));
    EXPECT_EQ(reader.entries()[2].name, "big.txt");
    // read accepts an index as well as a name.
    EXPECT_EQ(reader.read(0, 100), "second");
    EXPECT_EQ(reader.read(QString::fromUtf8("a/é.bin"), 100), QByteArray("\0\xff\x01", 3));
    EXPECT_EQ(reader.read("big.txt", 200000), repetitive(200000));
    // DOS times keep even seconds only.
    EXPECT_LE(qAbs(reader.entries()[0].modified.secsTo(stamp)), 1);
    // Deflated: repetitive text shrinks.
    EXPECT_LT(reader.entries()[2].compressedSize, 20000);
}

TEST(ZipRoundTrip, EveryEntryIsDeflatedWithUtf8Names) {
    const QByteArray bytes = sampleArchive();
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 libzip reads the buffer in place without freeing it, so bytes must outlive the
    // archive handle.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_STRICT, &st), 0);
        // Every entry, the empty one included, must be stored with deflate.
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
    }
    // zip_discard closes the archive without writing anything back.
    zip_discard(archive);
    zip_error_fini(&error);
}

TEST(ZipRoundTrip, EmptyArchiveIsValid) {
    const ZipReader reader = ZipReader::fromBytes(ZipWriter().toBytes());
    EXPECT_TRUE(reader.entries().empty());
}

TEST(ZipRoundTrip, FindTakesTheExactName) {
    const ZipReader reader = ZipReader::fromBytes(sampleArchive());
    // manifest.json was the second entry added, hence index 1; a name differing in case, or a
    // prefix of a name, finds nothing.
    EXPECT_EQ(reader.find("manifest.json"), 1);
    EXPECT_FALSE(reader.find("Manifest.json"));
    EXPECT_FALSE(reader.find("manifest"));
    // A limit of 0 is enough for an empty entry.
    EXPECT_EQ(reader.read("vide.txt", 0), QByteArray());
    EXPECT_THROW(reader.read("absent.txt", 10), Error);
}

TEST(ZipWriterNames, RefusesUnsafeAndDuplicateNames) {
    // Each name is empty, climbs out with .., starts at a root or a drive, or does so with
    // backslashes.
    for (const char* name :
         {"", "../evil", "a/../../evil", "a\\..\\evil", "..", "/etc/passwd", "\\windows\\x", "C:/x.txt", "c:x.txt"}) {
        ZipWriter writer;
        EXPECT_THROW(writer.add(QString::fromUtf8(name), "x"), Error) << name;
        // A refused name adds nothing to the writer.
        EXPECT_EQ(writer.count(), 0) << name;
    }
    // Dots matter only when they form a whole .. segment.
    for (const char* name : {"a.txt", "assets/a.png", "a..b.txt", "...", "dossier/.cache"}) {
        EXPECT_TRUE(ZipWriter::isSafeName(QString::fromUtf8(name))) << name;
    }
    ZipWriter writer;
    writer.add("a.txt", "1");
    try {
        writer.add("a.txt", "2");
        FAIL() << "duplicate accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("déjà")) << e.what();
    }
    writer.add("A.txt", "3");  // ZIP names are case-sensitive
    EXPECT_EQ(writer.count(), 2);
}

TEST(ZipWriterSave, WritesThroughATemporaryFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("archive.zip");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ancien contenu");
    old.close();

    ZipWriter writer;
    writer.add("a.txt", "contenu");
    writer.save(path);
    EXPECT_EQ(ZipReader::fromFile(path).read("a.txt", 100), "contenu");
    // Only the archive remains; no temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"archive.zip"});
}

TEST(ZipWriterSave, FailureLeavesNothingBehind) {
    QTemporaryDir dir;
    ZipWriter writer;
    writer.add("a.txt", "contenu");
    // The folder absent does not exist, so the save throws, and no temporary file may stay behind.
    EXPECT_THROW(writer.save(dir.filePath("absent/archive.zip")), Error);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A deferred entry is made while the archive is written, after the entries before it, and is stored like any
// other; what making it throws fails the write with its message and leaves nothing.
TEST(ZipWriterDeferred, MadeWhenWrittenAndFailuresLeaveNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("archive.zip");
    const QString source = dir.filePath("source.bin");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(repetitive(300000));
    file.close();

    int made = 0;
    ZipWriter writer;
    writer.addFile("data.bin", source, "source");
    writer.addDeferred("listing.json", [&made] {
        ++made;
        return QByteArray("{\"fait\": true}");
    });
    writer.add("fin.txt", "fin");
    // Nothing has been made before save.
    EXPECT_EQ(made, 0);
    writer.save(path);
    EXPECT_EQ(made, 1);
    const ZipReader reader = ZipReader::fromFile(path);
    ASSERT_EQ(reader.entries().size(), 3u);
    // Index 1: the deferred entry keeps its place between data.bin and fin.txt.
    EXPECT_EQ(reader.entries()[1].name, "listing.json");
    EXPECT_EQ(reader.read("listing.json", 100), "{\"fait\": true}");
    EXPECT_EQ(reader.read("data.bin", 300000), repetitive(300000));

    ZipWriter failing;
    failing.add("a.txt", "a");
    failing.addDeferred("listing.json", []() -> QByteArray { throw Error("Empreinte impossible"); });
    const QString other = dir.filePath("other.zip");
    try {
        failing.save(other);
        ADD_FAILURE() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Empreinte impossible");
    }
    // Neither other.zip nor any temporary file remains; Hidden is listed so that dot-named
    // leftovers would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"archive.zip", "source.bin"}));
}

// What runs before the archive is put in place can still refuse it: the former file stays as it was.
TEST(ZipWriterSave, ARefusalBeforePlacingKeepsTheFormerFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("archive.zip");
    ZipWriter first;
    first.add("a.txt", "ancien");
    first.save(path);

    bool asked = false;
    ZipWriter second;
    second.add("a.txt", "nouveau");
    try {
        // The callback runs before the new archive replaces the file, and its throw propagates out
        // of save.
        second.save(path, [&asked] {
            asked = true;
            throw Error("Copie inutilisable");
        });
        ADD_FAILURE() << "placed";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Copie inutilisable");
    }
    EXPECT_TRUE(asked);
    EXPECT_EQ(ZipReader::fromFile(path).read("a.txt", 100), "ancien");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"archive.zip"});

    // An empty check lets save put the new archive in place.
    second.save(path, [] {});
    EXPECT_EQ(ZipReader::fromFile(path).read("a.txt", 100), "nouveau");
}
