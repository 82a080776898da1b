// Renders every sample page of the screens' shared kit at 1366 × 768 under the application theme, and
// the kit's dialogs over it. With TAV_GALLERY_DIR set, the pictures are written there as PNG files to be
// looked at (the `kit_gallery` program shows the same pages on screen).
#include "support/kit_gallery.h"
#include "presentation/support/widget_fixtures.h"

#include "presentation/theme/app_theme.h"
#include "presentation/widgets/dialogs/modal_dialog.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

class KitGallery : public testing::ThemedTest {
protected:
    static void save(const QPixmap& picture, const QString& name) {
        testing::saveForLooking(picture, QStringLiteral("kit_") + name);
    }
};

TEST_F(KitGallery, EveryPageFitsTheSchoolComputersScreen) {
    const QList<gallery::Page> pages = gallery::pages();
    ASSERT_FALSE(pages.isEmpty());
    for (int i = 0; i < pages.size(); ++i) {
        std::unique_ptr<QWidget> page(pages[i].build());
        page->resize(1366 - 200, 768);  // beside the shell's sidebar
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        // Nothing asks for more room than the window has: what does not fit scrolls.
        EXPECT_LE(page->minimumSizeHint().width(), 1166) << pages[i].name.toStdString();
        EXPECT_LE(page->minimumSizeHint().height(), 768) << pages[i].name.toStdString();
        save(page->grab(), QString::number(i));
    }
}

TEST_F(KitGallery, DialogsOpenOverTheWindow) {
    std::unique_ptr<QWidget> window(gallery::window());
    window->resize(1366, 768);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (const QString& name : gallery::dialogNames()) {
        ModalDialog* dialog = gallery::openDialog(name, window.get());
        ASSERT_NE(dialog, nullptr) << name.toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const QRect card(dialog->card()->mapToGlobal(QPoint(0, 0)), dialog->card()->size());
        EXPECT_TRUE(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(card)) << name.toStdString();
        save(dialog->grab(), QStringLiteral("dialog_") + name);
        dialog->dismiss();
    }
}

}  // namespace
}  // namespace tav
