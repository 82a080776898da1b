/*
 * Checks UserRepository: its static helpers for PIN and recovery digests and for recovery codes,
 * then saving, sign-in, PIN reset and change, deactivation, listing and name lookup, on a fresh
 * database per test. Accounts are built by account(), which stores digests of one fixed PIN and
 * one fixed recovery code. storedRow() reads rows straight from the users table, so the tests can
 * see what the repository wrote without going back through it. Sign-in and reset normalize the
 * user name; the tests pin down exactly which inputs are trimmed or case-folded and which are not.
 */
#include "data/repositories/user_repository.h"

#include "database/app_database.h"
#include "platform/error/error.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace tav {
namespace {

// PIN that every account() starts with. Sign-in tests use it as the right answer.
const QString kPin = QStringLiteral("1234");
// Recovery code whose digest every account() stores, unless a test clears it.
const QString kRecoveryCode = QStringLiteral("ABCD-EFGH");

// Builds an account with digests already computed, as a stored row holds them. isActive defaults
// to true, and lastLoginAt starts empty so sign-in stamping can be observed.
UserModel account(const QString& id, const QString& username, const QString& lastName, bool isActive = true) {
    return UserModel{
        .id = id,
        .firstName = QStringLiteral("Awa"),
        .lastName = lastName,
        .username = username,
        .pinHash = UserRepository::hashPin(kPin),
        .role = UserRole::directeur,
        .phone = QStringLiteral("771234567"),
        .recoveryHash = UserRepository::hashRecovery(kRecoveryCode),
        .isActive = isActive,
        .lastLoginAt = std::nullopt,
        .createdAt = QDateTime(QDate(2025, 9, 1), QTime(8, 0, 0)),
    };
}

// The test-owned folder is declared first, so it exists before the database path inside it is
// built.
class UserRepositoryTest : public ::testing::Test {
protected:
    // The stored row, read without the repository.
    UsersTableData storedRow(const QString& id) {
        // Queries the table directly. value() expects the row to be present.
        const auto& t = m_db.usersTable();
        return m_db.select(t).where(t.id == id).getSingleOrNull().value();
    }

