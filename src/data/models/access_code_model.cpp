/*
 * Draws portal access codes and answers questions about one code's lifetime. A code is a role
 * prefix, ENS for teachers and PAR otherwise, followed by two dashed groups of four characters
 * drawn from the alphabet with the system's generator. expired, active, daysLeft and statusLabel
 * all compare against the moment passed in, so one fixed instant gives consistent answers across
 * calls.
 */
#include "data/models/access_code_model.h"

#include <QRandomGenerator>

#include <cstring>

namespace tav {

namespace {

constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;

QString drawGroup(QRandomGenerator& random) {
    // The alphabet has 32 characters, so bounded yields an index from 0 to 31.
    const auto size = static_cast<quint32>(std::strlen(AccessCode::alphabet));
    QString group;
    for (int i = 0; i < 4; ++i) group += QLatin1Char(AccessCode::alphabet[random.bounded(size)]);
    return group;
}

}  // namespace

QString AccessCode::generate(PortalRole role) {
    QRandomGenerator& random = *QRandomGenerator::system();
    const QString prefix = role == PortalRole::enseignant ? QStringLiteral("ENS") : QStringLiteral("PAR");
    const QString first = drawGroup(random);
    const QString second = drawGroup(random);
    return prefix + QLatin1Char('-') + first + QLatin1Char('-') + second;
}

bool AccessCode::expired(const QDateTime& now) const {
    return now > expiresAt;
}

bool AccessCode::active(const QDateTime& now) const {
    return !revoked && !expired(now);
}

qint64 AccessCode::daysLeft(const QDateTime& now) const {
    // Integer division truncates, so 36 hours left gives 1; a past expiry gives a negative count,
    // which is raised to 0.
    const qint64 days = now.msecsTo(expiresAt) / kMsecsPerDay;
    return days < 0 ? 0 : days;
}

QString AccessCode::statusLabel(const QDateTime& now) const {
    // Withdrawal is checked before expiry, and both before use, so a withdrawn and expired code
    // reads "Retiré".
    if (revoked) return QString::fromUtf8("Retiré");
    if (expired(now)) return QString::fromUtf8("Expiré");
    if (!lastUsedAt) return QString::fromUtf8("Jamais utilisé");
    return QStringLiteral("Actif");
}

}  // namespace tav
