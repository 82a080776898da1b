// The start-up benchmark's floor: what any program of ours does before it shows anything, and no more.
// The toolkit, the French locale, the application's theme and an empty main window placed as the
// application places its own, shown until the benchmark ends the process.
#include "linux/main_window_fit.h"
#include "presentation/screens/startup/french_locale.h"
#include "presentation/theme/app_theme.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quenrod"));
    QCoreApplication::setApplicationName(QStringLiteral("orbanel"));
    tav::installFrenchLocale();
    tav::AppTheme::apply(qt);
    QMainWindow window;
    tav::host::placeMainWindow(window);
    window.setWindowTitle(QStringLiteral("orbanel"));
    window.show();
    return qt.exec();
}
