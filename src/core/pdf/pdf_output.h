#pragma once

#include <QByteArray>
#include <QString>

namespace tav {

// What the user chose to do with a document just built.
enum class PdfAction { preview, save, print };

// Where documents go and how they leave the application: the "Le Tavelune" folder in the
// user's Documents, its sub-folders, cleaned file names and opening (printing
// belongs to the screens: presentation/documents/pdf_printing.h). Failures are
// tav::Error with a French message.
class PdfOutput {
public:
    // Documents/Le Tavelune.
    static QString rootFolder();
    // The sub-folder of the output folder, created with its parents when missing. "/" nests
    // folders; each part is cleaned like a file name and "." or ".." never names a folder,
    // so nothing is ever written outside the output folder.
    static QString folder(const QString& subFolder);
    // "Bulletins/<class>_T<term>": where the report cards of a whole class go.
    static QString classFolder(const QString& className, int term);
    // Each \ / : * ? " < > | (and control character) becomes "_", ends are trimmed, and an
    // empty result is "document".
    static QString sanitize(const QString& name);
    // Each \ / : * ? " < > | (and control character) becomes "_"; nothing else changes.
    static QString replaceReserved(const QString& name);
    // Writes the bytes as <cleaned name>.pdf in the sub-folder (replacing a file of that name,
    // never leaving a half-written one) and gives the file's path.
    static QString save(const QByteArray& bytes, const QString& name, const QString& subFolder);
    // The same under a file name already cleaned, extension included.
    static QString writeFile(const QByteArray& bytes, const QString& fileName, const QString& subFolder);
    // As writeFile (written beside and renamed over, never half-written), but not forced to the disk:
    // for a batch of files, which `syncFolder` then forces there all at once.
    static QString writeFileUnsynced(const QByteArray& bytes, const QString& fileName, const QString& subFolder);
    // Forces the files written in the sub-folder to the disk.
    static void syncFolder(const QString& subFolder);
    // Opens a file with the program the system associates with it.
    static void openFile(const QString& path);
    // Opens a folder in the system's file manager; a failure says that the folder could not be opened.
    static void openFolder(const QString& path);
    // The message of a folder that could not be opened: where to find it by hand.
    static QString folderNotOpenedText(const QString& path);
};

}  // namespace tav
