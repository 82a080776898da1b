#include "presentation/documents/pdf_printing.h"

#include "core/pdf/pdf_output.h"
#include "platform/error/error.h"
#include "platform/pdf/device_painter.h"
#include "platform/printing/printing_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <exception>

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
    if (dladdr(reinterpret_cast<void*>(&printDocument), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
#endif
    return QCoreApplication::applicationDirPath();
}

// The printing module, loaded on first use and kept.
QLibrary& printingModule() {
    static QLibrary module(QDir(ownFolder()).filePath(QString::fromLatin1(printing::kModule)));
    if (!module.isLoaded() && !module.load())
        throw Error(QStringLiteral("Le module d'impression n'a pas pu être chargé : réinstallez l'application."));
    return module;
}

// The module's entry point `name`.
template <class Function>
Function printingEntry(const char* name) {
    const auto entry = reinterpret_cast<Function>(printingModule().resolve(name));
    if (!entry)
        throw Error(
            QStringLiteral("Le module d'impression n'est pas celui de cette version : réinstallez "
                           "l'application."));
    return entry;
}

}  // namespace

void printDocument(const pdf::Pages& pages, const QString& name, QWidget* parent) {
    const QString jobName = PdfOutput::sanitize(name);
    // The module's frames are C: what goes wrong while drawing comes back as a text.
    const printing::DrawPages draw = [&pages](QPagedPaintDevice& printer) -> QString {
        try {
            pdf::printPages(pages, printer);
            return {};
        } catch (const Error& e) {
            return e.message();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    };
    QString error;
    printingEntry<printing::PrintFunction>(printing::kPrintEntry)(&jobName, parent, &draw, &error);
    if (!error.isEmpty()) throw Error(error);
}

}  // namespace tav
