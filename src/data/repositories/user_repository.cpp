/*
 * Keeps the sign-in accounts of users_table and checks sign-ins and PIN recovery against them.
 * Every user name is reduced by usernameKey before it is stored or looked up. PINs and recovery
 * codes are only ever compared as hex digests from saltedDigest. authenticate and
 * resetPinWithRecovery read at most two matching rows and hand them to singleAccount, which
 * refuses duplicates, before they compare digests and write. map turns a stored row into a
 * UserModel, converting the role and both time stamps.
 */
#include "data/repositories/user_repository.h"

#include "data/repositories/account_salts.h"
#include "data/repositories/row_conversions.h"
#include "database/app_database.h"
#include "platform/error/error.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cstring>

namespace tav {

namespace {

// The key a user name is stored and looked up under.
QString usernameKey(const QString& username) {
    // Lower-cases and then trims, so "  Ana " becomes "ana".
    return username.toLower().trimmed();
}

// The salt's bytes up to its terminating zero, followed by the UTF-8 text, hashed with SHA-256;
// toHex gives 64 lower-case hex characters.
QString saltedDigest(const char* salt, const QString& text) {
    const QByteArray bytes = QByteArray(salt) + text.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString drawGroup(QRandomGenerator& random) {
    // strlen gives 32 for the alphabet, so bounded(size) picks an index from 0 to 31, and the loop
    // draws four characters.
    const auto size = static_cast<quint32>(std::strlen(UserRepository::recoveryAlphabet));
    QString group;
    for (int i = 0; i < 4; ++i) group += QLatin1Char(UserRepository::recoveryAlphabet[random.bounded(size)]);
    return group;
}

UserModel map(const UsersTableData& row) {
    return UserModel{
        .id = row.id,
        .firstName = row.firstName,
        .lastName = row.lastName,
        .username = row.username,
        .pinHash = row.pinHash,
        .role = UserRoleX::fromValue(row.role),
        .phone = row.phone,
        .recoveryHash = row.recoveryHash,
        .isActive = row.isActive,
        .lastLoginAt = toDateTime(row.lastLoginAt),
        .createdAt = toDateTime(row.createdAt),
    };
}

// The one row a sign-in or a recovery may match. Two accounts under one name are refused with a message
// that says so, rather than the database layer's generic one.
std::optional<UsersTableData> singleAccount(std::vector<UsersTableData> rows, const QString& key,
                                            const QString& action) {
    // With the queries reading at most two rows, a size above one means a duplicate name, and the
    // action and key name it in the message.
    if (rows.size() > 1)
        throw Error(QStringLiteral("%1 impossible : plusieurs comptes portent l'identifiant « %2 ».").arg(action, key));
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

}  // namespace

// The PIN is hashed untrimmed, so a trailing space yields a different digest.
QString UserRepository::hashPin(const QString& pin) {
    return saltedDigest(settings::kPinSalt, pin);
}

// "abcd-efgh " and "ABCD-EFGH" give the same digest, since the code is upper-cased and trimmed
// first.
QString UserRepository::hashRecovery(const QString& code) {
    return saltedDigest(settings::kRecoverySalt, code.toUpper().trimmed());
}

// Two groups of four joined by a hyphen: nine characters in all.
QString UserRepository::generateRecoveryCode() {
    QRandomGenerator& random = *QRandomGenerator::system();
    const QString first = drawGroup(random);
    const QString second = drawGroup(random);
    return first + QLatin1Char('-') + second;
}

std::optional<UserModel> UserRepository::authenticate(const QString& username, const QString& pin) {
    const auto& t = m_db.usersTable();
    const QString key = usernameKey(username);
    // A limit of two is enough to tell one match from several; inactive accounts are filtered out
    // before singleAccount sees them.
    const std::optional<UsersTableData> row = singleAccount(
        m_db.select(t).where(t.username == key && t.isActive == true).limit(2).get(), key, QStringLiteral("Connexion"));
    // An unknown name and a wrong PIN both return nothing, so the caller cannot tell one from the
    // other.
    if (!row || row->pinHash != hashPin(pin)) return std::nullopt;
    // Written after the row was read, so the returned model still holds the previous sign-in time.
    m_db.update(t, UsersTableCompanion{.lastLoginAt = nowStamp()}, t.id == row->id);
    return map(*row);
}

std::optional<UserModel> UserRepository::resetPinWithRecovery(const QString& username, const QString& recoveryCode,
                                                              const QString& newPin) {
    const auto& t = m_db.usersTable();
    const QString key = usernameKey(username);
    // No active filter here, so a deactivated account can still have its PIN reset.
    const std::optional<UsersTableData> row = singleAccount(m_db.select(t).where(t.username == key).limit(2).get(), key,
                                                            QString::fromUtf8("Réinitialisation du code PIN"));
    // An account without a recovery digest can never match, whatever code is typed.
    if (!row || !row->recoveryHash || *row->recoveryHash != hashRecovery(recoveryCode)) return std::nullopt;
    const QString newHash = hashPin(newPin);
    m_db.update(t, UsersTableCompanion{.pinHash = newHash}, t.id == row->id);
    // Only the PIN digest is changed in the returned model; the recovery digest stays as read.
    return map(*row).copyWith({.pinHash = newHash});
}

void UserRepository::save(const UserModel& user) {
    // The name goes through usernameKey so it matches what authenticate and resetPinWithRecovery
    // look up.
    m_db.insertOrUpdate(m_db.usersTable(), UsersTableCompanion{
                                               .id = user.id,
                                               .firstName = user.firstName,
                                               .lastName = user.lastName,
                                               .username = usernameKey(user.username),
                                               .pinHash = user.pinHash,
                                               .role = UserRoleX::value(user.role),
                                               .phone = user.phone,
                                               .recoveryHash = user.recoveryHash,
                                               .isActive = user.isActive,
                                               .lastLoginAt = toSqlDateTime(user.lastLoginAt),
                                               .createdAt = user.createdAt,
                                           });
}

void UserRepository::changePin(const QString& userId, const QString& newPin) {
    const auto& t = m_db.usersTable();
    m_db.update(t, UsersTableCompanion{.pinHash = hashPin(newPin)}, t.id == userId);
}

void UserRepository::deactivate(const QString& userId) {
    const auto& t = m_db.usersTable();
    m_db.update(t, UsersTableCompanion{.isActive = false}, t.id == userId);
}

std::vector<UserModel> UserRepository::getAll() {
    const auto& t = m_db.usersTable();
    const std::vector<UsersTableData> rows = m_db.select(t).where(t.isActive == true).orderBy({t.lastName.asc()}).get();
    return mapRows(rows, map);
}

bool UserRepository::hasAnyUser() {
    const auto& t = m_db.usersTable();
    // One row is enough to answer, whether or not that account is active.
    return !m_db.select(t).limit(1).get().empty();
}

bool UserRepository::usernameExists(const QString& username, const std::optional<QString>& exceptId) {
    const auto& t = m_db.usersTable();
    // Every row with that name is read, and the loop answers true at the first one whose id is not
    // exceptId, so an edited account does not clash with its own name.
    const std::vector<UsersTableData> rows = m_db.select(t).where(t.username == username.toLower()).get();
    for (const UsersTableData& row : rows) {
        if (!exceptId || row.id != *exceptId) return true;
    }
    return false;
}

}  // namespace tav
