#pragma once

#include <QtGlobal>

#if defined(TAV_BUILDING_APP)
#define TAV_APP_EXPORT Q_DECL_EXPORT
#else
#define TAV_APP_EXPORT Q_DECL_IMPORT
#endif

class QMainWindow;

namespace tav {

// The application's single entry point: the host has started the toolkit and made its main
// window; the application fills it. The arguments are handed over and not read.
TAV_APP_EXPORT void runApplication(QMainWindow& window, const QStringList& arguments);

}  // namespace tav

// The same entry point under a plain C name, for an engine that loads the library by path and looks it up.
extern "C" TAV_APP_EXPORT void tav_run_application(QMainWindow* window, const QStringList* arguments);
