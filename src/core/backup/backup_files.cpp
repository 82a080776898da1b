#include "core/backup/backup_files.h"

#include "platform/error/error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tav::backup_files {

QString baseName(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..");
}

QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray readWhole(const QString& path, qint64 maxBytes, const QString& what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Lecture impossible (%1) : %2").arg(what, file.errorString()));
    }
    if (file.size() > maxBytes) throw Error(QStringLiteral("Fichier trop volumineux (%1)").arg(what));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw Error(QStringLiteral("Lecture impossible (%1) : %2").arg(what, file.errorString()));
    }
    return bytes;
}

void writeWhole(const QString& path, const QByteArray& bytes, const QString& what) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw Error(QStringLiteral("Écriture impossible (%1) : %2").arg(what, file.errorString()));
    }
}

}  // namespace tav::backup_files
