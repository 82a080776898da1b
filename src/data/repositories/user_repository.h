#pragma once

#include "data/models/user_model.h"

#include <QString>

#include <optional>
#include <vector>

namespace tav {

class AppDatabase;

// The accounts that may sign in (users_table). PINs and recovery codes are kept only as salted SHA-256
// digests; the digest form must not change, since databases taken over from the legacy program hold
// digests of exactly this form. Nothing here logs a PIN, a code or a digest.
//
// User names are stored lower-cased and trimmed. Sign-in and recovery look the typed name up the same
// way; a PIN is taken exactly as typed, so "1234 " is not "1234". Database failures throw (tav::Error).
class UserRepository {
public:
    // The 32 characters a recovery code is drawn from: capitals without I and O, digits 2 to 9.
    static constexpr const char* recoveryAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

    explicit UserRepository(AppDatabase& db) : m_db(db) {}

    // Lower-case hexadecimal SHA-256 of the PIN salt followed by the PIN as given (not trimmed).
    static QString hashPin(const QString& pin);
    // Lower-case hexadecimal SHA-256 of the recovery salt followed by the code upper-cased and trimmed.
    static QString hashRecovery(const QString& code);
    // "XXXX-XXXX", each character drawn from recoveryAlphabet by the system's secure generator.
    static QString generateRecoveryCode();

    // The active account with that user name (lower-cased, trimmed) when the PIN matches; its last
    // sign-in time is then set to now. The record returned is the one read before that write, so its
    // lastLoginAt is the previous sign-in. Wrong name, inactive account and wrong PIN all give nothing.
    std::optional<UserModel> authenticate(const QString& username, const QString& pin);

    // Sets a new PIN for the account (active or not) whose recovery digest matches the code. Gives the
    // account with its new PIN digest, or nothing (unknown name, no recovery digest, wrong code). The
    // recovery digest stays, so the same code serves again. It does not sign the holder in.
    std::optional<UserModel> resetPinWithRecovery(const QString& username, const QString& recoveryCode,
                                                  const QString& newPin);

    // Writes every column (username lower-cased and trimmed); inserts or overwrites the row with that id.
    void save(const UserModel& user);

    // Writes the new PIN's digest and nothing else. The caller checks the current PIN first.
    void changePin(const QString& userId, const QString& newPin);

    // Ends the account: it can no longer sign in, stays in the table and keeps its user name.
    void deactivate(const QString& userId);

    // Active accounts ordered by last name.
    std::vector<UserModel> getAll();

    // Whether any account exists, active or not.
    bool hasAnyUser();

    // Whether an account other than `exceptId` already has that name (lower-cased, not trimmed: the form
    // trims it first). Deactivated accounts count.
    bool usernameExists(const QString& username, const std::optional<QString>& exceptId = std::nullopt);

private:
    AppDatabase& m_db;
};

}  // namespace tav
