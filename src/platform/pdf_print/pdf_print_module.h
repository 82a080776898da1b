#pragma once

// The printing of PDF documents, a module of its own that the application loads the first time a document is
// printed: the PDF engine and the print support it needs would otherwise be loaded at every start, for what a
// school does a few times a day. The module is built beside the application's libraries.

#include <QByteArray>
#include <QString>

class QPrinter;
class QWidget;

namespace tav::pdfprint {

// The module's file name without its platform's prefix and suffix. On Windows the host's printing plug-in
// carries it, in the program's folder.
#ifdef Q_OS_WIN
inline constexpr char kModule[] = "printingplugin";
#else
inline constexpr char kModule[] = "tav_pdf_print";
#endif

// The system print dialog over `parent`, then every page of `pdf` printed; nothing when the user cancels.
// `error` receives the reason of a failure in French and stays empty otherwise.
using PrintFunction = void (*)(const QByteArray* pdf, const QString* jobName, QWidget* parent, QString* error);
inline constexpr char kPrintEntry[] = "tav_pdf_print";

// Every page of `pdf` drawn onto `printer`, fitted in its printable area; `error` as above.
using RenderFunction = void (*)(const QByteArray* pdf, QPrinter* printer, QString* error);
inline constexpr char kRenderEntry[] = "tav_pdf_render";

}  // namespace tav::pdfprint
