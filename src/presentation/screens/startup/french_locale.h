#pragma once

namespace tav {

// Puts the application in French (France) whatever the system's language: the default locale (dates,
// numbers, the date picker's names) and Qt's own texts (dialog buttons, text-editing menus), read from
// Qt's translation "qtbase_fr". Gives false when that translation cannot be loaded; the application then
// runs with Qt's English texts rather than not at all.
bool installFrenchLocale();

}  // namespace tav
