/*
 * Checks BusyButton's busy state: while busy it is disabled, keeps its text, size and size hint,
 * and ignores mouse and Space clicks. Leaving the busy state gives back whatever enabled state it
 * had, and busyChanged fires only on real changes.
 */
#include "presentation/widgets/buttons/busy_button.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(BusyButton, WhileBusyIsDisabledKeepsItsSizeAndIgnoresClicks) {
    BusyButton button(QStringLiteral("Se connecter"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();
    // Size and hint are taken before going busy so that a relayout caused by the busy state would
    // show up.
    const QSize before = button.size();
    const QSize hintBefore = button.sizeHint();

    button.setBusy(true);
    EXPECT_TRUE(button.isBusy());
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.text(), QStringLiteral("Se connecter"));
    EXPECT_EQ(button.sizeHint(), hintBefore);
    EXPECT_EQ(button.size(), before);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);

    button.setBusy(false);
    EXPECT_TRUE(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// A button disabled before going busy stays disabled after: setBusy(false) restores, it does not
// force enabled.
TEST(BusyButton, GivesBackTheEnabledStateItHadBefore) {
    BusyButton button(QStringLiteral("Vérifier"), theme::ButtonVariant::Text);
    button.setEnabled(false);
    button.setBusy(true);
    button.setBusy(false);
    EXPECT_FALSE(button.isEnabled());
}

TEST(BusyButton, ReportsChangesOnce) {
    BusyButton button(QStringLiteral("Enregistrer"));
    QSignalSpy spy(&button, &BusyButton::busyChanged);
    button.setBusy(true);
    // The repeated setBusy(true) is no change, so two signals are expected: true, then false.
    button.setBusy(true);
    button.setBusy(false);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(spy.at(1).at(0).toBool());
}

// The busy button draws a progress ring instead of its label: what it shows changes, its size does not.
TEST(BusyButton, PaintsTheIndicatorInPlaceOfTheText) {
    BusyButton button(QStringLiteral("Créer le compte"));
    button.resize(220, 44);
    button.show();
    const QImage idle = button.grab().toImage();
    button.setBusy(true);
    const QImage busy = button.grab().toImage();
    // Same size but different pixels: the indicator replaces the label without resizing.
    EXPECT_EQ(idle.size(), busy.size());
    EXPECT_NE(idle, busy);
}

}  // namespace
}  // namespace tav
