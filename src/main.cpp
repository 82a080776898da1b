#include "app_entry.h"

#include "presentation/screens/startup/app_root.h"
#include "presentation/screens/startup/french_locale.h"
#include "presentation/theme/app_theme.h"

#include <QApplication>

#include <QMainWindow>
#include <QStringList>

namespace tav {

void runApplication(QMainWindow& window, const QStringList& arguments) {
    Q_UNUSED(arguments);
    installFrenchLocale();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) AppTheme::apply(*app);
    window.setWindowTitle(QStringLiteral("Le Tavelune"));
    // The window owns the root, so the container and its database go when the window does.
    window.setCentralWidget(new AppRoot(&window));
}

}  // namespace tav
