/*
 * Tests the sidebar's school header: the badge initials worked out from a school name, the name
 * and year labels, the badge colour read from the settings' logo text, and the logo picture. Each
 * sidebar test builds a ShellWorld with a chosen config, then changes it through setConfig, which
 * invalidates schoolConfigProvider; settle() lets the sidebar take in the new settings before the
 * checks.
 */
#include "presentation/screens/shell/sidebar.h"
#include "presentation/screens/shell/school_badge.h"
#include "presentation/shell/shell_world.h"
#include "presentation/widgets/labels/elided_label.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::sampleConfig;
using testing::settle;
using testing::ShellWorld;

TEST(SchoolBadge, InitialsOfTheFirstTwoWords) {
    // Runs of spaces or tabs separate words, only the first two words count, their first letters
    // are upper-cased (é gives É), and a blank or null name gives "?".
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("lycée moderne"), QStringLiteral("LM")},
        {QStringLiteral("  Groupe   scolaire  Les Baobabs "), QStringLiteral("GS")},
        {QStringLiteral("Excellence"), QStringLiteral("E")},
        {QStringLiteral("école\tnouvelle"), QStringLiteral("ÉN")},
        {QStringLiteral("   "), QStringLiteral("?")},
        {QString(), QStringLiteral("?")},
    };
    for (const auto& [name, initials] : cases) EXPECT_EQ(SchoolBadge::initialsOf(name), initials) << name.toStdString();
}

TEST(Sidebar, ShowsTheSchoolAndFollowsItsSettings) {
    SchoolConfigModel config = sampleConfig(QStringLiteral("Lycée Moderne de Thiès"));
    config.logo = QStringLiteral("#1B8E3E");
    ShellWorld world(config);
    Sidebar sidebar(*world.container);
    auto* badge = sidebar.findChild<SchoolBadge*>();
    EXPECT_EQ(sidebar.findChild<ElidedLabel*>(QStringLiteral("sidebarSchoolName"))->text(),
              QStringLiteral("Lycée Moderne de Thiès"));
    EXPECT_EQ(sidebar.findChild<QLabel*>(QStringLiteral("sidebarYear"))->text(), QStringLiteral("2026-2027"));
    EXPECT_EQ(badge->initials(), QStringLiteral("LM"));
    EXPECT_EQ(badge->colour(), QColor(0x1B, 0x8E, 0x3E));

    // No settings (none yet, or not read yet): the product stands in for the school.
    world.setConfig(std::nullopt);
    // The new settings reach the sidebar only once pending events have run, so every check after a
    // setConfig waits here first.
    settle();
    EXPECT_EQ(sidebar.findChild<ElidedLabel*>(QStringLiteral("sidebarSchoolName"))->text(),
              QStringLiteral("Le Tavelune"));
    EXPECT_TRUE(sidebar.findChild<QLabel*>(QStringLiteral("sidebarYear"))->isHidden());
    EXPECT_EQ(badge->initials(), QStringLiteral("LT"));
    EXPECT_EQ(badge->colour(), QColor(0x00, 0x69, 0xC7));

    // A logo text that is not a colour leaves the badge on the same colour it shows with no
    // settings.
    config.logo = QStringLiteral("vert");
    world.setConfig(config);
    settle();
    EXPECT_EQ(badge->colour(), QColor(0x00, 0x69, 0xC7)) << "a colour that does not read";
}

TEST(Sidebar, LogoPictureOnlyWhenItsFileReads) {
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("logo.png"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    SchoolConfigModel config = sampleConfig();
    config.logoImage = picture;
    ShellWorld world(config);
    Sidebar sidebar(*world.container);
    auto* badge = sidebar.findChild<SchoolBadge*>();
    EXPECT_TRUE(badge->showsPicture());

    // Three unusable cases: a file that is not a picture, a path with no file, and an empty path.
    // Each must drop the picture and bring the initials of the sample school back.
    for (const QString& unusable : {broken, folder.filePath(QStringLiteral("missing.png")), QString()}) {
        config.logoImage = unusable;
        world.setConfig(config);
        settle();
        EXPECT_FALSE(badge->showsPicture()) << unusable.toStdString();
        EXPECT_EQ(badge->initials(), QStringLiteral("LB"));
    }
}

}  // namespace
}  // namespace tav
