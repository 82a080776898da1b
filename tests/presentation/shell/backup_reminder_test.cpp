/*
 * Tests how the backup providers read the archives that ShellWorld writes: the last backup's time,
 * the list of archives, and the rule that a backup is due once seven whole days have passed. The
 * list and the due flag are recomputed only when lastBackupProvider is invalidated, never by the
 * folder changing alone. In a director's shell the BackupReminder shows a warning strip while a
 * backup is due and hides, taking no room, once one is made. It also stays hidden while the due
 * flag is pending, failed or false.
 */
#include "presentation/screens/shell/backup_reminder.h"
#include "platform/error/error.h"
#include "presentation/providers/backup_providers.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/shell/shell_world.h"
#include "presentation/widgets/messages/info_strip.h"

#include <QFileInfo>
#include <QPromise>

#include <memory>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::settle;
using testing::ShellWorld;

TEST(BackupProviders, NoArchiveMeansNoDateNoListAndABackupDue) {
    ShellWorld world;
    auto& c = *world.container;
    // An empty backup folder gives no date, an empty list and a backup due.
    EXPECT_EQ(c.read(lastBackupProvider).value(), std::nullopt);
    EXPECT_TRUE(c.read(backupListProvider).value().isEmpty());
    EXPECT_TRUE(c.read(needsBackupProvider).value());
}

TEST(BackupProviders, DueFromSevenWholeDaysOnly) {
    const QDateTime now = QDateTime::currentDateTime();
    const std::vector<std::pair<QDateTime, bool>> cases{
        {now.addDays(-7).addSecs(60 * 60), false},  // six days and 23 hours ago
        {now.addDays(-7).addSecs(-5), true},
        {now.addDays(-30), true},
        {now.addDays(2), false},  // a clock set back since
    };
    // Each case gets a fresh world, so the archive of one case never affects the next; the cut-off
    // is seven whole days, and a time in the future counts as not due.
    for (const auto& [modified, due] : cases) {
        ShellWorld world;
        world.writeBackup(modified);
        EXPECT_EQ(world.container->read(needsBackupProvider).value(), due) << modified.toString().toStdString();
    }
}

TEST(BackupProviders, ListIsFullPathsNewestFirstAndFollowsTheLastBackup) {
    ShellWorld world;
    const QDateTime now = QDateTime::currentDateTime();
    const QString older = world.writeBackup(now.addDays(-10), QStringLiteral("a.tavelune"));
    auto& c = *world.container;
    EXPECT_EQ(c.read(backupListProvider).value(), QStringList{older});

    const QString newer = world.writeBackup(now.addSecs(-60), QStringLiteral("b.tavelune"));
    // The new archive is not seen until lastBackupProvider is invalidated; after that the list is
    // rebuilt newest first, b then a.
    EXPECT_EQ(c.read(backupListProvider).value(), QStringList{older}) << "nothing watches the folder itself";
    c.invalidate(lastBackupProvider);
    EXPECT_EQ(c.read(backupListProvider).value(), (QStringList{newer, older}));
    EXPECT_TRUE(QFileInfo(newer).isAbsolute());
    // Times are compared in whole seconds, so sub-second precision in file times does not matter.
    EXPECT_EQ(c.read(lastBackupProvider).value()->toSecsSinceEpoch(), now.addSecs(-60).toSecsSinceEpoch());
    EXPECT_FALSE(c.read(needsBackupProvider).value());
}

// The director's shell on screen, no backup ever made: the reminder shows.
class DirectorShell : public ::testing::Test {
protected:
    void SetUp() override {
        world.signIn(UserRole::directeur);
        shell = std::make_unique<AppShell>(*world.container);
        shell->resize(1280, 800);
        shell->show();
        settle();
        reminder = shell->backupReminder();
        // A fatal failure here skips the test body, so each test can rely on the reminder being
        // shown.
        ASSERT_TRUE(reminder->isVisible());
    }

    ShellWorld world;
    std::unique_ptr<AppShell> shell;
    BackupReminder* reminder = nullptr;
};

TEST_F(DirectorShell, ShownWhileABackupIsDueAndGoneOnceOneIsMade) {
    EXPECT_EQ(reminder->strip()->text(),
              QStringLiteral("Vos données ne sont sauvegardées nulle part depuis plus d'une semaine."));
    EXPECT_EQ(reminder->strip()->trailingText(), QStringLiteral("Paramètres → Sauvegarde"));
    EXPECT_EQ(reminder->strip()->tone(), InfoStrip::Tone::Warning);
    EXPECT_EQ(reminder->strip()->foreground(), QColor(0xA0, 0x5A, 0x00));
    EXPECT_EQ(reminder->strip()->background(), QColor(0xFD, 0xF0, 0xDC));
    // The section screen's top is recorded so the test can check that it moves up once the
    // reminder hides.
    const int screenTop = shell->sectionScreen()->y();

    // What the backup tab does after a new backup.
    world.writeBackup(QDateTime::currentDateTime());
    world.container->invalidate(lastBackupProvider);
    settle();
    EXPECT_FALSE(reminder->isVisible());
    EXPECT_LT(shell->sectionScreen()->y(), screenTop) << "the hidden banner takes no room";
}

// Changing section neither moves the reminder nor shows the new section a turn of the event loop late.
TEST_F(DirectorShell, ReminderStaysInPlaceWhileTheSectionsChange) {
    const QRect place = reminder->geometry();

    struct MoveCounter : QObject {
        int moves = 0;
        // Counts every move and resize of the reminder; returning false lets the events through
        // unchanged.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Move || event->type() == QEvent::Resize) ++moves;
            return false;
        }
    } counter;
    reminder->installEventFilter(&counter);
    for (const int section : {1, 2, 13, 0}) {
        shell->selectSection(section);
        // Checked before settle: the new section must be visible at once, not one event-loop turn
        // later.
        EXPECT_TRUE(shell->sectionScreen()->isVisible()) << section;
        settle();
        EXPECT_EQ(reminder->geometry(), place) << section;
    }
    EXPECT_EQ(counter.moves, 0);
}

TEST(BackupReminder, HiddenWhileTheAnswerIsUnknownOrFailed) {
    // The promise is started but never finished, so its future stays pending for the whole test
    // and stands for a result still being computed.
    QPromise<bool> never;
    never.start();
    struct Case {
        const char* name;
        std::function<void(state::Container&)> prepare;
    };
    const std::vector<Case> cases{
        {"computing",
         [&](state::Container& c) {
             c.overrideWith(needsBackupProvider, [&](state::Ref&) { return never.future(); });
         }},
        {"failed",
         [](state::Container& c) {
             // A provider that throws puts needsBackupProvider in its error state.
             c.overrideWith(needsBackupProvider, [](state::Ref&) -> bool {
                 throw Error(QStringLiteral("Dossier des sauvegardes illisible"));
             });
         }},
        {"not_due", [](state::Container& c) { c.overrideWithValue(needsBackupProvider, false); }},
    };
    for (const Case& test : cases) {
        ShellWorld world;
        test.prepare(*world.container);
        QWidget host;
        // The reminder is parented to `host`, so it is destroyed with `host` at the end of each
        // pass.
        auto* reminder = new BackupReminder(*world.container, &host);
        host.show();
        settle();
        EXPECT_FALSE(reminder->isVisible()) << test.name;
    }
}

}  // namespace
}  // namespace tav
