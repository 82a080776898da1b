/*
 * Checks BackupService's weekly rule against a fixed now, so the results never depend on the
 * clock. isBackupDue is true with no backup or one at least seven whole days old, and false for
 * anything newer or in the future. backupAgeDays rounds an age down to whole days.
 */
#include "core/backup/backup_service.h"

#include <gtest/gtest.h>

using tav::BackupService;

TEST(BackupDue, SevenWholeDaysMakeABackupDue) {
    const QDateTime now(QDate(2026, 3, 5), QTime(9, 7));
    struct Case {
        const char* what;
        std::optional<QDateTime> last;
        bool due;
    };
    const Case cases[] = {
        {"no backup", std::nullopt, true},
        {"an hour ago", now.addSecs(-3600), false},
        {"6 d 23 h", now.addDays(-7).addSecs(3600), false},
        {"7 d less 1 ms", now.addDays(-7).addMSecs(1), false},
        {"7 d", now.addDays(-7), true},
        {"30 d", now.addDays(-30), true},
        {"in the future", now.addDays(10), false},
    };
    for (const Case& c : cases) EXPECT_EQ(BackupService::isBackupDue(c.last, now), c.due) << c.what;
}

TEST(BackupDue, AgeInWholeDays) {
    const QDateTime now(QDate(2026, 3, 5), QTime(9, 7));
    EXPECT_EQ(BackupService::backupAgeDays(now.addSecs(-3600), now), 0);
    EXPECT_EQ(BackupService::backupAgeDays(now.addDays(-1), now), 1);
    // One second short of two days still counts as 1.
    EXPECT_EQ(BackupService::backupAgeDays(now.addDays(-2).addSecs(1), now), 1);
    EXPECT_EQ(BackupService::backupAgeDays(now.addDays(-6), now), 6);
}
