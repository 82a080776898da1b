#include "core/pdf/pdf_output.h"

#include "platform/error/error.h"
#include "platform/files/staged_file.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tav {

namespace {

constexpr char kRootName[] = "Le Tavelune";

QString cleanPart(const QString& part) {
    const QString cleaned = PdfOutput::sanitize(part);
    if (cleaned == QLatin1String(".") || cleaned == QLatin1String("..")) return QStringLiteral("_");
    return cleaned;
}

}  // namespace

QString PdfOutput::rootFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).filePath(QString::fromUtf8(kRootName));
}

QString PdfOutput::replaceReserved(const QString& name) {
    QString cleaned = name;
    for (QChar& c : cleaned) {
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20) c = QLatin1Char('_');
    }
    return cleaned;
}

QString PdfOutput::sanitize(const QString& name) {
    const QString cleaned = replaceReserved(name).trimmed();
    return cleaned.isEmpty() ? QStringLiteral("document") : cleaned;
}

QString PdfOutput::folder(const QString& subFolder) {
    QString path = rootFolder();
    const QStringList parts = QString(subFolder).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.trimmed().isEmpty()) continue;
        path = QDir(path).filePath(cleanPart(part));
    }
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("Le dossier %1 n'a pas pu être créé.").arg(QDir::toNativeSeparators(path)));
    return QDir::toNativeSeparators(path);
}

QString PdfOutput::classFolder(const QString& className, int term) {
    return QStringLiteral("Bulletins/%1_T%2").arg(sanitize(className)).arg(term);
}

QString PdfOutput::save(const QByteArray& bytes, const QString& name, const QString& subFolder) {
    return writeFile(bytes, sanitize(name) + QStringLiteral(".pdf"), subFolder);
}

namespace {

QString writeInFolder(const QString& dir, const QByteArray& bytes, const QString& fileName, bool sync) {
    const QString path = QDir::toNativeSeparators(QDir(dir).filePath(fileName));
    // Written beside and renamed over: a failure leaves the former file (if any) whole, and a link put in
    // place of the file is replaced rather than followed out of the folder.
    try {
        files::replaceWith(path, bytes, sync);
    } catch (const files::WriteError& e) {
        throw Error(QStringLiteral("Le fichier %1 n'a pas pu être enregistré : %2").arg(path, e.message()));
    }
    if (!QFileInfo::exists(path)) throw Error(QStringLiteral("Le fichier n'a pas pu être écrit dans ") + dir);
    return path;
}

}  // namespace

QString PdfOutput::writeFile(const QByteArray& bytes, const QString& fileName, const QString& subFolder) {
    return writeInFolder(folder(subFolder), bytes, fileName, true);
}

QString PdfOutput::writeFileUnsynced(const QByteArray& bytes, const QString& fileName, const QString& subFolder) {
    return writeInFolder(folder(subFolder), bytes, fileName, false);
}

void PdfOutput::syncFolder(const QString& subFolder) {
    const QString dir = folder(subFolder);
    bool synced = true;
#if defined(Q_OS_LINUX)
    // One flush of the file system holding the folder: its files and their names alike.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    synced = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0) ::close(fd);
#elif defined(Q_OS_WIN)
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files)) {
        const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(info.absoluteFilePath().utf16()), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;  // a file held elsewhere keeps what the system holds of it
        synced = FlushFileBuffers(h) && synced;
        CloseHandle(h);
    }
#else
    ::sync();
#endif
    if (!synced)
        throw Error(QStringLiteral("Les fichiers de %1 n'ont pas pu être écrits sur le disque.")
                        .arg(QDir::toNativeSeparators(dir)));
}

void PdfOutput::openFile(const QString& path) {
    // The system's own handler, never a command line built from the path.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)))) return;
    throw Error(QStringLiteral("Aucun lecteur PDF n'a pu être lancé.\nLe fichier est enregistré ici :\n") +
                QDir::toNativeSeparators(path));
}

void PdfOutput::openFolder(const QString& path) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)))) return;
    throw Error(folderNotOpenedText(path));
}

QString PdfOutput::folderNotOpenedText(const QString& path) {
    return QStringLiteral("Le dossier n'a pas pu être ouvert.\nIl se trouve ici :\n") + QDir::toNativeSeparators(path);
}

}  // namespace tav
