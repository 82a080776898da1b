#include "app_entry.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Le Tavelune"));
    window.resize(1280, 800);

    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    tav::runApplication(window, arguments);

    window.show();
    return qt.exec();
}
