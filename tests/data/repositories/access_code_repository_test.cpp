/*
 * Checks the access codes for the parent and teacher portals: their text shape, their status at a
 * given instant, and the bounded redraw when a drawn code is already taken. It also checks the
 * repository that issues, finds, withdraws, lists and counts codes in a real database file. Each
 * test's fixture opens a fresh database in a temporary directory and builds the repository on it.
 * storedCode and save seed rows directly, while issue goes through the repository's own draw and
 * withdrawal. Several tests read the raw table rows to prove that only one field changed.
 */
#include "data/repositories/access_code_repository.h"

#include "database/app_database.h"
#include "platform/error/error.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace tav {
namespace {

// The academic year used throughout; the other literal years stand for rows that must be left out.
const QString kYear = QStringLiteral("2026-2027");

// Relative to the clock at the moment of the call, so expiry checks hold whenever the test runs.
QDateTime inDays(int days) {
    return QDateTime::currentDateTime().addDays(days);
}

// Builds a code as a stored row: the role is teacher for an ENS prefix and parent otherwise, the
// creation time is fixed, and the code starts unused with no notes.
AccessCode storedCode(const QString& id, const QString& code, const QString& targetId, const QString& year,
                      const QDateTime& expiresAt, bool revoked = false) {
    return AccessCode{
        .id = id,
        .code = code,
        .role = code.startsWith(QStringLiteral("ENS")) ? PortalRole::enseignant : PortalRole::parent,
        .targetId = targetId,
        .academicYear = year,
        .createdAt = QDateTime(QDate(2026, 10, 1), QTime(9, 0, 0)),
        .expiresAt = expiresAt,
        .revoked = revoked,
        .lastUsedAt = std::nullopt,
        .createdBy = QStringLiteral("Awa Ndiaye"),
        .notes = std::nullopt,
    };
}

// Declaration order matters: m_dir must exist before m_db opens its file inside it, and m_repo is
// built from m_db. Members are constructed in that order and destroyed in reverse.
class AccessCodeRepositoryTest : public ::testing::Test {
protected:
    // An issue request for one holder, valid for 300 days, in kYear unless another year is given.
    AccessCodeRepository::IssueRequest request(const QString& targetId, PortalRole role = PortalRole::parent,
                                               const QString& year = kYear) {
        return {.academicYear = year,
                .createdBy = QStringLiteral("Awa Ndiaye"),
                .expiresAt = inDays(300),
                .role = role,
                .targetId = targetId};
    }
    // Raw rows of the codes table, read around the repository so tests can compare every stored
    // field.
    std::vector<AccessCodesTableData> rows() { return m_db.select(m_db.accessCodesTable()).get(); }

    QTemporaryDir m_dir;
    AppDatabase m_db{m_dir.filePath(QStringLiteral("letavelune.db"))};
    AccessCodeRepository m_repo{m_db};
};

TEST(AccessCodeGenerate, ShapeByRole) {
    // Each group is four characters from a set that leaves out I, O, 0 and 1. A whole code is
    // prefix, dash, group, dash, group.
    const QString group = QStringLiteral("[ABCDEFGHJKLMNPQRSTUVWXYZ2-9]{4}");
    const QRegularExpression parent(QStringLiteral("^PAR-%1-%1$").arg(group));
    const QRegularExpression teacher(QStringLiteral("^ENS-%1-%1$").arg(group));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString p = AccessCode::generate(PortalRole::parent);
        const QString t = AccessCode::generate(PortalRole::enseignant);
        EXPECT_TRUE(parent.match(p).hasMatch()) << p.toStdString();
        EXPECT_TRUE(teacher.match(t).hasMatch()) << t.toStdString();
        seen.insert(p);
    }
    // 200 random parent codes must be nearly all distinct: at most four repeats are tolerated.
    EXPECT_GT(seen.size(), 195);
}

