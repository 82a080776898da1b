/*
 * Tests small widgets of the kit through their public members. For Pill, it covers the close icon,
 * coloured parts, the fixed tone looks, and the static paint used in table cells. It also checks
 * ThinProgressBar clamping its ratio, SegmentedToggle and FilterChip signalling only when the user
 * changes them, and CodeChip copying its code and showing a message in the MessageBarHost found
 * from it.
 */
#include "presentation/widgets/labels/pill.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/buttons/code_chip.h"
#include "presentation/widgets/buttons/filter_chip.h"
#include "presentation/widgets/charts/thin_progress_bar.h"
#include "presentation/widgets/inputs/segmented_toggle.h"
#include "presentation/widgets/messages/message_bar_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(Pill, AChipsCloseIconReportsAClickAndOnlyWhenShown) {
    Pill chip(QStringLiteral("Aïssatou Guèye"), Pill::Tone::Outlined);
    // The close button is found as a child by its object name, before the pill is made closable.
    auto* close = chip.findChild<QToolButton*>(QStringLiteral("pillClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(chip.isClosable());
    chip.setClosable(true);
    chip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chip));
    EXPECT_TRUE(close->isVisible());
    QSignalSpy closed(&chip, &Pill::closeClicked);
    QTest::mouseClick(close, Qt::LeftButton);
    // closeClicked is emitted once for a single click on the close button.
    EXPECT_EQ(closed.count(), 1);
}

TEST(Pill, PartsKeepTheirOwnColoursAndTonesTheirMeaning) {
    Pill chip;
    // A part given without a colour follows the tone, so it changes with setTone. Parts given
    // their own colour keep it.
    chip.setParts({{QStringLiteral("Awa Diop")},
                   {QStringLiteral("sans porc"), theme::muted},
                   {QStringLiteral("-25%"), theme::primary}});
    // text joins the parts with single spaces.
    EXPECT_EQ(chip.text(), QStringLiteral("Awa Diop sans porc -25%"));
    EXPECT_EQ(chip.partColour(0), theme::primary);  // the tone's colour
    EXPECT_EQ(chip.partColour(1), theme::muted);
    EXPECT_EQ(chip.partColour(2), theme::primary);
    chip.setTone(Pill::Tone::Red);
    EXPECT_EQ(chip.partColour(0), theme::error);
    EXPECT_EQ(chip.partColour(1), theme::muted);
    // Empty parts take no room.
    const int width = chip.sizeHint().width();
    // The empty middle part is dropped from both text and width.
    chip.setParts({{QStringLiteral("Awa Diop")}, {QString(), theme::muted}, {QStringLiteral("-25%"), theme::primary}});
    EXPECT_LT(chip.sizeHint().width(), width);
    // No double space is left where the empty part was.
    EXPECT_EQ(chip.text(), QStringLiteral("Awa Diop -25%"));
    // The tone looks are pinned to exact RGB values, so any change to them fails here.
    EXPECT_EQ(Pill::look(Pill::Tone::Red).foreground, QColor(0xB3, 0x26, 0x1E));
    EXPECT_EQ(Pill::look(Pill::Tone::Red).background, QColor(0xFC, 0xE8, 0xE6));
    EXPECT_EQ(Pill::look(Pill::Tone::Sky).foreground, QColor(0x00, 0x95, 0xF0));
    EXPECT_EQ(Pill::look(Pill::Tone::Green).foreground, QColor(0x0F, 0x7A, 0x4A));
}

TEST(Pill, ATablePillIsWideEnoughForItsText) {
    // Drawn in a wide cell, a pill holds its whole text (no ellipsis).
    for (const QString& text :
         {QStringLiteral("Parti"), QStringLiteral("Inscrit"), QStringLiteral("Diplômé"), QStringLiteral("Suspendu")}) {
        // The cell is 200 pixels wide, far more than any of these words needs, so the pill's width
        // comes from its text and not from the cell.
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // paint returns the box it drew, whose width must equal widthFor(text, false) and leave at
        // least 20 pixels beyond the text's advance in textFont.
        const QRect box = Pill::paint(painter, QRect(0, 0, 200, 40), text, Pill::look(Pill::Tone::Red));
        EXPECT_EQ(box.width(), Pill::widthFor(text, false));
        EXPECT_GE(box.width() - 20, QFontMetrics(Pill::textFont()).horizontalAdvance(text));
    }
}

