#include "app_entry.h"

#include <QMainWindow>
#include <QStringList>

namespace tav {

void runApplication(QMainWindow& window, const QStringList& arguments) {
    Q_UNUSED(arguments);
    window.setWindowTitle(QStringLiteral("Le Tavelune"));
}

}  // namespace tav
