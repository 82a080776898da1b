/*
 * Checks that the theme's icons draw something: each name the screens ask for is rendered, once as
 * an icon and once as a pixmap, and counted by its non-transparent pixels. Names are checked at
 * the size the screens ask for, with service kinds going through ServiceKind. An unknown name must
 * draw nothing, and the icon and the pixmap of one name must give identical images.
 */
#include "presentation/theme/icons.h"
#include "presentation/screens/services/service_kind.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tav {
namespace {

// The single colour every icon is drawn in; inkedPixels counts alpha only, so the colour does not
// change the counts.
const QColor kInk(31, 95, 168);

// Renders at 18 × 18 with a device pixel ratio of 2.0 and counts the pixels whose alpha is above
// zero; converting to ARGB32 first makes pixel() carry the alpha whatever format the pixmap came
// in.
int inkedPixels(const QIcon& icon) {
    const QImage image = icon.pixmap(QSize(18, 18), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

// Each icon a section names is in the theme's table: a misspelt name would draw an empty square.
TEST(Icons, EveryIconOfTheSectionsIsDrawn) {
    // Each icon is kept with its name so that a failing check prints which name drew too little.
    std::vector<std::pair<QString, QIcon>> icons;
    auto add = [&icons](QStringView name, const QIcon& icon) { icons.emplace_back(name.toString(), icon); };
    // The names the screens ask for, by the icon size each asks at when it gives none.
    for (const QStringView name : {u"dashboard",
                                   u"pupils",
                                   u"classes",
                                   u"people",
                                   u"marks",
                                   u"timetable",
                                   u"payments",
                                   u"finance",
                                   u"services",
                                   u"attendance",
                                   u"report-card",
                                   u"promotion",
                                   u"globe",
                                   u"settings",
                                   u"sign-out",
                                   u"backup",
                                   u"construction",
                                   u"storage",
                                   u"cloud-upload",
                                   u"refresh",
                                   u"upload",
                                   u"person-add",
                                   u"document",
                                   u"person",
                                   u"school",
                                   u"calendar-cross",
                                   u"clock",
                                   u"receipt",
                                   u"pdf",
                                   u"arrow-left",
                                   u"trend-up",
                                   u"trend-down",
                                   u"wallet",
                                   u"warning-outline",
                                   u"minus-circle",
                                   u"arrow-in",
                                   u"arrow-out",
                                   u"all-done",
                                   u"phone",
                                   u"school-front",
                                   u"badge",
                                   u"padlock",
                                   u"person-off",
                                   u"tick-circle",
                                   u"verified",
                                   u"usb",
                                   u"printer-outline",
                                   u"key",
                                   u"eye",
                                   u"folder"}) {
        // Each name is checked both ways, since a screen may ask for either the QIcon or the
        // pixmap directly.
        add(name, theme::icon(name, kInk));
        add(name, QIcon(theme::iconPixmap(name, kInk, 18, 2.0)));
    }
    // These names are asked at 16 rather than the default, as their screens do.
    for (const QStringView name :
         {u"megaphone",      u"list",          u"download",     u"printer",    u"save",    u"calculator",
          u"forward",        u"edit",          u"chat",         u"info",       u"warning", u"error",
          u"close",          u"check",         u"search",       u"calendar",   u"plus",    u"more",
          u"chevron-left",   u"chevron-right", u"chevron-down", u"chevron-up", u"copy",    u"picture",
          u"broken-picture", u"trash"})
        add(name, theme::icon(name, kInk, 16));
    // The three service kinds all go under the label "service"; a failure here names the kind only
    // by its order in the output.
    for (const ServiceType type : {ServiceType::cantine, ServiceType::transport, ServiceType::internat})
        add(u"service", ServiceKind::icon(type, kInk, 18));
    // More than 20 inked pixels is required, so an empty square (0) or a few stray edge pixels
    // both fail.
    for (const auto& [what, icon] : icons) EXPECT_GT(inkedPixels(icon), 20) << qPrintable(what);
}

// One drawing for one thing: the icon and the pixmap of a name give the same pixels.
TEST(Icons, TheIconAndThePixmapOfANameAreOneDrawing) {
    // The pixmap is made at the same 18 × 18 and ratio 2.0 as the icon's pixmap below, so the
    // images can be compared pixel for pixel.
    const QImage byName = theme::iconPixmap(u"person-add", kInk, 18, 2.0).toImage();
    EXPECT_EQ(theme::icon(u"person-add", kInk).pixmap(QSize(18, 18), 2.0).toImage(), byName);
}

// hasIcon tells a known name from an unknown one, and the unknown one renders with zero inked
// pixels rather than some placeholder drawing.
TEST(Icons, AnUnknownNameDrawsNothing) {
    EXPECT_FALSE(theme::hasIcon(u"pas-une-icone"));
    EXPECT_TRUE(theme::hasIcon(u"trash"));
    EXPECT_EQ(inkedPixels(theme::icon(u"pas-une-icone", kInk)), 0);
}

}  // namespace
}  // namespace tav
