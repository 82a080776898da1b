// The screens' shared kit on sample pages, to look at under the theme.
//   kit_gallery                       the window, first page
//   kit_gallery --page N              the window on page N (from 0)
//   kit_gallery --dialog NAME         and a dialog opened over it (see tav::gallery::dialogNames)
#include "kit_gallery.h"

#include "presentation/theme/app_theme.h"

#include <QApplication>
#include <QListWidget>
#include <QLocale>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    tav::AppTheme::apply(app);
    QWidget* window = tav::gallery::window();
    window->resize(1366, 768);
    window->show();
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--page")); at >= 0 && at + 1 < args.size()) {
        if (auto* list = window->findChild<QListWidget*>(QStringLiteral("galleryPages")))
            list->setCurrentRow(args.at(at + 1).toInt());
    }
    if (const qsizetype at = args.indexOf(QStringLiteral("--dialog")); at >= 0 && at + 1 < args.size()) {
        const QString name = args.at(at + 1);
        QTimer::singleShot(300, window, [window, name] { tav::gallery::openDialog(name, window); });
    }
    return app.exec();
}
