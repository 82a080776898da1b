#pragma once

// The system print dialog, a module of its own that the application loads the first time a document is
// printed: Qt's print support would otherwise be loaded at every start, for what a school does a few times
// a day. The module only asks where to print; the application draws the pages onto the printer chosen,
// through a call back. It is built beside the application's libraries.

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace tav::printing {

// The module's file name without its platform's prefix and suffix. On Windows the host's printing plug-in
// carries it, in the program's folder.
#ifdef Q_OS_WIN
inline constexpr char kModule[] = "printingplugin";
#else
inline constexpr char kModule[] = "tav_printing";
#endif

// Draws the document onto the printer; gives why it could not in French, or an empty text.
using DrawPages = std::function<QString(QPagedPaintDevice& printer)>;

// The system print dialog over `parent` for a job named `jobName`, A4 portrait with 2 cm margins offered;
// when the user prints, `draw` is called with the printer. Nothing happens when the user cancels. `error`
// receives the reason of a failure in French and stays empty otherwise.
using PrintFunction = void (*)(const QString* jobName, QWidget* parent, const DrawPages* draw, QString* error);
inline constexpr char kPrintEntry[] = "tav_print";

}  // namespace tav::printing