TEST(AccessCodeStatus, Labels) {
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* what;
        qint64 secondsLeft;
        bool revoked;
        bool used;
        bool active;
        qint64 daysLeft;
        QString label;
    };
    // Expired means strictly past expiresAt, so zero seconds left is still valid. daysLeft counts
    // whole days rounded down, never goes below zero, and still reports 5 for a withdrawn code
    // that is in date. The label puts withdrawal before expiry, then tells an active code apart by
    // whether it was ever used.
    const Case cases[] = {
        {"valid, never used", 10 * 86400 + 60, false, false, true, 10, QString::fromUtf8("Jamais utilisé")},
        {"valid, used", 86400 * 3 / 2, false, true, true, 1, QStringLiteral("Actif")},
        {"23 hours left", 23 * 3600, false, false, true, 0, QString::fromUtf8("Jamais utilisé")},
        {"at the instant of expiry", 0, false, false, true, 0, QString::fromUtf8("Jamais utilisé")},
        {"expired a second ago", -1, false, false, false, 0, QString::fromUtf8("Expiré")},
        {"withdrawn and expired", -86400, true, true, false, 0, QString::fromUtf8("Retiré")},
        {"withdrawn, still in date", 86400 * 5, true, false, false, 5, QString::fromUtf8("Retiré")},
    };
    for (const Case& c : cases) {
        AccessCode code = storedCode(QStringLiteral("acc_1"), QStringLiteral("PAR-AAAA-BBBB"), QStringLiteral("par_1"),
                                     kYear, now.addSecs(c.secondsLeft), c.revoked);
        // Any lastUsedAt in the past marks the code as used.
        if (c.used) code.lastUsedAt = now.addDays(-1);
        EXPECT_EQ(code.expired(now), c.secondsLeft < 0) << c.what;
        EXPECT_EQ(code.active(now), c.active) << c.what;
        EXPECT_EQ(code.daysLeft(now), c.daysLeft) << c.what;
        EXPECT_EQ(code.statusLabel(now), c.label) << c.what;
    }
}

// drawUnusedCode makes a first draw, then at most kMaxRedraws more while isTaken says yes, and it
// throws rather than return a taken code.
TEST(AccessCodeDraw, RedrawsWhileTakenThenFailsRatherThanDuplicate) {
    struct Case {
        const char* what;
        int takenDraws;  // how many draws in a row are already stored
        bool succeeds;
    };
    const Case cases[] = {
        {"first draw free", 0, true},
        {"free at the fifth new draw", AccessCodeRepository::kMaxRedraws, true},
        {"every draw taken", AccessCodeRepository::kMaxRedraws + 1, false},
    };
    for (const Case& c : cases) {
        int draws = 0;
        // Each draw returns a new numbered code, so the expected result is the number one past the
        // taken draws: 0001 when none are taken.
        const auto draw = [&] { return QStringLiteral("PAR-AAAA-%1").arg(++draws, 4, 10, QLatin1Char('0')); };
        // isTaken looks only at how many draws have been made, so the first takenDraws draws count
        // as taken.
        const auto isTaken = [&](const QString&) { return draws <= c.takenDraws; };
        if (c.succeeds) {
            EXPECT_EQ(AccessCodeRepository::drawUnusedCode(draw, isTaken),
                      QStringLiteral("PAR-AAAA-%1").arg(c.takenDraws + 1, 4, 10, QLatin1Char('0')))
                << c.what;
        } else {
            try {
                AccessCodeRepository::drawUnusedCode(draw, isTaken);
                ADD_FAILURE() << c.what << ": expected an error";
            } catch (const Error& e) {
                EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Émission du code d'accès impossible")))
                    << e.what();
                // The error message must not carry the text of a drawn code.
                EXPECT_FALSE(e.message().contains(QStringLiteral("AAAA"))) << e.what();
            }
            // Failure comes only after kMaxRedraws + 1 draws in all.
            EXPECT_EQ(draws, AccessCodeRepository::kMaxRedraws + 1) << c.what;
        }
    }
}

