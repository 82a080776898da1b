/*
 * Tests the state container's entries over a temporary database file: the one shared database
 * object, the account entries and the signed-in name, the school settings entries and how they
 * fail, and the start values of the selection entries. Each test makes a fresh TempDatabase and a
 * container over its path, so no test sees another's rows. The database entry does not open its
 * file until the first query, and it closes when the container is destroyed. Settings are written
 * through the notifier, which stores them in the file and updates the entries that derive from
 * them, such as the academic year.
 */
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/providers/test_app.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::containerOver;
using testing::sampleConfig;
using testing::sampleUser;
using testing::TempDatabase;

// The container lives in an inner scope, so its destruction can be checked through the database
// pointer kept outside that scope.
TEST(DatabaseProvider, OneDatabaseForEveryRepositoryClosedWithTheContainer) {
    TempDatabase file;
    std::shared_ptr<AppDatabase> database;
    {
        auto container = containerOver(file.path());
        database = container->read(databaseProvider);
        // Reading the database entry only builds the object; the file stays unopened until an
        // entry runs a query.
        EXPECT_EQ(database->state(), sql::DatabaseBase::State::Made) << "creating the entry opens no file";
        EXPECT_FALSE(container->read(hasAnyUserProvider).value());
        // The hasAnyUser read is the first query, and it is what moves the state from Made to
        // Open.
        EXPECT_EQ(database->state(), sql::DatabaseBase::State::Open);
        // Every repository works over that one database.
        container->read(userRepositoryProvider).save(sampleUser(QStringLiteral("awa"), QStringLiteral("1234")));
        // Only a user was saved, so the student and promotion reads must return zero rows from the
        // same open connection without failing.
        EXPECT_EQ(container->read(studentRepositoryProvider).getAll(std::nullopt).size(), 0u);
        EXPECT_EQ(container->read(promotionRepositoryProvider)
                      .ofClass(QStringLiteral("2026-2027"), QStringLiteral("c"))
                      .size(),
                  0u);
    }
    // The container is gone but this pointer still holds the database, and its state shows that
    // destroying the container closed it.
    EXPECT_EQ(database->state(), sql::DatabaseBase::State::Closed);
}

TEST(AccountProviders, AccountsCountDeactivatedOnesListOnlyActiveOnes) {
    TempDatabase file;
    // The only account is saved with a third argument of false. hasAnyUser still counts it, but
    // userList leaves it out.
    file.saveUser(sampleUser(QStringLiteral("ancien"), QStringLiteral("1234"), false));
    auto container = containerOver(file.path());
    EXPECT_TRUE(container->read(hasAnyUserProvider).value());
    EXPECT_TRUE(container->read(userListProvider).value().empty());
}

TEST(AccountProviders, SignedInNameFollowsTheCurrentUser) {
    TempDatabase file;
    auto container = containerOver(file.path());
    EXPECT_FALSE(container->read(currentUserProvider).has_value()) << "every launch starts signed out";
    EXPECT_FALSE(container->read(currentUserNameProvider).has_value());

    UserModel user = sampleUser(QStringLiteral("awa"), QStringLiteral("1234"));
    // The first name has leading spaces and the last name has a trailing space. The signed-in name
    // trims both and joins them with one space, giving "Awa Ndiaye".
    user.firstName = QStringLiteral("  Awa");
    user.lastName = QStringLiteral("Ndiaye ");
    container->notifier(currentUserProvider).signIn(user);
    EXPECT_EQ(container->read(currentUserNameProvider), QStringLiteral("Awa Ndiaye"));

    // Signing out clears the current user, and the derived name follows it back to empty.
    container->notifier(currentUserProvider).signOut();
    EXPECT_FALSE(container->read(currentUserNameProvider).has_value());
}

TEST(ConfigProviders, AcademicYearFollowsTheSettings) {
    TempDatabase file;
    auto container = containerOver(file.path());
    EXPECT_FALSE(container->read(currentAcademicYearProvider).has_value()) << "no settings, no year";

    SchoolConfigModel config = sampleConfig();
    config.academicYear = QStringLiteral("2027-2028");
    container->notifier(schoolConfigNotifierProvider).saveConfig(config);
    EXPECT_EQ(container->read(currentAcademicYearProvider), QStringLiteral("2027-2028"));
    EXPECT_TRUE(container->read(schoolConfigExistsProvider).value());
    EXPECT_EQ(container->read(schoolConfigNotifierProvider).value()->name, config.name);
    EXPECT_EQ(file.config()->academicYear, QStringLiteral("2027-2028"));
}

TEST(ConfigProviders, UnreadableSettingsAreAnErrorAndGiveNoYear) {
    TempDatabase file;
    file.saveConfig();
    // The table is dropped after a real save, so the read fails on a query error instead of
    // finding no row. The exists entry must report that error rather than false.
    file.statement(QStringLiteral("DROP TABLE school_config_table"));
    auto container = containerOver(file.path());
    EXPECT_TRUE(container->read(schoolConfigExistsProvider).isError()) << "never read as \"no school yet\"";
    EXPECT_TRUE(container->read(schoolConfigProvider).isError());
    EXPECT_FALSE(container->read(currentAcademicYearProvider).has_value());
}

TEST(ConfigProviders, AFailedSaveChangesNothing) {
    TempDatabase file;
    file.saveConfig(sampleConfig(QStringLiteral("Avant")));
    auto container = containerOver(file.path());
    ASSERT_EQ(container->read(schoolConfigNotifierProvider).value()->name, QStringLiteral("Avant"));
    ASSERT_EQ(container->read(currentAcademicYearProvider), QStringLiteral("2026-2027"));

    // Closing the shared database makes the next save throw. The notifier's value and the derived
    // year must keep their earlier values.
    container->read(databaseProvider)->close();
    SchoolConfigModel changed = sampleConfig(QStringLiteral("Après"));
    changed.academicYear = QStringLiteral("2030-2031");
    EXPECT_THROW(container->notifier(schoolConfigNotifierProvider).saveConfig(changed), Error);
    EXPECT_EQ(container->read(schoolConfigNotifierProvider).value()->name, QStringLiteral("Avant"));
    EXPECT_EQ(container->read(currentAcademicYearProvider), QStringLiteral("2026-2027")) << "nothing was invalidated";
}

TEST(SelectionProviders, StartValues) {
    TempDatabase file;
    auto container = containerOver(file.path());
    EXPECT_EQ(container->read(selectedTermProvider), 1);
    EXPECT_TRUE(container->read(studentSearchProvider).isEmpty());
    EXPECT_FALSE(container->read(studentClassFilterProvider).has_value());
    // The attendance day starts at today with the time set to midnight.
    EXPECT_EQ(container->read(attendanceDateProvider), QDateTime(QDate::currentDate(), QTime(0, 0)));
}

TEST(SelectionProviders, RollCallDayKeepsOnlyTheDay) {
    TempDatabase file;
    auto container = containerOver(file.path());
    // set returns the value it stores, with the time of day dropped: 16:45 on 15 March 2027
    // becomes 00:00 on the same day.
    const QDateTime day = container->notifier(attendanceDateProvider).set(QDateTime(QDate(2027, 3, 15), QTime(16, 45)));
    EXPECT_EQ(day, QDateTime(QDate(2027, 3, 15), QTime(0, 0)));
    EXPECT_EQ(container->read(attendanceDateProvider), day);
}

}  // namespace
}  // namespace tav
