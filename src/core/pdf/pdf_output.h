#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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
    // Opens a file with the program the system associates with it.
    static void openFile(const QString& path);
    // Opens a folder in the system's file manager; a failure says that the folder could not be opened.
    static void openFolder(const QString& path);
    // The message of a folder that could not be opened: where to find it by hand.
    static QString folderNotOpenedText(const QString& path);
};

// Documents written as one batch into a sub-folder of the output folder (a class's report cards), from several
// threads at once. Each is written beside its name without being forced to the disk by itself; place() then
// forces them all there at once and puts each under its name, its folder forced there after. A quit or a power
// cut before then leaves scratch files for the next clean-up, never a part of a document under its name. What
// is not placed is removed when the batch goes.
class PdfBatch {
public:
    // The sub-folder is created when missing. Throws Error.
    explicit PdfBatch(const QString& subFolder);
    ~PdfBatch();
    PdfBatch(const PdfBatch&) = delete;
    PdfBatch& operator=(const PdfBatch&) = delete;

    // Writes one document, to be put in place under `fileName` (cleaned, extension included), replacing a file
    // of that name. Throws Error as writeFile does.
    void add(const QByteArray& bytes, const QString& fileName);

    struct Placed {
        int count = 0;                   // documents in place
        std::optional<QString> failure;  // the first that could not be, in French
    };
    // Puts every document added in place, each that can be.
    Placed place();
    int size() const;

private:
    struct Document;
    QString m_folder;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Document>> m_documents;
};

}  // namespace tav