TEST_F(AccessCodeRepositoryTest, IssueSavesAFreshValidCode) {
    // One second before the call, so createdAt must fall on or after it.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const AccessCode issued = m_repo.issue(request(QStringLiteral("ens_7"), PortalRole::enseignant));

    // The id is acc_ followed by sixteen digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^acc_\\d{16}$")).match(issued.id).hasMatch())
        << issued.id.toStdString();
    EXPECT_TRUE(issued.code.startsWith(QStringLiteral("ENS-")));
    EXPECT_EQ(issued.role, PortalRole::enseignant);
    EXPECT_EQ(issued.targetId, QStringLiteral("ens_7"));
    EXPECT_EQ(issued.academicYear, kYear);
    EXPECT_FALSE(issued.revoked);
    EXPECT_FALSE(issued.lastUsedAt.has_value());
    EXPECT_EQ(issued.createdBy, QStringLiteral("Awa Ndiaye"));
    EXPECT_GE(issued.createdAt, before);
    // The identifier and the creation time are the same instant.
    EXPECT_EQ(issued.id.mid(4).toLongLong() / 1000, issued.createdAt.toMSecsSinceEpoch());
    // active() with no argument checks against the current time, and a 300-day expiry keeps the
    // code active.
    EXPECT_TRUE(issued.active());

    // byCode must find the saved row and read the role back from its stored text, which is
    // "enseignant" in the raw table.
    const std::optional<AccessCode> stored = m_repo.byCode(issued.code);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->id, issued.id);
    EXPECT_EQ(stored->role, PortalRole::enseignant);
    const std::vector<AccessCodesTableData> all = rows();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().role, QStringLiteral("enseignant"));
}

TEST_F(AccessCodeRepositoryTest, IssueWithdrawsOnlyTheHoldersValidCodeOfThatYear) {
    // All three seeded codes share this expiry and are valid, so only the year and the holder
    // decide which one issue withdraws.
    const QDateTime expiry = inDays(30);
    m_repo.save(storedCode(QStringLiteral("acc_old"), QStringLiteral("PAR-AAAA-AAAA"), QStringLiteral("par_1"),
                           QStringLiteral("2025-2026"), expiry));
    m_repo.save(storedCode(QStringLiteral("acc_other"), QStringLiteral("PAR-BBBB-BBBB"), QStringLiteral("par_2"), kYear,
                           expiry));
    m_repo.save(
        storedCode(QStringLiteral("acc_cur"), QStringLiteral("PAR-CCCC-CCCC"), QStringLiteral("par_1"), kYear, expiry));

    const AccessCode issued = m_repo.issue(request(QStringLiteral("par_1")));
    EXPECT_NE(issued.code, QStringLiteral("PAR-CCCC-CCCC"));
    // Only par_1's code in kYear is withdrawn, and forTarget then returns the newly issued code.
    EXPECT_TRUE(m_repo.byCode(QStringLiteral("PAR-CCCC-CCCC"))->revoked);
    EXPECT_FALSE(m_repo.byCode(QStringLiteral("PAR-AAAA-AAAA"))->revoked);  // another year
    EXPECT_FALSE(m_repo.byCode(QStringLiteral("PAR-BBBB-BBBB"))->revoked);  // another holder
    EXPECT_EQ(m_repo.forTarget(kYear, QStringLiteral("par_1"))->id, issued.id);

    // The withdrawal changed nothing but the flag.
    const std::optional<AccessCode> withdrawn = m_repo.byCode(QStringLiteral("PAR-CCCC-CCCC"));
    EXPECT_EQ(withdrawn->createdBy, QStringLiteral("Awa Ndiaye"));
    // Compared in whole seconds, since the stored expiry keeps no milliseconds.
    EXPECT_EQ(withdrawn->expiresAt.toSecsSinceEpoch(), expiry.toSecsSinceEpoch());
}

