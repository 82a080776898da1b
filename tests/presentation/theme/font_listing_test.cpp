#include "presentation/theme/font_listing.h"

#include <QFontDatabase>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace tav {
namespace {

TEST(FontListing, ItsOwnerMayGoAtOnce) {
    // The window that started it may go before the listing ends: its end is awaited, and the fonts are there.
    for (int i = 0; i < 3; ++i) {
        auto owner = std::make_unique<QObject>();
        listFontsInBackground(*owner);
        owner.reset();
    }
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

}  // namespace
}  // namespace tav