TEST(ThinProgressBar, ClampsItsRatio) {
    ThinProgressBar bar;
    // A ratio between 0 and 1 is kept as given.
    bar.setRatio(0.4);
    EXPECT_DOUBLE_EQ(bar.ratio(), 0.4);
    bar.setRatio(1.7);  // a class over capacity stays full
    EXPECT_DOUBLE_EQ(bar.ratio(), 1.0);
    // A negative ratio is clamped to 0.
    bar.setRatio(-3);
    EXPECT_DOUBLE_EQ(bar.ratio(), 0.0);
    bar.setRatio(std::nan(""));  // 0 / 0
    EXPECT_DOUBLE_EQ(bar.ratio(), 0.0);
}

// The segment named "segment_1" and segment(1) are both index 1, so the second click hits the
// segment already chosen.
TEST(SegmentedToggle, ReportsTheUsersChoiceOnce) {
    SegmentedToggle toggle({QStringLiteral("Ce mois"), QStringLiteral("Année entière")});
    toggle.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toggle));
    QSignalSpy changed(&toggle, &SegmentedToggle::currentChanged);
    EXPECT_EQ(toggle.currentIndex(), 0);
    QTest::mouseClick(toggle.findChild<QAbstractButton*>(QStringLiteral("segment_1")), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    QTest::mouseClick(toggle.segment(1), Qt::LeftButton);  // already chosen
    EXPECT_EQ(changed.count(), 1);
    // The toggle takes arrow keys itself, so it needs the focus first.
    toggle.setFocus();
    QTest::keyClick(&toggle, Qt::Key_Left);
    EXPECT_EQ(toggle.currentIndex(), 0);
    EXPECT_EQ(changed.count(), 2);
    toggle.setCurrentIndex(1);  // set by the program: not reported
    EXPECT_EQ(changed.count(), 2);
    // After setCurrentIndex only segment 1 is checked, even though nothing was signalled.
    EXPECT_TRUE(toggle.segment(1)->isChecked());
    EXPECT_FALSE(toggle.segment(0)->isChecked());
}

TEST(FilterChip, TogglesOnClickAndSpace) {
    FilterChip chip(QStringLiteral("Impayés seulement"));
    chip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chip));
    // toggled is expected twice, once for the click that ticks the chip and once for the Space
    // that unticks it.
    QSignalSpy toggled(&chip, &FilterChip::toggled);
    QTest::mouseClick(&chip, Qt::LeftButton);
    EXPECT_TRUE(chip.isChecked());
    chip.setFocus();
    QTest::keyClick(&chip, Qt::Key_Space);
    EXPECT_FALSE(chip.isChecked());
    EXPECT_EQ(toggled.count(), 2);
}

TEST(CodeChip, AClickCopiesTheCodeAndSaysSo) {
    // The chip is placed inside a main window, and MessageBarHost::find(chip) must then return a
    // host for it.
    QMainWindow window;
    auto* chip = new CodeChip(QStringLiteral("PAR-7K2M-Q9XD"));
    window.setCentralWidget(chip);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The clipboard is cleared so the expected text can only come from the click.
    QApplication::clipboard()->clear();
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("PAR-7K2M-Q9XD"));
    MessageBarHost* host = MessageBarHost::find(chip);
    ASSERT_NE(host, nullptr);
    // The message is read from the host found for the chip.
    EXPECT_EQ(host->currentText(), QStringLiteral("Code copié"));
    delete host;
}

}  // namespace
}  // namespace tav
