/*
 * Tests how BackupInfo turns into manifest JSON and back. toManifest must write the keys in a
 * fixed order with a two-space indent, and fromManifest must read that output back to an equal
 * value. Missing or null members take defaults, and an unreadable creation time falls back to the
 * current time. Malformed JSON, a member of the wrong type or invalid UTF-8 makes fromManifest
 * throw an Error, whose message the tests check.
 */
#include "core/backup/backup_info.h"
#include "platform/error/error.h"

#include <gtest/gtest.h>

using tav::BackupInfo;
using tav::Error;

namespace {

// Every field is set, with a non-ASCII name and milliseconds in the time, so the byte comparison
// also covers UTF-8 output and the ".042" fraction.
BackupInfo sample() {
    BackupInfo info;
    info.schoolName = QString::fromUtf8("École Sainte-Thérèse « Les Étoiles »");
    info.academicYear = "2025-2026";
    info.createdAt = QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7, 42));
    info.schemaVersion = 13;
    info.studentCount = 412;
    info.appVersion = "1.0.0";
    info.checksum = QString(64, u'a');
    return info;
}

// An empty result means fromManifest accepted the input without throwing.
QString failureOf(const QByteArray& manifest) {
    try {
        BackupInfo::fromManifest(manifest);
    } catch (const Error& e) {
        return e.message();
    }
    return QString();
}

}  // namespace

TEST(BackupManifest, WritesKeysInOrderWithTwoSpaceIndent) {
    const QByteArray expected =
        "{\n"
        "  \"schoolName\": \"\xc3\x89"
        "cole Sainte-Th\xc3\xa9r\xc3\xa8se \xc2\xab Les \xc3\x89toiles \xc2\xbb\",\n"
        "  \"academicYear\": \"2025-2026\",\n"
        "  \"createdAt\": \"2025-03-14T09:05:07.042\",\n"
        "  \"schemaVersion\": 13,\n"
        "  \"studentCount\": 412,\n"
        "  \"appVersion\": \"1.0.0\",\n"
        "  \"checksum\": \"" +
        QByteArray(64, 'a') +
        "\"\n"
        "}";
    EXPECT_EQ(sample().toManifest(), expected);
}

TEST(BackupManifest, ReadsBackWhatItWrites) {
    EXPECT_EQ(BackupInfo::fromManifest(sample().toManifest()), sample());
}

TEST(BackupManifest, MissingAndNullMembersTakeDefaults) {
    // A missing createdAt becomes the current time, so it must be at or after this moment, taken a
    // second early.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The unknown "extra" member is ignored, and a null member counts as missing.
    const BackupInfo info = BackupInfo::fromManifest(R"({"schoolName": null, "studentCount": null, "extra": [1]})");
    EXPECT_EQ(info.schoolName, "");
    EXPECT_EQ(info.academicYear, "");
    EXPECT_EQ(info.schemaVersion, 0);
    EXPECT_EQ(info.studentCount, 0);
    EXPECT_EQ(info.checksum, "");
    EXPECT_GE(info.createdAt, before);
}

TEST(BackupManifest, ReadsCreationTimes) {
    const auto createdAt = [](const char* text) {
        return BackupInfo::fromManifest(QByteArray(R"({"createdAt": ")") + text + "\"}").createdAt;
    };
    EXPECT_EQ(createdAt("2025-03-14T09:05:07.042"), QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7, 42)));
    // Digits beyond milliseconds still parse, so only the date is compared.
    EXPECT_EQ(createdAt("2025-03-14T09:05:07.042123").date(), QDate(2025, 3, 14));
    EXPECT_EQ(createdAt("2025-03-14T09:05:07"), QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7)));
    EXPECT_EQ(createdAt("2025-03-14T09:05:07Z").timeSpec(), Qt::LocalTime);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // Unreadable text falls back to the current time, whereas a number for createdAt is refused.
    EXPECT_GE(createdAt("pas une date"), before);
}

TEST(BackupManifest, RefusesMembersOfAnotherType) {
    EXPECT_TRUE(failureOf(R"({"schemaVersion": "13"})").contains("schemaVersion"));
    EXPECT_TRUE(failureOf(R"({"studentCount": 12.5})").contains("studentCount"));
    EXPECT_TRUE(failureOf(R"({"schoolName": 7})").contains("schoolName"));
    EXPECT_TRUE(failureOf(R"({"createdAt": 1700000000})").contains("createdAt"));
    // A non-object top level and truncated JSON both fail, though their messages are not pinned
    // down.
    EXPECT_FALSE(failureOf(R"([1, 2])").isEmpty());
    EXPECT_FALSE(failureOf(R"({"schoolName": "tronqu)").isEmpty());
    EXPECT_EQ(failureOf("{\"schoolName\": \"\xff\"}"), "Le manifeste n'est pas un texte UTF-8 valide");
}