TEST_F(AccessCodeRepositoryTest, HolderWithOnlyAnotherYearsCodeLosesNothing) {
    m_repo.save(storedCode(QStringLiteral("acc_old"), QStringLiteral("PAR-AAAA-AAAA"), QStringLiteral("par_1"),
                           QStringLiteral("2025-2026"), inDays(30)));
    // Issuing in kYear finds no valid code of that year to withdraw, so the old-year code stays
    // and a second row is added.
    m_repo.issue(request(QStringLiteral("par_1")));
    EXPECT_FALSE(m_repo.byCode(QStringLiteral("PAR-AAAA-AAAA"))->revoked);
    EXPECT_EQ(rows().size(), 2u);
}

// A failed issue must leave the holder with the old code: withdrawal and save are one transaction.
TEST_F(AccessCodeRepositoryTest, FailedSaveKeepsTheOldCode) {
    m_repo.save(storedCode(QStringLiteral("acc_cur"), QStringLiteral("PAR-CCCC-CCCC"), QStringLiteral("par_1"), kYear,
                           inDays(30)));
    // Refuse every new row so that the save fails after the withdrawal.
    m_db.customStatement(
        QStringLiteral("CREATE TRIGGER refuse_codes BEFORE INSERT ON access_codes_table "
                       "BEGIN SELECT RAISE(ABORT, 'refus'); END;"));
    EXPECT_THROW(m_repo.issue(request(QStringLiteral("par_1"))), Error);
    // The code is still valid and still alone in the table, so the withdrawal was undone together
    // with the failed insert.
    EXPECT_FALSE(m_repo.byCode(QStringLiteral("PAR-CCCC-CCCC"))->revoked);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(AccessCodeRepositoryTest, ByCodeNormalisesTheTypedText) {
    m_repo.save(storedCode(QStringLiteral("acc_1"), QStringLiteral("PAR-K7PM-3XQ9"), QStringLiteral("par_1"), kYear,
                           inDays(30)));
    struct Case {
        const char* what;
        QString typed;
        bool found;
    };
    // Blanks around the code are trimmed and case is folded, but the dashes are part of the code:
    // without them nothing matches.
    const Case cases[] = {
        {"as printed", QStringLiteral("PAR-K7PM-3XQ9"), true},
        {"lower case", QStringLiteral("par-k7pm-3xq9"), true},
        {"blanks around", QStringLiteral("  PAR-K7PM-3XQ9\t"), true},
        {"without dashes", QStringLiteral("PARK7PM3XQ9"), false},
        {"another code", QStringLiteral("PAR-K7PM-3XQ8"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(m_repo.byCode(c.typed).has_value(), c.found) << c.what;
}

TEST_F(AccessCodeRepositoryTest, DuplicateStoredCodeFailsWithoutShowingIt) {
    m_repo.save(storedCode(QStringLiteral("acc_1"), QStringLiteral("PAR-K7PM-3XQ9"), QStringLiteral("par_1"), kYear,
                           inDays(30)));
    // save accepts a second row with the same code text, which byCode then cannot resolve to one
    // code.
    m_repo.save(storedCode(QStringLiteral("acc_2"), QStringLiteral("PAR-K7PM-3XQ9"), QStringLiteral("par_2"), kYear,
                           inDays(30)));
    try {
        m_repo.byCode(QStringLiteral("PAR-K7PM-3XQ9"));
        FAIL() << "expected an error";
    } catch (const Error& e) {
        // The error message must not show the code text.
        EXPECT_FALSE(e.message().contains(QStringLiteral("K7PM"))) << e.what();
    }
}

TEST_F(AccessCodeRepositoryTest, RevokeWritesOnlyTheFlag) {
    AccessCode code = storedCode(QStringLiteral("acc_1"), QStringLiteral("PAR-K7PM-3XQ9"), QStringLiteral("par_1"),
                                 kYear, inDays(30));
    // Notes and a last-use time are set so that the row comparison covers the optional fields too.
    code.notes = QStringLiteral("remis en main propre");
    code.lastUsedAt = QDateTime(QDate(2026, 11, 2), QTime(7, 30, 0));
    m_repo.save(code);
    const AccessCodesTableData before = rows().front();
    m_repo.revoke(QStringLiteral("acc_1"));
    // Revoking an unknown id must not throw.
    m_repo.revoke(QStringLiteral("acc_absent"));

    AccessCodesTableData after = rows().front();
    EXPECT_TRUE(after.revoked);
    // Clearing the flag again must leave the row equal, field by field, to the one read before.
    after.revoked = false;
    EXPECT_EQ(after, before);
    // A withdrawn code is no longer the holder's code for the year.
    EXPECT_FALSE(m_repo.forTarget(kYear, QStringLiteral("par_1")).has_value());
}

TEST_F(AccessCodeRepositoryTest, ForTargetSkipsWithdrawnExpiredAndOtherYears) {
    const QString holder = QStringLiteral("par_1");
    // acc_1 is withdrawn, acc_2 expired two seconds ago, acc_3 is in another year and acc_4
    // belongs to another holder: none of them may be returned.
    m_repo.save(storedCode(QStringLiteral("acc_1"), QStringLiteral("PAR-AAAA-AAAA"), holder, kYear, inDays(30), true));
    m_repo.save(storedCode(QStringLiteral("acc_2"), QStringLiteral("PAR-BBBB-BBBB"), holder, kYear,
                           QDateTime::currentDateTime().addSecs(-2)));
    m_repo.save(storedCode(QStringLiteral("acc_3"), QStringLiteral("PAR-CCCC-CCCC"), holder,
                           QStringLiteral("2027-2028"), inDays(30)));
    m_repo.save(storedCode(QStringLiteral("acc_4"), QStringLiteral("PAR-DDDD-DDDD"), QStringLiteral("par_2"), kYear,
                           inDays(30)));
    EXPECT_FALSE(m_repo.forTarget(kYear, holder).has_value());

    m_repo.save(storedCode(QStringLiteral("acc_5"), QStringLiteral("PAR-EEEE-EEEE"), holder, kYear, inDays(30)));
    const std::optional<AccessCode> found = m_repo.forTarget(kYear, holder);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, QStringLiteral("acc_5"));
}

TEST_F(AccessCodeRepositoryTest, GetAllByYearAndRoleNewestFirst) {
    // Creation days set the order, since every row shares the same creation hour.
    auto at = [](int day) { return QDateTime(QDate(2026, 10, day), QTime(9, 0, 0)); };
    struct Row {
        const char* id;
        const char* code;
        const char* year;
        int day;
        bool revoked;
    };
    const Row data[] = {
        {"acc_1", "PAR-AAAA-AAAA", "2026-2027", 3, false}, {"acc_2", "ENS-AAAA-AAAA", "2026-2027", 5, true},
        {"acc_3", "PAR-BBBB-BBBB", "2026-2027", 9, false}, {"acc_4", "ENS-BBBB-BBBB", "2026-2027", 1, false},
        {"acc_5", "PAR-CCCC-CCCC", "2025-2026", 7, false},
    };
    for (const Row& r : data) {
        AccessCode code = storedCode(QLatin1String(r.id), QLatin1String(r.code), QStringLiteral("x"),
                                     QLatin1String(r.year), inDays(-1), r.revoked);
        code.createdAt = at(r.day);
        m_repo.save(code);
    }
    auto ids = [](const std::vector<AccessCode>& codes) {
        QStringList list;
        for (const AccessCode& c : codes) list << c.id;
        return list.join(QLatin1Char(','));
    };
    // Newest first by creation day: 9, 5, 3, 1 for kYear, with acc_5 of the other year left out. A
    // role filter keeps the same order.
    EXPECT_EQ(ids(m_repo.getAll(kYear)), QStringLiteral("acc_3,acc_2,acc_1,acc_4"));
    EXPECT_EQ(ids(m_repo.getAll(kYear, PortalRole::enseignant)), QStringLiteral("acc_2,acc_4"));
    EXPECT_EQ(ids(m_repo.getAll(kYear, PortalRole::parent)), QStringLiteral("acc_3,acc_1"));
    EXPECT_TRUE(m_repo.getAll(QStringLiteral("2030-2031")).empty());
}

TEST_F(AccessCodeRepositoryTest, CountActiveCountsWhatTheCodesThemselvesCallActive) {
    // Whole seconds, as stored: `now` half a second past an expiry has expired, at the expiry it has not.
    const QDateTime second = QDateTime::currentDateTime().addDays(10);
    // Drops the milliseconds, then adds half a second, so now sits in the middle of a second.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(second.toMSecsSinceEpoch() / 1000 * 1000 + 500);
    struct Row {
        const char* code;
        const char* year;
        QDateTime expiresAt;
        bool revoked;
    };
    // now cut down to its whole second, 500 ms earlier.
    const QDateTime whole = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch());
    const Row data[] = {
        {"PAR-AAAA-AAAA", "2026-2027", now.addDays(30), false},   // active
        {"PAR-BBBB-BBBB", "2026-2027", now.addDays(30), true},    // withdrawn
        {"PAR-CCCC-CCCC", "2026-2027", whole, false},             // expired half a second ago
        {"PAR-DDDD-DDDD", "2026-2027", whole.addSecs(1), false},  // active for half a second more
        {"PAR-EEEE-EEEE", "2026-2027", now.addDays(-3), false},   // expired
        {"PAR-FFFF-FFFF", "2025-2026", now.addDays(30), false},   // another year
        {"ENS-AAAA-AAAA", "2026-2027", now.addDays(30), false},   // another role
    };
    std::vector<AccessCode> codes;
    for (size_t i = 0; i < std::size(data); ++i) {
        codes.push_back(storedCode(QStringLiteral("acc_%1").arg(i), QLatin1String(data[i].code), QStringLiteral("x"),
                                   QLatin1String(data[i].year), data[i].expiresAt, data[i].revoked));
        m_repo.save(codes.back());
    }
    // For each role, the repository's count must match a count made by hand with active(now) over
    // getAll.
    for (const PortalRole role : {PortalRole::parent, PortalRole::enseignant}) {
        qint64 expected = 0;
        for (const AccessCode& code : m_repo.getAll(kYear, role))
            if (code.active(now)) ++expected;
        EXPECT_EQ(m_repo.countActive(kYear, role, now), expected);
    }
    // Parent codes AAAA and DDDD are active at now. At whole, CCCC's expiry equals the instant and
    // is not yet past, which gives 3.
    EXPECT_EQ(m_repo.countActive(kYear, PortalRole::parent, now), 2);
    EXPECT_EQ(m_repo.countActive(kYear, PortalRole::enseignant, now), 1);
    EXPECT_EQ(m_repo.countActive(kYear, PortalRole::parent, whole), 3);  // on the second itself
    // An unknown year counts nothing.
    EXPECT_EQ(m_repo.countActive(QStringLiteral("2030-2031"), PortalRole::parent, now), 0);
}

TEST_F(AccessCodeRepositoryTest, UnknownStoredRoleReadsAsParent) {
    m_repo.save(storedCode(QStringLiteral("acc_1"), QStringLiteral("ENS-AAAA-AAAA"), QStringLiteral("ens_1"), kYear,
                           inDays(30)));
    // Rewrites the stored role to text that matches no role exactly.
    m_db.customStatement(QStringLiteral("UPDATE access_codes_table SET role = 'Enseignant';"));
    // An unrecognised stored role reads back as parent.
    EXPECT_EQ(m_repo.byCode(QStringLiteral("ENS-AAAA-AAAA"))->role, PortalRole::parent);
    // A role filter compares the stored text, so the unknown value is in no tab.
    EXPECT_TRUE(m_repo.getAll(kYear, PortalRole::enseignant).empty());
    EXPECT_TRUE(m_repo.getAll(kYear, PortalRole::parent).empty());
}

}  // namespace
}  // namespace tav
