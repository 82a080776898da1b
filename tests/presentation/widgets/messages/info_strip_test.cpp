/*
 * Checks the coloured message widgets. Each InfoStrip tone has fixed text and background colours,
 * and the test reads them from the strip's accessors, from its text label's palette and from
 * painted pixels. The strip shows its text as plain text and shows its trailing label only once
 * one is set. Its height for a given width is computed again after text and font changes. ErrorBox
 * is visible only while it holds a message, and its colours equal those of the red case.
 */
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/messages/error_box.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tav {
namespace {

// One row of the parameterised tone test: the name becomes the test's suffix through the lambda
// given to INSTANTIATE_TEST_SUITE_P, and the two colours are what the strip must report and paint
// for that tone.
struct ToneCase {
    const char* name;
    InfoStrip::Tone tone;
    QColor text;
    QColor background;
};

class InfoStripTones : public ::testing::TestWithParam<ToneCase> {};

// Checks each colour in three places: the accessors, the palette of the label found as
// infoStripText, and the grabbed image. The strip is resized to 400 by 50 before the grab, so
// pixel (200, 2), halfway across and two rows below the top, lies inside it on the background;
// comparing .rgb() ignores alpha.
TEST_P(InfoStripTones, PaintTheirColours) {
    const ToneCase& c = GetParam();
    InfoStrip strip(c.tone, QStringLiteral("Ce code ne sera plus jamais affiché."));
    EXPECT_EQ(strip.foreground(), c.text);
    EXPECT_EQ(strip.background(), c.background);
    auto* text = strip.findChild<QLabel*>(QStringLiteral("infoStripText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), c.text);
    strip.resize(400, 50);
    const QImage picture = strip.grab().toImage();
    EXPECT_EQ(picture.pixelColor(200, 2).rgb(), c.background.rgb());
}

// Three cases, one per tone; the name generator returns each case's name, so a failure reads as
// Cases/InfoStripTones.PaintTheirColours/red, for example.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfoStripTones,
    ::testing::Values(ToneCase{"amber", InfoStrip::Tone::Warning, QColor(0xA0, 0x5A, 0x00), QColor(0xFD, 0xF0, 0xDC)},
                      ToneCase{"blue", InfoStrip::Tone::Info, QColor(0x00, 0x69, 0xC7), QColor(0xE3, 0xF0, 0xFC)},
                      ToneCase{"red", InfoStrip::Tone::Error, QColor(0xB3, 0x26, 0x1E), QColor(0xFC, 0xE8, 0xE6)}),
    [](const auto& info) { return std::string(info.param.name); });

// The strip is created with new under a parent that owns and deletes it. The markup in the text
// has to stay literal because the label's format is PlainText. The trailing label exists from
// construction but stays hidden until setTrailingText gives it a value.
TEST(InfoStrip, KeepsTextsPlainAndShowsTheTrailingTextOnlyWhenGiven) {
    QWidget parent;
    auto* strip = new InfoStrip(InfoStrip::Tone::Warning, QStringLiteral("Classes inconnues : <i>6e A</i>"), &parent);
    auto* trailing = strip->findChild<QLabel*>(QStringLiteral("infoStripTrailing"));
    ASSERT_NE(trailing, nullptr);
    EXPECT_EQ(strip->findChild<QLabel*>(QStringLiteral("infoStripText"))->textFormat(), Qt::PlainText);
    EXPECT_TRUE(trailing->isHidden());
    strip->setTrailingText(QStringLiteral("Paramètres → Sauvegarde"));
    EXPECT_FALSE(trailing->isHidden());
    EXPECT_EQ(strip->trailingText(), QStringLiteral("Paramètres → Sauvegarde"));
}

// The strip's height follows its text and font at a given width, asked again after each change.
TEST(InfoStrip, HeightForAWidthFollowsTheTextAndTheFont) {
    // Every height is asked at the same width of 300, so only the text changes between readings.
    // Going back to the short text must give exactly the one-line height again, so no earlier,
    // taller answer may be kept.
    InfoStrip strip(InfoStrip::Tone::Warning, QStringLiteral("Court."));
    const int oneLine = strip.heightForWidth(300);
    const QString longText =
        QStringLiteral("Vos données ne sont sauvegardées nulle part depuis plus d'une semaine, ").repeated(4);
    strip.setText(longText);
    const int wrapped = strip.heightForWidth(300);
    EXPECT_GT(wrapped, oneLine);
    // At 2000 pixels the long text needs fewer lines than at 300, so the strip is shorter.
    EXPECT_LT(strip.heightForWidth(2000), wrapped);
    strip.setText(QStringLiteral("Court."));
    EXPECT_EQ(strip.heightForWidth(300), oneLine);

    // A fresh strip, so the font set on its inner label is the only change; the strip's answer
    // must grow, so it follows the label rather than a size fixed at construction.
    InfoStrip large(InfoStrip::Tone::Info, QStringLiteral("Court."));
    auto* text = large.findChild<QLabel*>(QStringLiteral("infoStripText"));
    const int before = large.heightForWidth(300);
    text->setFont(theme::font(28));
    EXPECT_GT(large.heightForWidth(300), before);
}

// The parent is shown so that isVisible reflects the box's own state. clear drops the message to
// nullopt and hides the box again, and the object name is fixed as errorBox.
TEST(ErrorBox, ShowsOnlyWhileItHoldsAMessage) {
    QWidget parent;
    auto* box = new ErrorBox(&parent);
    parent.show();
    EXPECT_FALSE(box->isVisible());
    box->setMessage(QStringLiteral("Identifiant ou code PIN incorrect"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("Identifiant ou code PIN incorrect"));
    EXPECT_EQ(box->foreground(), QColor(0xB3, 0x26, 0x1E));
    EXPECT_EQ(box->background(), QColor(0xFC, 0xE8, 0xE6));
    box->setMessage(QStringLiteral("Les deux codes PIN ne correspondent pas"));
    EXPECT_EQ(box->message(), QStringLiteral("Les deux codes PIN ne correspondent pas"));
    box->clear();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->message(), std::nullopt);
    EXPECT_EQ(box->objectName(), QStringLiteral("errorBox"));
}

}  // namespace
}  // namespace tav
