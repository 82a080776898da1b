/*
 * Checks how ZipReader opens archive bytes or files, and how it refuses input that is no intact
 * archive or that is larger than allowed. archiveOf builds archives with ZipWriter: data.bin
 * carries whatever a test needs and note.txt is a second entry left untouched. messageOf runs an
 * action and returns the message of the tav::Error it throws, or an empty string. read and stream
 * take a byte limit, which the tests set at the real size and just below it.
 */
#include "platform/zip/zip_reader.h"
#include "platform/error/error.h"
#include "platform/zip/zip_writer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tav::Error;
using tav::zip::ZipReader;
using tav::zip::ZipWriter;

namespace {

QByteArray archiveOf(const QByteArray& content) {
    ZipWriter writer;
    writer.add("data.bin", content);
    writer.add("note.txt", "une note");
    return writer.toBytes();
}

QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    }
    return QString();
}

// Deterministic bytes that deflate cannot shrink much.
QByteArray noise(qsizetype size) {
    QByteArray data(size, Qt::Uninitialized);
    // An xorshift generator with a fixed start, so every run produces the same bytes.
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = char(x & 0xff);
    }
    return data;
}

}  // namespace

TEST(ZipReaderInput, RefusesWhatIsNotAnIntactArchive) {
    const QByteArray good = archiveOf(noise(4000));
    QByteArray corrupted = good;
    corrupted[60] = char(corrupted[60] ^ 0x55);  // inside the first entry's compressed data

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"text", "Ceci est un simple fichier texte.\n"},
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() / 2)},
        {"tail cut", good.left(good.size() - 10)},
    };
    for (const Case& c : cases) {
        const QString message = messageOf([&] { ZipReader::fromBytes(c.bytes); });
        EXPECT_FALSE(message.isEmpty()) << c.what;
    }
    EXPECT_EQ(messageOf([] { ZipReader::fromBytes("Ceci est un simple fichier texte.\n"); }),
              "Ce fichier n'est pas une archive ZIP");

    // A damaged entry opens, but reading it fails instead of returning wrong bytes.
    const ZipReader reader = ZipReader::fromBytes(corrupted);
    EXPECT_THROW(reader.read("data.bin", 10000), Error);
    // The damage stays in data.bin: note.txt still reads.
    EXPECT_EQ(reader.read("note.txt", 100), "une note");
}

TEST(ZipReaderInput, RefusesAnEntryLargerThanAllowed) {
    const ZipReader reader = ZipReader::fromBytes(archiveOf(QByteArray(1 << 20, 'a')));
    EXPECT_EQ(reader.entries()[0].size, 1 << 20);
    const QString message = messageOf([&] { reader.read("data.bin", 1000); });
    EXPECT_TRUE(message.contains("trop volumineux")) << message.toStdString();
    // A limit equal to the entry's size is accepted, so only sizes above the limit are refused.
    EXPECT_EQ(reader.read("data.bin", 1 << 20).size(), 1 << 20);
}

TEST(ZipReaderInput, EntryWhoseDataExceedsItsAnnouncedSizeIsRefused) {
    // Shrink the announced size in both headers: the deflate stream then holds more than announced.
    QByteArray bytes = archiveOf(QByteArray(5000, 'z'));
    // Writes 0x10, 0, 0, 0 into a four-byte little-endian size, announcing 16 bytes; offsets 22
    // and 24 are where the uncompressed size sits in the local header and in the central directory
    // record.
    const auto patchSize = [&](const QByteArray& signature, int offset) {
        const qsizetype at = bytes.indexOf(signature);
        ASSERT_GE(at, 0);
        bytes[at + offset] = char(0x10);
        bytes[at + offset + 1] = 0;
        bytes[at + offset + 2] = 0;
        bytes[at + offset + 3] = 0;
    };
    patchSize(QByteArray("PK\x03\x04", 4), 22);
    patchSize(QByteArray("PK\x01\x02", 4), 24);
    const ZipReader reader = ZipReader::fromBytes(bytes);
    EXPECT_EQ(reader.entries()[0].size, 16);
    // The caller's limit of 5000 would allow the real content; the read fails because the stream
    // inflates past the 16 bytes announced.
    EXPECT_THROW(reader.read("data.bin", 5000), Error);
}

TEST(ZipReaderFile, ReadsFromDiskAndReportsAMissingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(archiveOf("abc"));
    file.close();
    EXPECT_EQ(ZipReader::fromFile(path).read("data.bin", 10), "abc");
    // A missing file, a directory, and a second argument of 10, far below the archive's size, each
    // throw.
    EXPECT_THROW(ZipReader::fromFile(dir.filePath("absent.zip")), Error);
    EXPECT_THROW(ZipReader::fromFile(dir.path()), Error);
    EXPECT_THROW(ZipReader::fromFile(path, 10), Error);
}

TEST(ZipReaderMove, MovedReaderStillReads) {
    ZipReader first = ZipReader::fromBytes(archiveOf("contenu"));
    ZipReader second = std::move(first);
    EXPECT_EQ(second.read("data.bin", 100), "contenu");
    // A moved-from reader can be assigned a new archive and used again.
    first = ZipReader::fromBytes(archiveOf("autre"));
    EXPECT_EQ(first.read("data.bin", 100), "autre");
}

TEST(ZipReaderStream, HandsOverAnEntryPieceByPieceFromTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    const QByteArray content = noise(3 * 1024 * 1024 + 17);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(archiveOf(content));
    }
    const ZipReader reader = ZipReader::fromFile(path);
    QByteArray received;
    int pieces = 0;
    qint64 largest = 0;
    // Entry index 0 with a limit equal to the content size; pieces arrive in order and are
    // appended.
    reader.stream(0, content.size(), [&](const char* data, qint64 size) {
        received.append(data, size);
        largest = std::max(largest, size);
        ++pieces;
    });
    EXPECT_EQ(received, content);
    // At most 1 MiB per piece, 3 MiB + 17 bytes needs at least four pieces; the test asks for more
    // than four.
    EXPECT_GT(pieces, 4);
    EXPECT_LE(largest, 1024 * 1024) << "pieces stay small whatever the entry's size";

    // The limit holds however the entry is read.
    EXPECT_THROW(reader.stream(0, content.size() - 1, [](const char*, qint64) {}), Error);
}
