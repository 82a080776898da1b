/*
 * Checks AccessCode generation and its time-based state: the generated text form, expiry, whole
 * days left and the status label. Every time-dependent call receives the same fixed instant kNow,
 * so results never depend on the clock.
 */
#include "data/models/access_code_model.h"

#include "qt_printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tav {
namespace {

const QDateTime kNow(QDate(2025, 3, 10), QTime(12, 0));

TEST(AccessCode, GeneratedCodesFollowThePattern) {
    // The letter classes leave out I, O, 0 and 1. Three prefix letters, two dashes and two groups
    // of four give the 13 characters checked below.
    const QRegularExpression parent("^PAR-[A-HJ-NP-Z2-9]{4}-[A-HJ-NP-Z2-9]{4}$");
    const QRegularExpression teacher("^ENS-[A-HJ-NP-Z2-9]{4}-[A-HJ-NP-Z2-9]{4}$");
    for (int i = 0; i < 50; ++i) {
        const QString p = AccessCode::generate(PortalRole::parent);
        const QString t = AccessCode::generate(PortalRole::enseignant);
        EXPECT_TRUE(parent.match(p).hasMatch()) << p.toStdString();
        EXPECT_TRUE(teacher.match(t).hasMatch()) << t.toStdString();
        EXPECT_EQ(p.size(), 13);
    }
    EXPECT_NE(AccessCode::generate(PortalRole::parent), AccessCode::generate(PortalRole::parent));
}

// A code is still active at exactly its expiry instant. One second later it is expired, has 0 days
// left and reads Expiré.
TEST(AccessCode, ExpiryIsStrictlyAfter) {
    const AccessCode atExpiry{.expiresAt = kNow};
    EXPECT_FALSE(atExpiry.expired(kNow));
    EXPECT_TRUE(atExpiry.active(kNow));

    const AccessCode secondAgo{.expiresAt = kNow.addSecs(-1)};
    EXPECT_TRUE(secondAgo.expired(kNow));
    EXPECT_FALSE(secondAgo.active(kNow));
    EXPECT_EQ(secondAgo.daysLeft(kNow), 0);
    EXPECT_EQ(secondAgo.statusLabel(kNow), QString::fromUtf8("Expiré"));
}

TEST(AccessCode, DaysLeftAreTruncated) {
    // Partial days are dropped: 23 hours give 0 and 49 hours give 2. A past expiry gives 0, not a
    // negative count.
    EXPECT_EQ((AccessCode{.expiresAt = kNow.addSecs(23 * 3600)}).daysLeft(kNow), 0);
    EXPECT_EQ((AccessCode{.expiresAt = kNow.addSecs(49 * 3600)}).daysLeft(kNow), 2);
    EXPECT_EQ((AccessCode{.expiresAt = kNow.addDays(-30)}).daysLeft(kNow), 0);
}

TEST(AccessCode, StatusLabels) {
    const QDateTime later = kNow.addDays(10);
    // Revocation wins: a revoked code reads Retiré whether its expiry is ahead or past.
    EXPECT_EQ((AccessCode{.expiresAt = later, .revoked = true}).statusLabel(kNow), QString::fromUtf8("Retiré"));
    EXPECT_EQ((AccessCode{.expiresAt = kNow.addDays(-1), .revoked = true}).statusLabel(kNow),
              QString::fromUtf8("Retiré"));
    // For a live code, an unset lastUsedAt reads Jamais utilisé and a set one reads Actif.
    EXPECT_EQ((AccessCode{.expiresAt = later}).statusLabel(kNow), QString::fromUtf8("Jamais utilisé"));
    EXPECT_EQ((AccessCode{.expiresAt = later, .lastUsedAt = kNow}).statusLabel(kNow), "Actif");
    EXPECT_FALSE((AccessCode{.expiresAt = later, .revoked = true}).active(kNow));
}

}  // namespace
}  // namespace tav
