#pragma once

class QObject;

namespace tav {

// The toolkit lists the system's fonts the first time a text is measured, which on the sign-in page falls in
// the middle of building it. Listed on a worker as soon as the application starts, they are ready by then,
// while the theme, the database and the page are made. The listing is awaited when `owner` goes, so that it
// never outlives the toolkit.
void listFontsInBackground(QObject& owner);

}  // namespace tav
