#include "app_entry.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    // Where the per-user preferences go (QSettings): the company, then the product.
    QCoreApplication::setOrganizationName(QStringLiteral("Quenrod"));
    QCoreApplication::setApplicationName(QStringLiteral("orbanel"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Le Tavelune"));
    window.setMinimumSize(960, 640);
    window.resize(1280, 800);

    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    tav::runApplication(window, arguments);

    window.show();
    // The window, and with it the application's state and database, is destroyed on return.
    return qt.exec();
}
