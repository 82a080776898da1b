/*
 * Checks that installFrenchLocale makes the default locale French (France), starting from US
 * English, so that Qt's month and day names and its own widget texts come out in French.
 */
#include "presentation/screens/startup/french_locale.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(FrenchLocale, QtsOwnTextsAndDateNamesAreFrenchWhateverTheSystem) {
    // Starting from US English means the checks below can pass only if the install changed the
    // default.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(installFrenchLocale()) << "qtbase_fr.qm comes with qt6-translations-l10n";
    EXPECT_EQ(QLocale().language(), QLocale::French);
    EXPECT_EQ(QLocale().territory(), QLocale::France);
    EXPECT_EQ(QLocale().monthName(3), QStringLiteral("mars"));
    EXPECT_EQ(QLocale().dayName(1), QStringLiteral("lundi"));
    // The standard buttons of dialogs and the line edits' menu.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("Co&ller"));
}

}  // namespace
}  // namespace tav
