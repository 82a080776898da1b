#pragma once

#include "data/models/access_code_model.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tav {

class AppDatabase;

// Portal access codes (access_codes_table). Codes are withdrawn, never deleted, so the table keeps
// the history of every code. Database failures throw (tav::Error). Codes are never logged.
class AccessCodeRepository {
public:
    // What issuing a code needs; built with designated initialisers.
    struct IssueRequest {
        QString academicYear{};
        std::optional<QString> createdBy{};  // full name of the signed-in user
        QDateTime expiresAt{};
        PortalRole role = PortalRole::parent;
        QString targetId{};  // the guardian's or staff member's id
    };

    // How many times issue() draws again when the drawn code is already stored.
    static constexpr int kMaxRedraws = 5;

    // The drawing rule of issue(): the first draw that is not taken, with at most kMaxRedraws new draws
    // after the first; throws a tav::Error when every one is taken, so that no duplicate is ever stored.
    static QString drawUnusedCode(const std::function<QString()>& draw,
                                  const std::function<bool(const QString&)>& isTaken);

    explicit AccessCodeRepository(AppDatabase& db) : m_db(db) {}

    // Withdraws the holder's valid code of that year, draws a code that no stored code has, saves it
    // ("acc_" + microseconds, created now, not withdrawn) and returns it. Both writes are one
    // transaction: on any failure the holder keeps the old code. When every draw is taken it fails
    // with a tav::Error rather than store a duplicate.
    AccessCode issue(const IssueRequest& request);

    // Writes every column; inserts or overwrites the row with that id.
    void save(const AccessCode& code);

    // The stored code equal to the text upper-cased and trimmed, or nothing.
    std::optional<AccessCode> byCode(const QString& code);

    // Withdraws the code; nothing else changes. A withdrawn code is never valid again.
    void revoke(const QString& id);

    // The holder's first code of that year that is neither withdrawn nor expired, or nothing.
    std::optional<AccessCode> forTarget(const QString& academicYear, const QString& targetId);

    // Every code of that year (withdrawn and expired ones included), of that role when given, newest first.
    std::vector<AccessCode> getAll(const QString& academicYear, std::optional<PortalRole> role = std::nullopt);

    // How many codes of that year and role are neither withdrawn nor expired at `now` (AccessCode::active),
    // counted by SQLite.
    qint64 countActive(const QString& academicYear, PortalRole role, const QDateTime& now);

private:
    AppDatabase& m_db;
};

}  // namespace tav