    QTemporaryDir m_dir;
    AppDatabase m_db{m_dir.filePath(QStringLiteral("letavelune.db"))};
    UserRepository m_repo{m_db};
};

// Known digests: a database taken over from the legacy program holds digests of exactly this form.
TEST(UserRepositoryDigests, KnownValues) {
    struct Case {
        const char* what;
        QString digest;
        const char* expected;
    };
    const Case cases[] = {
        {"PIN 1234", UserRepository::hashPin(QStringLiteral("1234")),
         "527d599485294cc6502b1f54091cfc12c284793d65336f5088e106e344025677"},
        {"PIN 1234 with a trailing blank", UserRepository::hashPin(QStringLiteral("1234 ")),
         "d8b10d31a687ecfd9af9cf6e36ec30e537eba4d1792f089f2d4fa43ef59358b6"},
        {"empty PIN", UserRepository::hashPin(QString()),
         "99488cf4da5d0a62d7ff941770b5887adf28385f059a80ac07a5b36964e21975"},
        {"recovery code", UserRepository::hashRecovery(QStringLiteral("ABCD-EFGH")),
         "8765671fce18e8cf71d7c78862d2f939668c3dc97a4fe4d7b370137cc6a5c530"},
        {"recovery code in lower case with blanks", UserRepository::hashRecovery(QStringLiteral("  abcd-efgh \t")),
         "8765671fce18e8cf71d7c78862d2f939668c3dc97a4fe4d7b370137cc6a5c530"},
    };
    // Each case names its input on failure. The dash check follows, outside the table.
    for (const Case& c : cases) EXPECT_EQ(c.digest, QLatin1String(c.expected)) << c.what;
    EXPECT_NE(UserRepository::hashRecovery(QStringLiteral("ABCDEFGH")),
              UserRepository::hashRecovery(QStringLiteral("ABCD-EFGH")));
}

TEST(UserRepositoryRecoveryCodes, ShapeAndAlphabet) {
    const QRegularExpression shape(
        QStringLiteral("^[ABCDEFGHJKLMNPQRSTUVWXYZ2-9]{4}-[ABCDEFGHJKLMNPQRSTUVWXYZ2-9]{4}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString code = UserRepository::generateRecoveryCode();
        EXPECT_TRUE(shape.match(code).hasMatch()) << code.toStdString();
        seen.insert(code);
    }
    // Allows up to four repeats among the 200 generated codes.
    EXPECT_GT(seen.size(), 195);  // 32^8 codes: a repeat among 200 is practically impossible
}

// The user name "  A.Ndiaye " is stored as "a.ndiaye". The role is stored as its enum name, and
// the digests are written unchanged.
TEST_F(UserRepositoryTest, SaveStoresNameLowerCasedAndTrimmedAndRoleByName) {
    UserModel user = account(QStringLiteral("usr_1"), QStringLiteral("  A.Ndiaye "), QStringLiteral("Ndiaye"));
    user.role = UserRole::comptable;
    m_repo.save(user);
    const UsersTableData row = storedRow(QStringLiteral("usr_1"));
    EXPECT_EQ(row.username, QStringLiteral("a.ndiaye"));
    EXPECT_EQ(row.role, QStringLiteral("comptable"));
    EXPECT_EQ(row.pinHash, UserRepository::hashPin(kPin));
    EXPECT_EQ(row.recoveryHash, UserRepository::hashRecovery(kRecoveryCode));
}

// A deactivated account is saved to check that a correct PIN is still refused.
TEST_F(UserRepositoryTest, SignIn) {
    m_repo.save(account(QStringLiteral("usr_1"), QStringLiteral("awa"), QStringLiteral("Ndiaye")));
    m_repo.save(account(QStringLiteral("usr_2"), QStringLiteral("old"), QStringLiteral("Sarr"), false));
    struct Case {
        const char* what;
        QString username;
        QString pin;
        bool signsIn;
    };
    // The name is trimmed and case-folded before lookup. The PIN must match exactly, so "1234 "
    // fails.
    const Case cases[] = {
        {"exact name and PIN", QStringLiteral("awa"), kPin, true},
        {"name with capitals and blanks", QStringLiteral("  AWA  "), kPin, true},
        {"wrong PIN", QStringLiteral("awa"), QStringLiteral("4321"), false},
        {"PIN with a trailing blank", QStringLiteral("awa"), QStringLiteral("1234 "), false},
        {"unknown name", QStringLiteral("fatou"), kPin, false},
        {"deactivated account", QStringLiteral("old"), kPin, false},
    };
    for (const Case& c : cases) {
        const std::optional<UserModel> user = m_repo.authenticate(c.username, c.pin);
        EXPECT_EQ(user.has_value(), c.signsIn) << c.what;
    }
    // Even when the PIN is right, refusing a deactivated account must not stamp its sign-in time.
    EXPECT_FALSE(storedRow(QStringLiteral("usr_2")).lastLoginAt.has_value());
}

TEST_F(UserRepositoryTest, SignInReturnsThePreviousSignInTimeAndStoresNow) {
    m_repo.save(account(QStringLiteral("usr_1"), QStringLiteral("awa"), QStringLiteral("Ndiaye")));
    // One second back allows for stored times being coarser than the clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    const std::optional<UserModel> first = m_repo.authenticate(QStringLiteral("awa"), kPin);
    ASSERT_TRUE(first.has_value());
    // The returned model carries the sign-in time from before this call (none on a first sign-in),
    // while the row is stamped with now.
    EXPECT_FALSE(first->lastLoginAt.has_value());
    const std::optional<sql::DateTime> stored = storedRow(QStringLiteral("usr_1")).lastLoginAt;
    ASSERT_TRUE(stored.has_value());
    EXPECT_GE(stored->toQDateTime(), before);

    const std::optional<UserModel> second = m_repo.authenticate(QStringLiteral("awa"), kPin);
    ASSERT_TRUE(second.has_value());
    ASSERT_TRUE(second->lastLoginAt.has_value());
    // The second sign-in returns exactly what the first one stored.
    EXPECT_EQ(*second->lastLoginAt, stored->toQDateTime());
}

TEST_F(UserRepositoryTest, FailedSignInWritesNothing) {
    m_repo.save(account(QStringLiteral("usr_1"), QStringLiteral("awa"), QStringLiteral("Ndiaye")));
    // Wrong PIN: no model is returned, and the row keeps an empty lastLoginAt.
    EXPECT_FALSE(m_repo.authenticate(QStringLiteral("awa"), QStringLiteral("0000")).has_value());
    EXPECT_FALSE(storedRow(QStringLiteral("usr_1")).lastLoginAt.has_value());
}

// The reset lookup normalizes both the name and the code like their own helpers. It succeeds for a
// deactivated account, but fails without a stored recovery digest.
TEST_F(UserRepositoryTest, ResetWithRecoveryCode) {
    m_repo.save(account(QStringLiteral("usr_1"), QStringLiteral("awa"), QStringLiteral("Ndiaye")));
    m_repo.save(account(QStringLiteral("usr_2"), QStringLiteral("old"), QStringLiteral("Sarr"), false));
    UserModel noRecovery = account(QStringLiteral("usr_3"), QStringLiteral("moussa"), QStringLiteral("Diop"));
    // This account has no recovery digest, so no code can reset it.
    noRecovery.recoveryHash = std::nullopt;
    m_repo.save(noRecovery);

    struct Case {
        const char* what;
        QString username;
        QString code;
        bool resets;
    };
    const Case cases[] = {
        {"right code", QStringLiteral("awa"), kRecoveryCode, true},
        {"code in lower case with blanks, name in capitals", QStringLiteral(" AWA"), QStringLiteral(" abcd-efgh "),
         true},
        {"deactivated account with the right code", QStringLiteral("old"), kRecoveryCode, true},
        {"code without its dash", QStringLiteral("awa"), QStringLiteral("ABCDEFGH"), false},
        {"wrong code", QStringLiteral("awa"), QStringLiteral("ABCD-EFGJ"), false},
        {"account without recovery digest", QStringLiteral("moussa"), kRecoveryCode, false},
        {"unknown name", QStringLiteral("fatou"), kRecoveryCode, false},
    };
    // Each case gets its own new PIN, "90" plus a two-digit counter: 9000, 9001, 9002, and so on.
    // The first two cases both reset awa, so its final PIN is 9001.
    int n = 0;
    for (const Case& c : cases) {
        const QString newPin = QStringLiteral("90%1").arg(n++, 2, 10, QLatin1Char('0'));
        const std::optional<UserModel> user = m_repo.resetPinWithRecovery(c.username, c.code, newPin);
        // ASSERT, because the checks that follow need the returned account.
        ASSERT_EQ(user.has_value(), c.resets) << c.what;
        if (!user) continue;
        EXPECT_EQ(user->pinHash, UserRepository::hashPin(newPin)) << c.what;
        const UsersTableData row = storedRow(user->id);
        EXPECT_EQ(row.pinHash, UserRepository::hashPin(newPin)) << c.what;
        // The recovery digest is kept, so the same code works again for a later reset.
        EXPECT_EQ(row.recoveryHash, UserRepository::hashRecovery(kRecoveryCode)) << c.what;  // kept: serves again
        EXPECT_FALSE(row.lastLoginAt.has_value()) << c.what;                                 // not a sign-in
    }
    // Failed attempts left the PIN of the account without recovery untouched.
    EXPECT_EQ(storedRow(QStringLiteral("usr_3")).pinHash, UserRepository::hashPin(kPin));
    // The active account now signs in with its last new PIN only.
    EXPECT_FALSE(m_repo.authenticate(QStringLiteral("awa"), kPin).has_value());
    // 9001 from the second case replaced 9000 from the first.
    EXPECT_TRUE(m_repo.authenticate(QStringLiteral("awa"), QStringLiteral("9001")).has_value());
    // The deactivated one still cannot sign in.
    EXPECT_FALSE(m_repo.authenticate(QStringLiteral("old"), QStringLiteral("9002")).has_value());
}

// Only pinHash may differ: the whole row is compared after the old digest is put back.
TEST_F(UserRepositoryTest, ChangePinWritesOnlyTheDigest) {
    m_repo.save(account(QStringLiteral("usr_1"), QStringLiteral("awa"), QStringLiteral("Ndiaye")));
    const UsersTableData before = storedRow(QStringLiteral("usr_1"));
    m_repo.changePin(QStringLiteral("usr_1"), QStringLiteral("5678"));
    // An unknown id is expected to return without throwing.
    m_repo.changePin(QStringLiteral("usr_absent"), QStringLiteral("5678"));  // no such row: nothing changes

    UsersTableData after = storedRow(QStringLiteral("usr_1"));
    EXPECT_EQ(after.pinHash, UserRepository::hashPin(QStringLiteral("5678")));
    after.pinHash = before.pinHash;
    // Relies on UsersTableData equality over all columns, so a stray write to any other column
    // fails here.
    EXPECT_EQ(after, before);
    EXPECT_FALSE(m_repo.authenticate(QStringLiteral("awa"), kPin).has_value());
    EXPECT_TRUE(m_repo.authenticate(QStringLiteral("awa"), QStringLiteral("5678")).has_value());
}

// Deactivation keeps the row: the name stays taken and the account still counts for hasAnyUser. It
// no longer signs in or appears in getAll.
TEST_F(UserRepositoryTest, DeactivateEndsSignInButKeepsTheAccountAndItsName) {
    m_repo.save(account(QStringLiteral("usr_1"), QStringLiteral("awa"), QStringLiteral("Ndiaye")));
    m_repo.save(account(QStringLiteral("usr_2"), QStringLiteral("fatou"), QStringLiteral("Ba")));
    m_repo.deactivate(QStringLiteral("usr_1"));

    UsersTableData row = storedRow(QStringLiteral("usr_1"));
    EXPECT_FALSE(row.isActive);
    EXPECT_FALSE(m_repo.authenticate(QStringLiteral("awa"), kPin).has_value());
    EXPECT_TRUE(m_repo.usernameExists(QStringLiteral("awa")));
    EXPECT_TRUE(m_repo.hasAnyUser());
    const std::vector<UserModel> listed = m_repo.getAll();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().id, QStringLiteral("usr_2"));
}

TEST_F(UserRepositoryTest, ListAndExistence) {
    EXPECT_FALSE(m_repo.hasAnyUser());
    EXPECT_TRUE(m_repo.getAll().empty());

    // Saved in the order Sow, Ba, Diop (deactivated), Fall.
    m_repo.save(account(QStringLiteral("usr_1"), QStringLiteral("s"), QStringLiteral("Sow")));
    m_repo.save(account(QStringLiteral("usr_2"), QStringLiteral("b"), QStringLiteral("Ba")));
    m_repo.save(account(QStringLiteral("usr_3"), QStringLiteral("d"), QStringLiteral("Diop"), false));
    m_repo.save(account(QStringLiteral("usr_4"), QStringLiteral("f"), QStringLiteral("Fall")));

    std::vector<QString> names;
    for (const UserModel& u : m_repo.getAll()) names.push_back(u.lastName);
    // getAll leaves out Diop and is expected to give Ba, Fall, Sow, not the save order.
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Ba"), QStringLiteral("Fall"), QStringLiteral("Sow")}));

    // Only a deactivated account left: it still counts as an account.
    QTemporaryDir dir;
    // A second database, so that its only account can be a deactivated one.
    AppDatabase other(dir.filePath(QStringLiteral("letavelune.db")));
    UserRepository repo(other);
    repo.save(account(QStringLiteral("usr_9"), QStringLiteral("x"), QStringLiteral("X"), false));
    EXPECT_TRUE(repo.hasAnyUser());
    // hasAnyUser counts every row, while getAll still lists only active accounts.
    EXPECT_TRUE(repo.getAll().empty());
}

TEST_F(UserRepositoryTest, UsernameExists) {
    m_repo.save(account(QStringLiteral("usr_1"), QStringLiteral("awa"), QStringLiteral("Ndiaye")));
    m_repo.save(account(QStringLiteral("usr_2"), QStringLiteral("old"), QStringLiteral("Sarr"), false));
    struct Case {
        const char* what;
        QString username;
        std::optional<QString> exceptId;
        bool exists;
    };
    // The name is case-folded but not trimmed here, unlike in save and sign-in. exceptId leaves
    // out the account being edited, and deactivated accounts still hold their names.
    const Case cases[] = {
        {"new account, name taken", QStringLiteral("awa"), std::nullopt, true},
        {"new account, name in capitals", QStringLiteral("AWA"), std::nullopt, true},
        {"name with blanks is not trimmed here", QStringLiteral(" awa"), std::nullopt, false},
        {"the edited account keeps its own name", QStringLiteral("awa"), QStringLiteral("usr_1"), false},
        {"another account takes the name", QStringLiteral("awa"), QStringLiteral("usr_2"), true},
        {"name of a deactivated account", QStringLiteral("old"), std::nullopt, true},
        {"free name", QStringLiteral("fatou"), std::nullopt, false},
    };
    for (const Case& c : cases) EXPECT_EQ(m_repo.usernameExists(c.username, c.exceptId), c.exists) << c.what;
}

TEST_F(UserRepositoryTest, UnknownStoredRoleReadsAsSecretaire) {
    m_repo.save(account(QStringLiteral("usr_1"), QStringLiteral("awa"), QStringLiteral("Ndiaye")));
    // 'Directeur' with a capital is not one of the stored role names.
    m_db.customStatement(QStringLiteral("UPDATE users_table SET role = 'Directeur';"));
    const std::optional<UserModel> user = m_repo.authenticate(QStringLiteral("awa"), kPin);
    ASSERT_TRUE(user.has_value());
    // Matching a stored role is case-sensitive, and an unknown value falls back to secretaire
    // rather than failing.
    EXPECT_EQ(user->role, UserRole::secretaire);
}

// The database does not keep names unique; a duplicate must fail, not pick one of the two at random.
TEST_F(UserRepositoryTest, TwoAccountsUnderOneNameFailWithAClearMessage) {
    m_repo.save(account(QStringLiteral("usr_1"), QStringLiteral("awa"), QStringLiteral("Ndiaye")));
    // Same user name, both active. The repository does not refuse the second save.
    m_repo.save(account(QStringLiteral("usr_2"), QStringLiteral("awa"), QStringLiteral("Diallo")));
    try {
        m_repo.authenticate(QStringLiteral("awa"), kPin);
        FAIL() << "expected an error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("plusieurs comptes"))) << e.what();
        // The error names the problem but must not include the stored PIN digest.
        EXPECT_FALSE(e.message().contains(UserRepository::hashPin(kPin)));
    }
    // Reset looks up the name the same way and refuses the same duplicate.
    EXPECT_THROW(m_repo.resetPinWithRecovery(QStringLiteral("awa"), kRecoveryCode, QStringLiteral("1111")), Error);
    // Among active accounts only: once one is deactivated, the other signs in.
    m_repo.deactivate(QStringLiteral("usr_2"));
    // With usr_2 deactivated, only usr_1 is active under "awa" and signs in.
    EXPECT_TRUE(m_repo.authenticate(QStringLiteral("awa"), kPin).has_value());
}

}  // namespace
}  // namespace tav
