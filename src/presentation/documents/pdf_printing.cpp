#include "presentation/documents/pdf_printing.h"

#include "core/pdf/pdf_output.h"
#include "platform/error/error.h"
#include "platform/pdf_print/pdf_print_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#endif

namespace tav {

namespace {

// The folder of the library that holds this code, where the printing module is built and installed beside it
// (on Windows, the program's folder, where its libraries are).
QString ownFolder() {
#ifndef Q_OS_WIN
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&printPdfDocument), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
#endif
    return QCoreApplication::applicationDirPath();
}

// The printing module, loaded on first use and kept.
QLibrary& printingModule() {
    static QLibrary module(QDir(ownFolder()).filePath(QString::fromLatin1(pdfprint::kModule)));
    if (!module.isLoaded() && !module.load())
        throw Error(QStringLiteral("Le module d'impression n'a pas pu être chargé : réinstallez l'application."));
    return module;
}

// The module's entry point `name`.
template <class Function>
Function printingEntry(const char* name) {
    const auto entry = reinterpret_cast<Function>(printingModule().resolve(name));
    if (!entry) throw Error(QStringLiteral("Le module d'impression n'est pas celui de cette version : réinstallez "
                                           "l'application."));
    return entry;
}

}  // namespace

void renderPdfToPrinter(const QByteArray& bytes, QPrinter& printer) {
    QString error;
    printingEntry<pdfprint::RenderFunction>(pdfprint::kRenderEntry)(&bytes, &printer, &error);
    if (!error.isEmpty()) throw Error(error);
}

void printPdfDocument(const QByteArray& bytes, const QString& name, QWidget* parent) {
    const QString jobName = PdfOutput::sanitize(name);
    QString error;
    printingEntry<pdfprint::PrintFunction>(pdfprint::kPrintEntry)(&bytes, &jobName, parent, &error);
    if (!error.isEmpty()) throw Error(error);
}

}  // namespace tav
