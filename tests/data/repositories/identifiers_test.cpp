/*
 * Checks that newId puts the prefix before exactly sixteen digits, that identifierMicros rises
 * strictly on each of 1000 consecutive calls, and that the 1000 ids made in that loop are all
 * distinct.
 */
#include "data/repositories/identifiers.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSet>

namespace tav {
namespace {

TEST(Identifiers, PrefixAndIncreasingMicroseconds) {
    const QString id = newId(u"usr_");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^usr_\\d{16}$")).match(id).hasMatch()) << id.toStdString();
    QSet<QString> seen;
    qint64 previous = 0;
    for (int i = 0; i < 1000; ++i) {
        const qint64 now = identifierMicros();
        EXPECT_GT(now, previous);
        previous = now;
        seen.insert(newId(u"pay_"));
    }
    EXPECT_EQ(seen.size(), 1000);
}

}  // namespace
}  // namespace tav
