#include "presentation/theme/font_listing.h"

#include <QFontDatabase>
#include <QObject>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace tav {
namespace {

TEST(FontListing, IsOverWhenItsOwnerGoes) {
    auto owner = std::make_unique<QObject>();
    listFontsInBackground(*owner);
    owner.reset();
    // Nothing of it still runs once the window that started it is gone, and the fonts are there.
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

}  // namespace
}  // namespace tav
