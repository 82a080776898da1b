/*
 * Renders the icons of each screen section's enum, of the theme's action and glyph sets, and of
 * three service types at 18 px and device pixel ratio 2, and expects each to ink more than 20
 * pixels. A second test expects three sections' own enum values to give exactly the image the
 * theme draws for one shared name. A third expects a name the theme does not know to report false
 * from hasIcon and to render with no opaque pixel. The helper inkedPixels is the only measure, and
 * it counts pixels by alpha alone.
 */
#include "presentation/theme/icons.h"
#include "presentation/screens/attendance/attendance_icons.h"
#include "presentation/screens/finance/money_icons.h"
#include "presentation/screens/grades/marks_icons.h"
#include "presentation/screens/payments/payment_icons.h"
#include "presentation/screens/portal/portal_icons.h"
#include "presentation/screens/services/service_kind.h"
#include "presentation/screens/settings/settings_icons.h"
#include "presentation/screens/shell/shell_icons.h"
#include "presentation/screens/staff/staff_icons.h"
#include "presentation/screens/students/students_icons.h"
#include "presentation/theme/action_icons.h"
#include "presentation/theme/glyphs.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tav {
namespace {

// Ink colour passed to every icon call; inkedPixels looks only at alpha, so the colour chosen does
// not change any count.
const QColor kInk(31, 95, 168);

// Renders at 18x18 logical size and ratio 2.0, so the image is 36x36 physical pixels (1296 at
// most); converting to ARGB32 first gives qAlpha a real alpha channel whatever format the pixmap
// had.
int inkedPixels(const QIcon& icon) {
    const QImage image = icon.pixmap(QSize(18, 18), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

// Each icon a section names is in the theme's table: a misspelt name would draw an empty square.
TEST(Icons, EveryIconOfTheSectionsIsDrawn) {
    // Each icon is paired with a label such as "money 3", so a failing expectation names the
    // family and the enum index.
    std::vector<std::pair<QString, QIcon>> icons;
    // Formats the family name and index into the label and stores it with the icon, to be checked
    // after all are gathered.
    auto add = [&icons](const char* family, int i, const QIcon& icon) {
        icons.emplace_back(QStringLiteral("%1 %2").arg(QLatin1String(family)).arg(i), icon);
    };
    // Each loop covers enum values 0 through the named member, cast to int, which relies on that
    // enum's values being consecutive from 0.
    for (int i = 0; i <= int(shell::Icon::Refresh); ++i) add("shell", i, shell::icon(shell::Icon(i), kInk));
    // Shell icons are checked twice: once as a QIcon and once through the pixmap function at the
    // same size and ratio, wrapped in a QIcon so inkedPixels can take it.
    for (int i = 0; i <= int(shell::Icon::Refresh); ++i)
        add("shell pixmap", i, QIcon(shell::iconPixmap(shell::Icon(i), kInk, 18, 2.0)));
    for (int i = 0; i <= int(students::Icon::ArrowLeft); ++i)
        add("students", i, students::icon(students::Icon(i), kInk));
    for (int i = 0; i <= int(money::Icon::ArrowOut); ++i) add("money", i, money::icon(money::Icon(i), kInk));
    for (int i = 0; i <= int(payments::Icon::Lock); ++i) add("payments", i, payments::icon(payments::Icon(i), kInk));
    // Attendance is checked by its one named member, AllDone, labelled with index 0.
    add("attendance", 0, attendance::icon(attendance::Icon::AllDone, kInk));
    for (int i = 0; i <= int(marks::Icon::Download); ++i) add("marks", i, marks::icon(marks::Icon(i), kInk));
    for (int i = 0; i <= int(staff::Icon::Badge); ++i) add("staff", i, staff::icon(staff::Icon(i), kInk));
    for (int i = 0; i <= int(settings::Icon::Usb); ++i) add("settings", i, settings::icon(settings::Icon(i), kInk));
    for (int i = 0; i <= int(portal::Icon::Key); ++i) add("portal", i, portal::icon(portal::Icon(i), kInk));
    for (int i = 0; i <= int(theme::ActionIcon::Chat); ++i)
        add("action", i, theme::actionIcon(theme::ActionIcon(i), kInk));
    for (int i = 0; i <= int(theme::Glyph::Trash); ++i) add("glyph", i, theme::glyphIcon(theme::Glyph(i), kInk));
    // Service types are listed by name rather than looped, and the label carries each one's int
    // value.
    for (const ServiceType type : {ServiceType::cantine, ServiceType::transport, ServiceType::internat})
        add("service", int(type), ServiceKind::icon(type, kInk, 18));
    // A floor of 20 inked pixels out of up to 1296 tells a drawn shape from an empty or nearly
    // empty square.
    for (const auto& [what, icon] : icons) EXPECT_GT(inkedPixels(icon), 20) << qPrintable(what);
}

// One drawing for one thing: asking by name or through a section gives the same pixels.
TEST(Icons, ASectionsIconIsTheNamedOne) {
    // QImage equality compares pixels, so each section must map its enum value to this very
    // drawing with the same ink, size and ratio.
    const QImage byName = theme::iconPixmap(u"person-add", kInk, 18, 2.0).toImage();
    EXPECT_EQ(staff::icon(staff::Icon::PersonAdd, kInk).pixmap(QSize(18, 18), 2.0).toImage(), byName);
    EXPECT_EQ(students::icon(students::Icon::AddPerson, kInk).pixmap(QSize(18, 18), 2.0).toImage(), byName);
    // Settings is compared through its pixmap function directly, without passing through QIcon.
    EXPECT_EQ(settings::iconPixmap(settings::Icon::PersonAdd, kInk, 18, 2.0).toImage(), byName);
}

TEST(Icons, AnUnknownNameDrawsNothing) {
    // hasIcon tells known names from unknown ones; theme::icon still returns an icon for an
    // unknown name, and the test expects it to hold no opaque pixel.
    EXPECT_FALSE(theme::hasIcon(u"pas-une-icone"));
    EXPECT_TRUE(theme::hasIcon(u"trash"));
    EXPECT_EQ(inkedPixels(theme::icon(u"pas-une-icone", kInk)), 0);
}

}  // namespace
}  // namespace tav
