#include "presentation/theme/app_theme.h"
#include "presentation/support/widget_fixtures.h"

#include "presentation/theme/colors.h"
#include "presentation/widgets/inputs/pin_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tav {
namespace {

class AppThemeTest : public testing::ThemedTest {
protected:
    // The colour of a line edit's outline, read halfway down its left edge.
    static QRgb outline(QLineEdit* edit) {
        const QImage picture = edit->grab().toImage();
        return picture.pixel(0, picture.height() / 2);
    }
};

TEST_F(AppThemeTest, PageBackgroundAndAccent) {
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xF5, 0xF7, 0xFA));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0x00, 0x69, 0xC7));
    EXPECT_EQ(QApplication::font().pixelSize(), 14);
}

TEST_F(AppThemeTest, FieldOutlinesFollowFocusAndError) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* plain = new QLineEdit;
    auto* focused = new QLineEdit;
    auto* wrong = new QLineEdit;
    wrong->setProperty("error", true);
    auto* wrongFocused = new QLineEdit;
    wrongFocused->setProperty("error", true);
    for (QLineEdit* edit : {plain, focused, wrong, wrongFocused}) layout->addWidget(edit);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QApplication::setActiveWindow(&page);
    focused->setFocus();
    EXPECT_EQ(outline(plain), QColor(0xDD, 0xE3, 0xEC).rgb());
    EXPECT_EQ(outline(focused), QColor(0x00, 0x69, 0xC7).rgb());
    EXPECT_EQ(outline(wrong), QColor(0xB3, 0x26, 0x1E).rgb());
    // A field in error shows the focus too: its red outline as thick as the focus ring.
    wrongFocused->setFocus();
    const QImage picture = wrongFocused->grab().toImage();
    EXPECT_EQ(picture.pixel(1, picture.height() / 2), QColor(0xB3, 0x26, 0x1E).rgb());
    EXPECT_EQ(outline(wrong), QColor(0xB3, 0x26, 0x1E).rgb());
}

// A focused control shows the application's ring only: the style's own focus rectangle (Fusion's faint box, the
// dotted one round a label) is drawn nowhere, whatever the control.
TEST_F(AppThemeTest, TheStyleDrawsNoFocusRectangleOfItsOwn) {
    QPushButton button(QStringLiteral("Exporter"));
    button.resize(120, 40);
    QImage picture(120, 40, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QStyleOptionFocusRect option;
    option.initFrom(&button);
    option.rect = QRect(4, 4, 112, 32);
    option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    option.backgroundColor = Qt::white;
    {
        QPainter painter(&picture);
        button.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &button);
    }
    QImage white(120, 40, QImage::Format_ARGB32);
    white.fill(Qt::white);
    EXPECT_EQ(picture, white);
}

TEST_F(AppThemeTest, PinFieldStillMasksWithBullets) {
    PinField field;
    field.setText(QStringLiteral("2580"));
    EXPECT_EQ(field.displayText(), QStringLiteral("••••"));
    field.show();
    EXPECT_EQ(field.displayText(), QStringLiteral("••••"));
}

}  // namespace
}  // namespace tav
