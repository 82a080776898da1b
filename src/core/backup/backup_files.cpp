/*
 * Name checks, message texts and file helpers for backups. The checks decide which archive entry
 * names may become files, the texts shape French error messages, and the last two helpers create
 * folders and hash files, throwing Error when the system refuses.
 */
#include "core/backup/backup_files.h"

#include "platform/error/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace tav::backup_files {

namespace {

constexpr int kMaxNameLength = 255;

}  // namespace

QString shortName(const QString& name) {
    // A 50-character name keeps its first 37 and gains "…", 38 characters in all; names of 40 or
    // fewer pass unchanged.
    return name.size() > 40 ? name.left(37) + QStringLiteral("…") : name;
}

QString baseName(const QString& path) {
    // lastIndexOf gives -1 when a separator is absent, so a bare name comes back whole;
    // "a/b\c.png" gives "c.png", and a trailing separator gives "".
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..");
}

bool isPictureName(const QString& name) {
    // Comparing baseName(name) with name refuses any name that holds "/" or "\".
    return isPlainFileName(name) && baseName(name) == name && !windowsNameProblem(name);
}

QString safetyCopyName(qint64 msecsSinceEpoch) {
    return QStringLiteral("avant_restauration_%1.db").arg(msecsSinceEpoch);
}

bool isSafetyCopyName(const QString& name) {
    // Anchored, so the whole name must match; 19 digits cover any positive qint64 millisecond
    // count.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("avant_restauration_[0-9]{1,19}\\.db")));
    return pattern.match(name).hasMatch();
}

QString databaseBusyText() {
    return QStringLiteral(
        "la base de données est en cours d'écriture par un autre programme ; réessayez dans un instant");
}

const QStringList& sideFileSuffixes() {
    static const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return suffixes;
}

std::optional<QString> windowsNameProblem(const QString& name) {
    // Both counts are checked: 200 "é" are 200 characters but 400 UTF-8 bytes, and are refused.
    if (name.size() > kMaxNameLength || name.toUtf8().size() > kMaxNameLength)
        return QStringLiteral("nom trop long : %1 caractères, %2 au plus").arg(name.size()).arg(kMaxNameLength);
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c))
            return QStringLiteral("caractère interdit par Windows dans le nom");
    }
    if (name.endsWith(u'.') || name.endsWith(u' ')) return QStringLiteral("nom finissant par un point ou une espace");
    // Windows reserves these device names whatever follows the first dot: "aux.png" is AUX.
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList reserved{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
    // "Aux .png" gives the stem "AUX"; only COM1 to COM9 and LPT1 to LPT9 count as numbered names,
    // so "com10" and "com0" pass.
    const bool numbered = stem.size() == 4 &&
                          (stem.startsWith(QStringLiteral("COM")) || stem.startsWith(QStringLiteral("LPT"))) &&
                          stem[3] >= u'1' && stem[3] <= u'9';
    if (reserved.contains(stem) || numbered) return QStringLiteral("nom réservé par Windows");
    return std::nullopt;
}

QString roomText(qint64 needed, qint64 available) {
    const QLocale french(QLocale::French, QLocale::France);
    QString need = french.formattedDataSize(needed, 1, QLocale::DataSizeTraditionalFormat);
    QString left = french.formattedDataSize(available, 1, QLocale::DataSizeTraditionalFormat);
    // 2 503 000 bytes needed and 2 502 900 left both read "2,4 Mo"; in Ko they become (2 503 000 +
    // 1023) / 1024 = 2445 and 2 502 900 / 1024 = 2444.
    if (need == left) {
        // What is needed rounded up, what is left rounded down: more than what is left, the two never read the same.
        need = QStringLiteral("%1 Ko").arg((needed + 1023) / 1024);
        left = QStringLiteral("%1 Ko").arg(available / 1024);
    }
    return QStringLiteral("il faut %1, il reste %2").arg(need, left);
}

void ensureFolder(const QString& folder) {
    // mkpath also succeeds when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Le dossier %1 ne peut pas être créé").arg(QDir::toNativeSeparators(folder)));
}

QString sha256OfFile(const QString& path, const QString& what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Lecture impossible (%1) : %2").arg(what, file.errorString()));
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the file in pieces up to its end; a false result or a file error both throw,
    // with `what` naming the file in the message.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError) {
        throw Error(QStringLiteral("Lecture impossible (%1) : %2").arg(what, file.errorString()));
    }
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace tav::backup_files
