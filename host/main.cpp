// orbanel on Linux: starts the toolkit, opens the main window sized as on Windows, hands it to the application and,
// once its first frame is on the screen, makes the native services ready in the Windows host's order.
#include "app_entry.h"
#include "linux/main_window_fit.h"
#include "linux/native_services.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    // Where the per-user preferences go (QSettings): the company, then the product, as in the Windows version block.
    QCoreApplication::setOrganizationName(QStringLiteral("Quenrod"));
    QCoreApplication::setApplicationName(QStringLiteral("orbanel"));

    QMainWindow window;
    tav::host::placeMainWindow(window);

    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    tav::runApplication(window, arguments);
    // The title bar is the host's, as on Windows, where the application's own title does not reach it.
    window.setWindowTitle(QStringLiteral("orbanel"));

    window.show();
    // The native services follow the first frame: the sign-in page needs none of them.
    tav::host::registerNativeServicesAfterFirstFrame(window);
    // The window, and with it the application's state and database, is destroyed on return.
    return qt.exec();
}
