#include "app_entry.h"

#include "presentation/documents/show_pdf_options.h"
#include "presentation/screens/shell/brand_mark.h"
#include "presentation/screens/startup/app_root.h"
#include "presentation/screens/startup/cut_off_restores.h"
#include "presentation/screens/startup/french_locale.h"
#include "presentation/screens/startup/ui_probe.h"
#include "presentation/theme/app_theme.h"
#include "presentation/theme/font_listing.h"
#include "presentation/widgets/behaviour/after_first_frame.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QApplication>

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace tav {

void runApplication(QMainWindow& window, const QStringList& arguments) {
    Q_UNUSED(arguments);
    startUiProbeFromEnvironment(&window);
    listFontsInBackground(window);
    installFrenchLocale();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) AppTheme::apply(*app);
    window.setWindowTitle(QStringLiteral("Le Tavelune"));
    // Every window of the application (and so the taskbar) shows the product's mark. It is given once the first
    // frame is on the screen: drawn at seven sizes and handed to the window system, it takes a good part of the
    // time the sign-in page needs for that frame, and the page does not show it.
    runAfterFirstFrame(window, [] { QApplication::setWindowIcon(BrandMark::applicationIcon()); });
    setSavedNoticePresenter([](QWidget* screen, const QString& text, std::function<void()> open) {
        MessageBars::showAction(screen, text, QStringLiteral("Ouvrir"), std::move(open));
    });
    // A restore that a power cut left midway is settled before anything opens the database, the window showing
    // how far it is; a journal that could not be acted on is told on the first screen.
    settleCutOffRestoresThenStart(window, [&window](const std::optional<QString>& notice) {
        // The window owns the root, so the container and its database go when the window does.
        auto* root = new AppRoot(&window);
        window.setCentralWidget(root);
        if (notice) tellOnFirstScreen(root->router(), *notice);
    });
}

}  // namespace tav

void tav_run_application(QMainWindow* window, const QStringList* arguments) {
    tav::runApplication(*window, arguments ? *arguments : QStringList());
}
