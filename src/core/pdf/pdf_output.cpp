#include "core/pdf/pdf_output.h"

#include "platform/error/error.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <cmath>
#include <filesystem>
#include <system_error>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tav {

namespace {

constexpr char kRootName[] = "Le Tavelune";
constexpr double kPrintMargin = 56.69;  // 2 cm in points
constexpr double kMaxRenderDpi = 300;   // enough for paper; keeps page images small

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

QString PdfOutput::writeFile(const QByteArray& bytes, const QString& fileName, const QString& subFolder) {
    const QString dir = folder(subFolder);
    const QString path = QDir::toNativeSeparators(QDir(dir).filePath(fileName));
    // Written beside and renamed over: a failure leaves the former file (if any) whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw Error(
            QStringLiteral("Le fichier %1 n'a pas pu être enregistré : %2")
                .arg(path, file.errorString().isEmpty() ? QStringLiteral("erreur d'écriture") : file.errorString()));
    }
    if (!QFileInfo::exists(path)) throw Error(QStringLiteral("Le fichier n'a pas pu être écrit dans ") + dir);
    return path;
}

QString PdfOutput::writeFileUnsynced(const QByteArray& bytes, const QString& fileName, const QString& subFolder) {
    const QString dir = folder(subFolder);
    const QString path = QDir(dir).filePath(fileName);
    const auto failed = [&](const QString& why) {
        return Error(
            QStringLiteral("Le fichier %1 n'a pas pu être enregistré : %2")
                .arg(QDir::toNativeSeparators(path), why.isEmpty() ? QStringLiteral("erreur d'écriture") : why));
    };
    // Written beside and renamed over: a failure leaves the former file (if any) whole, and the
    // temporary file is removed with the object.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) throw failed(file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    file.close();
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(file.fileName().toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), error);
    if (error) throw failed(QString::fromLocal8Bit(error.message()));
    file.setAutoRemove(false);
    return QDir::toNativeSeparators(path);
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

void PdfOutput::renderToPrinter(const QByteArray& bytes, QPrinter& printer) {
    // Qt Pdf loads synchronously from a file; a device would be read in the background.
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        throw Error(QStringLiteral("Le document n'a pas pu être préparé pour l'impression."));
    file.close();
    QPdfDocument document;
    if (document.load(file.fileName()) != QPdfDocument::Error::None || document.pageCount() == 0)
        throw Error(QStringLiteral("Le document PDF n'a pas pu être lu pour l'impression."));

    QPainter painter;
    if (!painter.begin(&printer)) throw Error(QStringLiteral("L'imprimante n'a pas pu être ouverte."));
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const double renderScale = std::min(1.0, kMaxRenderDpi / printer.resolution());
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0 && !printer.newPage()) break;
        const QSizeF points = document.pagePointSize(i);
        const double scale = std::min(area.width() / points.width(), area.height() / points.height());
        const QSizeF target = points * scale;
        const QRectF place(QPointF((area.width() - target.width()) / 2, (area.height() - target.height()) / 2), target);
        const QSize pixels(static_cast<int>(std::ceil(target.width() * renderScale)),
                           static_cast<int>(std::ceil(target.height() * renderScale)));
        QImage page = document.render(i, pixels);
        if (page.isNull()) {
            painter.end();
            throw Error(QStringLiteral("La page %1 n'a pas pu être préparée pour l'impression.").arg(i + 1));
        }
        painter.fillRect(place, Qt::white);
        painter.drawImage(place, page);
    }
    painter.end();
}

void PdfOutput::printDocument(const QByteArray& bytes, const QString& name, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(sanitize(name));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kPrintMargin, kPrintMargin, kPrintMargin, kPrintMargin),
                                      QPageLayout::Point));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("pdfPrintDialog"));
    if (dialog.exec() != QDialog::Accepted) return;
    renderToPrinter(bytes, printer);
}

}  // namespace tav
