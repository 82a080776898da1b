#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

namespace tav {

// The manifest of a backup archive, as a record. Members are declared in the manifest's key order.
struct BackupInfo {
    QString schoolName;
    QString academicYear;
    QDateTime createdAt;  // local time
    qint64 schemaVersion = 0;
    qint64 studentCount = 0;
    QString appVersion;
    QString checksum;  // SHA-256 of the database file, 64 lowercase hexadecimal digits

    // The manifest object, keys in the order above.
    nlohmann::ordered_json toJson() const;

    // Missing or null members read as "", 0, or the current time for createdAt (as does a
    // createdAt that does not parse); a member of another JSON type is a tav::Error.
    static BackupInfo fromJson(const nlohmann::ordered_json& json);

    // The "manifest.json" entry: two-space indentation, UTF-8, non-ASCII written as is.
    QByteArray toManifest() const;

    // Reads a "manifest.json" entry: strict UTF-8, a JSON object, then fromJson.
    static BackupInfo fromManifest(const QByteArray& bytes);

    // Local time as 2025-03-14T09:05:00.123 (microseconds would follow when not zero;
    // QDateTime holds none).
    static QString formatCreatedAt(const QDateTime& at);

    bool operator==(const BackupInfo&) const = default;
};

}  // namespace tav
