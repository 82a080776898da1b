/*
 * Converts BackupInfo to and from the manifest's JSON. toManifest writes the ordered object that
 * toJson builds. fromManifest checks the bytes as UTF-8, parses them without exceptions, then
 * hands the object to fromJson, whose helpers treat missing or null keys leniently and throw Error
 * on a wrong type.
 */
#include "core/backup/backup_info.h"

#include "platform/error/error.h"

#include <QStringDecoder>

#include <limits>

namespace tav {

namespace {

using Json = nlohmann::ordered_json;

QString fieldName(const char* key) {
    // Names a key in French quotation marks with non-breaking spaces, as in « studentCount ».
    return QStringLiteral("«\u00A0%1\u00A0»").arg(QLatin1String(key));
}

QString readText(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return QString();
    if (!it->is_string()) {
        throw Error(QStringLiteral("Le champ %1 du manifeste n'est pas un texte").arg(fieldName(key)));
    }
    return QString::fromStdString(it->get<std::string>());
}

qint64 readInteger(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return 0;
    // Unsigned values beyond qint64's range, such as 9223372036854775808, fall through to the
    // error, as do fractional numbers, which are neither kind of integer.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value <= std::uint64_t(std::numeric_limits<qint64>::max())) return qint64(value);
    } else if (it->is_number_integer()) {
        return it->get<std::int64_t>();
    }
    throw Error(QStringLiteral("Le champ %1 du manifeste n'est pas un nombre entier").arg(fieldName(key)));
}

QDateTime readDateTime(const Json& json, const char* key) {
    const QString text = readText(json, key);
    if (text.isEmpty()) return QDateTime::currentDateTime();
    // The text formatCreatedAt writes has no offset and parses as local time; a text carrying an
    // offset is converted to local time below.
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) return QDateTime::currentDateTime();
    return parsed.toLocalTime();
}

}  // namespace

QString BackupInfo::formatCreatedAt(const QDateTime& at) {
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

Json BackupInfo::toJson() const {
    Json json = Json::object();
    json["schoolName"] = schoolName.toStdString();
    json["academicYear"] = academicYear.toStdString();
    json["createdAt"] = formatCreatedAt(createdAt).toStdString();
    json["schemaVersion"] = schemaVersion;
    json["studentCount"] = studentCount;
    json["appVersion"] = appVersion.toStdString();
    json["checksum"] = checksum.toStdString();
    return json;
}

BackupInfo BackupInfo::fromJson(const Json& json) {
    if (!json.is_object()) throw Error(QStringLiteral("Le manifeste n'est pas un objet JSON"));
    BackupInfo info;
    info.schoolName = readText(json, "schoolName");
    info.academicYear = readText(json, "academicYear");
    info.createdAt = readDateTime(json, "createdAt");
    info.schemaVersion = readInteger(json, "schemaVersion");
    info.studentCount = readInteger(json, "studentCount");
    info.appVersion = readText(json, "appVersion");
    info.checksum = readText(json, "checksum");
    return info;
}

QByteArray BackupInfo::toManifest() const {
    const std::string text = toJson().dump(2);
    return QByteArray(text.data(), qsizetype(text.size()));
}

BackupInfo BackupInfo::fromManifest(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // The decoded text serves only this check; the JSON is parsed from the original bytes, so an
    // encoding fault is reported before a syntax one.
    if (decoder.hasError()) throw Error(QStringLiteral("Le manifeste n'est pas un texte UTF-8 valide"));
    // With exceptions turned off, a parse failure yields a discarded value instead of throwing.
    const Json json = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (json.is_discarded()) throw Error(QStringLiteral("Le manifeste n'est pas un document JSON valide"));
    return fromJson(json);
}

}  // namespace tav
