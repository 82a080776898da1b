/*
 * Makes pictures for a person to look at, and does so only when TAV_SCREENSHOTS is set. One test
 * snapshots the shell for the director and the teacher; for the director it also snapshots an
 * opened section, the network dialog and the state after sign-out. The other test draws every
 * named icon white on a dark strip and saves it as icons.png in that folder.
 */
#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/shell/sidebar.h"
#include "presentation/screens/shell/user_footer.h"
#include "presentation/shell/shell_world.h"
#include "presentation/theme/app_theme.h"
#include "presentation/theme/icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::sampleConfig;
using testing::settle;
using testing::ShellWorld;
using testing::snapshot;

// Pictures of the shell for a person to look at: only when TAV_SCREENSHOTS names a folder.
TEST(ShellLook, Pictures) {
    if (qEnvironmentVariableIsEmpty("TAV_SCREENSHOTS")) GTEST_SKIP() << "TAV_SCREENSHOTS not set";
    AppTheme::apply(*qApp);
    // Each role gets its own ShellWorld and its own shell, so nothing carries over from one role's
    // pictures to the next.
    for (const UserRole role : {UserRole::directeur, UserRole::enseignant}) {
        SchoolConfigModel config = sampleConfig(QStringLiteral("Groupe scolaire Les Baobabs de Ziguinchor"));
        config.logo = QStringLiteral("#1B8E3E");
        ShellWorld world(config);
        world.signIn(role);
        world.network->setUpAtStart(true);
        // Only the teacher's world gets a backup, stamped now, before the shell is built.
        if (role == UserRole::enseignant) world.writeBackup(QDateTime::currentDateTime());
        AppShell shell(*world.container);
        shell.resize(1280, 800);
        shell.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
        // The network answers only after the window is shown, so the snapshot shows that answer
        // settled in.
        world.network->answer(false);
        settle();
        snapshot(&shell, QStringLiteral("shell_") + UserRoleX::name(role));
        if (role != UserRole::directeur) continue;

        shell.selectSection(4);
        settle();
        snapshot(&shell, QStringLiteral("shell_directeur_notes"));
        QTest::mouseClick(shell.findChild<QAbstractButton*>(QStringLiteral("networkBadge")), Qt::LeftButton);
        settle();
        snapshot(&shell, QStringLiteral("shell_network_dialog"));
        // Closes every other visible top-level window, such as the dialog the badge click opened,
        // before the sign-out button is clicked.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &shell && top->isVisible()) top->close();
        settle();
        QTest::mouseClick(shell.sidebar()->footer()->signOutButton(), Qt::LeftButton);
        settle();
        snapshot(&shell, QStringLiteral("shell_sign_out"));
    }
}

// Every icon large, to judge the drawing.
TEST(ShellLook, Icons) {
    const QString folder = qEnvironmentVariable("TAV_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "TAV_SCREENSHOTS not set";
    constexpr QStringView kNames[] = {u"dashboard",   u"pupils",       u"classes", u"people",       u"marks",
                                      u"timetable",   u"payments",     u"finance", u"services",     u"attendance",
                                      u"report-card", u"promotion",    u"globe",   u"settings",     u"sign-out",
                                      u"backup",      u"construction", u"storage", u"cloud-upload", u"refresh"};
    // Twenty names, so the sheet is 20 × 56 = 1120 pixels wide.
    constexpr int kCount = int(std::size(kNames));
    QPixmap sheet(kCount * 56, 56);
    sheet.fill(QColor(0x16, 0x23, 0x3A));
    QPainter p(&sheet);
    // Each 48-pixel icon sits 4 pixels in from its 56-pixel square, which leaves a 4-pixel margin
    // on every side: icon 2 starts at x = 2 × 56 + 4 = 116.
    for (int i = 0; i < kCount; ++i) p.drawPixmap(i * 56 + 4, 4, theme::iconPixmap(kNames[i], Qt::white, 48));
    p.end();
    sheet.save(QDir(folder).filePath(QStringLiteral("icons.png")));
}

}  // namespace
}  // namespace tav
