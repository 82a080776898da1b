/*
 * Places generated PDFs under the user's Documents folder. Every path part and file name is
 * cleaned before use, and folder() is the single point where directories are created: save(),
 * writeFile() and the PdfBatch constructor all pass through it. Single files are written beside
 * their target and renamed over it. A batch stages its files from several threads, sharing one
 * document list under a mutex, and place() later syncs them, renames them and syncs the folder.
 * Failures surface as tav::Error with a French message.
 */
#include "core/pdf/pdf_output.h"

#include "platform/error/error.h"
#include "platform/files/file_system.h"
#include "platform/files/staged_file.h"
#include "platform/files/user_folders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tav {

namespace {

constexpr char kRootName[] = "Le Tavelune";

// sanitize() trims first, so " .. " becomes ".." and is caught here; "_" keeps the part as one
// level below the root instead of climbing out of it.
QString cleanPart(const QString& part) {
    const QString cleaned = PdfOutput::sanitize(part);
    if (cleaned == QLatin1String(".") || cleaned == QLatin1String("..")) return QStringLiteral("_");
    return cleaned;
}

}  // namespace

QString PdfOutput::rootFolder() {
    return QDir(files::documentsFolder()).filePath(QString::fromUtf8(kRootName));
}

QString PdfOutput::replaceReserved(const QString& name) {
    QString cleaned = name;
    for (QChar& c : cleaned) {
        // All the reserved characters are ASCII, so testing single UTF-16 units finds every one; a
        // unit below 0x20 is a control character.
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
    // Backslashes are turned into slashes first so that both separators nest; empty or all-space
    // parts are skipped, so "a//b/" gives root/a/b.
    const QStringList parts = QString(subFolder).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.trimmed().isEmpty()) continue;
        path = QDir(path).filePath(cleanPart(part));
    }
    // mkpath also succeeds when the folder already exists; an empty subFolder still creates the
    // root itself.
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("Le dossier %1 n'a pas pu être créé.").arg(QDir::toNativeSeparators(path)));
    return QDir::toNativeSeparators(path);
}

QString PdfOutput::classFolder(const QString& className, int term) {
    // The class name is sanitized here, so a "/" inside it cannot add a level: class "6e A" and
    // term 2 give "Bulletins/6e A_T2".
    return QStringLiteral("Bulletins/%1_T%2").arg(sanitize(className)).arg(term);
}

QString PdfOutput::save(const QByteArray& bytes, const QString& name, const QString& subFolder) {
    return writeFile(bytes, sanitize(name) + QStringLiteral(".pdf"), subFolder);
}

namespace {

Error notSaved(const QString& path, const QString& cause) {
    return Error(QStringLiteral("Le fichier %1 n'a pas pu être enregistré : %2").arg(path, cause));
}

QString writeInFolder(const QString& dir, const QByteArray& bytes, const QString& fileName, bool sync) {
    const QString path = QDir::toNativeSeparators(QDir(dir).filePath(fileName));
    // Written beside and renamed over: a failure leaves the former file (if any) whole, and a link put in
    // place of the file is replaced rather than followed out of the folder.
    try {
        files::replaceWith(path, bytes, sync);
    } catch (const files::WriteError& e) {
        throw notSaved(path, e.message());
    }
    // Checked again after replaceWith returns, so a write that reports no error but leaves no file
    // is still treated as a failure.
    if (!QFileInfo::exists(path)) throw Error(QStringLiteral("Le fichier n'a pas pu être écrit dans ") + dir);
    return path;
}

}  // namespace

QString PdfOutput::writeFile(const QByteArray& bytes, const QString& fileName, const QString& subFolder) {
    return writeInFolder(folder(subFolder), bytes, fileName, true);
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

struct PdfBatch::Document {
    files::StagedFile file;
    QString path;
};

PdfBatch::PdfBatch(const QString& subFolder) : m_folder(PdfOutput::folder(subFolder)) {}

PdfBatch::~PdfBatch() = default;

void PdfBatch::add(const QByteArray& bytes, const QString& fileName) {
    const QString path = QDir::toNativeSeparators(QDir(m_folder).filePath(fileName));
    try {
        // A path that files::replacementProblem objects to is refused before any bytes are staged,
        // and is reported like any other write failure.
        if (const auto problem = files::replacementProblem(path)) throw files::WriteError(*problem);
        // The scratch file lives in the target folder itself, so place() only has to rename within
        // it.
        std::unique_ptr<Document> document(new Document{files::StagedFile(m_folder), path});
        document->file.append(bytes);
        document->file.finish(false);
        // Only the push is locked, so the staging and writing done by several threads run side by
        // side.
        const std::lock_guard lock(m_mutex);
        m_documents.push_back(std::move(document));
    } catch (const files::WriteError& e) {
        throw notSaved(path, e.message());
    }
}

PdfBatch::Placed PdfBatch::place() {
    const std::lock_guard lock(m_mutex);
    Placed placed;
    if (m_documents.empty()) return placed;
    // When the sync fails, nothing is renamed and the documents stay listed.
    if (!files::syncFilesIn(m_folder)) {
        placed.failure = QStringLiteral("Les fichiers de %1 n'ont pas pu être écrits sur le disque.")
                             .arg(QDir::toNativeSeparators(m_folder));
        return placed;
    }
    // The loop keeps going after a refused rename, so every document that can be placed is placed;
    // only the first failure's message is kept.
    for (const auto& document : m_documents) {
        if (document->file.moveTo(document->path)) {
            ++placed.count;
        } else if (!placed.failure) {
            // The rename is refused: on Windows, a file that another program holds open.
            placed.failure = notSaved(document->path, QStringLiteral("le fichier existant ne peut pas être remplacé "
                                                                     "(ouvert par un autre programme ou protégé)"))
                                 .message();
        }
    }
    // Documents whose move failed are dropped here together with their StagedFile.
    m_documents.clear();
    // Syncing the folder after the renames makes the new names durable; its failure is reported
    // only when no earlier failure was.
    if (!files::syncFolder(m_folder) && !placed.failure)
        placed.failure = QStringLiteral("Les fichiers de %1 n'ont pas pu être écrits sur le disque.")
                             .arg(QDir::toNativeSeparators(m_folder));
    return placed;
}

int PdfBatch::size() const {
    const std::lock_guard lock(m_mutex);
    return int(m_documents.size());
}

}  // namespace tav
