/*
 * Sets French (France) as the default locale, then loads Qt's French qtbase translation from Qt's
 * translations folder into a translator owned by the application object.
 */
#include "presentation/screens/startup/french_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tav {

bool installFrenchLocale() {
    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);

    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // When loading fails, nothing is installed, but the default locale set above stays French.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace tav
