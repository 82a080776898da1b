/*
 * Stores and looks up portal access codes in the access codes table. issue() does all its work
 * inside one m_db.transaction call. It revokes the target's live code for the year, draws a code
 * not yet in use through drawUnusedCode and byCode, and saves the new row. Rows become AccessCode
 * values through map. countActive counts unrevoked, unexpired codes with a single COUNT query.
 */
#include "data/repositories/access_code_repository.h"

#include "data/repositories/aggregate_select.h"
#include "data/repositories/identifiers.h"
#include "data/repositories/row_conversions.h"
#include "database/app_database.h"
#include "platform/error/error.h"

namespace tav {

namespace {

// Reads the role text back through PortalRoleX::fromValue, the reverse of the PortalRoleX::value
// that save writes.
AccessCode map(const AccessCodesTableData& row) {
    return AccessCode{
        .id = row.id,
        .code = row.code,
        .role = PortalRoleX::fromValue(row.role),
        .targetId = row.targetId,
        .academicYear = row.academicYear,
        .createdAt = toDateTime(row.createdAt),
        .expiresAt = toDateTime(row.expiresAt),
        .revoked = row.revoked,
        .lastUsedAt = toDateTime(row.lastUsedAt),
        .createdBy = row.createdBy,
        .notes = row.notes,
    };
}

std::vector<AccessCode> mapAll(const std::vector<AccessCodesTableData>& rows) {
    return mapRows(rows, map);
}

}  // namespace

QString AccessCodeRepository::drawUnusedCode(const std::function<QString()>& draw,
                                             const std::function<bool(const QString&)>& isTaken) {
    // Makes kMaxRedraws + 1 draws in all: the first draw plus up to kMaxRedraws redraws. A value
    // of 3 would give four codes tried.
    for (int redraw = 0; redraw <= kMaxRedraws; ++redraw) {
        QString code = draw();
        if (!isTaken(code)) return code;
    }
    // Reached only when every drawn code was already taken.
    throw Error(
        QString::fromUtf8("Émission du code d'accès impossible : chaque code tiré était déjà attribué. "
                          "Réessayez."));
}

AccessCode AccessCodeRepository::issue(const IssueRequest& request) {
    AccessCode issued;
    m_db.transaction([&] {
        // Revokes the code forTarget finds, so the new code takes the place of the one currently
        // live for this target and year.
        if (const std::optional<AccessCode> current = forTarget(request.academicYear, request.targetId))
            revoke(current->id);

        // A single clock reading gives both the id and createdAt, so the two agree. For example,
        // 1,700,000,123,456 micros gives createdAt at millisecond 1,700,000,123.
        const qint64 micros = identifierMicros();
        const QString code = drawUnusedCode([&] { return AccessCode::generate(request.role); },
                                            [&](const QString& drawn) { return byCode(drawn).has_value(); });

        issued = AccessCode{
            .id = QStringLiteral("acc_") + QString::number(micros),
            .code = code,
            .role = request.role,
            .targetId = request.targetId,
            .academicYear = request.academicYear,
            .createdAt = QDateTime::fromMSecsSinceEpoch(micros / 1000),
            .expiresAt = request.expiresAt,
            .revoked = false,
            .lastUsedAt = std::nullopt,
            .createdBy = request.createdBy,
            .notes = std::nullopt,
        };
        // Written in the same transaction call as the revoke and the uniqueness checks.
        save(issued);
    });
    // issued is filled inside the lambda and is returned only once the transaction call returns
    // without throwing.
    return issued;
}

// Stores the role as PortalRoleX::value, the same text that getAll and countActive filter on.
void AccessCodeRepository::save(const AccessCode& code) {
    m_db.insertOrUpdate(m_db.accessCodesTable(), AccessCodesTableCompanion{
                                                     .id = code.id,
                                                     .code = code.code,
                                                     .role = PortalRoleX::value(code.role),
                                                     .targetId = code.targetId,
                                                     .academicYear = code.academicYear,
                                                     .createdAt = code.createdAt,
                                                     .expiresAt = code.expiresAt,
                                                     .revoked = code.revoked,
                                                     .lastUsedAt = toSqlDateTime(code.lastUsedAt),
                                                     .createdBy = code.createdBy,
                                                     .notes = code.notes,
                                                 });
}

std::optional<AccessCode> AccessCodeRepository::byCode(const QString& code) {
    const auto& t = m_db.accessCodesTable();
    // The lookup upper-cases and trims the input, so stored codes must be in that form to be
    // found. A limit of 2 is enough to tell one match from several.
    const std::vector<AccessCodesTableData> rows =
        m_db.select(t).where(t.code == code.toUpper().trimmed()).limit(2).get();
    // The code itself stays out of the message: it is a credential.
    if (rows.size() > 1)
        throw Error(QStringLiteral("Recherche du code d'accès impossible : ce code est enregistré plusieurs fois."));
    // An unknown code gives nothing rather than an error.
    if (rows.empty()) return std::nullopt;
    return map(rows.front());
}

void AccessCodeRepository::revoke(const QString& id) {
    const auto& t = m_db.accessCodesTable();
    // Only the revoked flag is written and the row stays, so getAll still lists revoked codes.
    m_db.update(t, AccessCodesTableCompanion{.revoked = true}, t.id == id);
}

std::optional<AccessCode> AccessCodeRepository::forTarget(const QString& academicYear, const QString& targetId) {
    const auto& t = m_db.accessCodesTable();
    // Revoked rows are filtered in SQL, but expiry is checked afterwards in C++ against the
    // current clock. The first unexpired row is returned in whatever order the query yields, since
    // the query sets no order.
    const std::vector<AccessCodesTableData> rows =
        m_db.select(t).where(t.targetId == targetId && t.academicYear == academicYear && t.revoked == false).get();
    const QDateTime now = QDateTime::currentDateTime();
    for (const AccessCodesTableData& row : rows) {
        AccessCode code = map(row);
        if (!code.expired(now)) return code;
    }
    return std::nullopt;
}

std::vector<AccessCode> AccessCodeRepository::getAll(const QString& academicYear, std::optional<PortalRole> role) {
    const auto& t = m_db.accessCodesTable();
    auto select = m_db.select(t).where(t.academicYear == academicYear);
    // Without a role, codes of every role in the year are listed.
    if (role) select.where(t.role == PortalRoleX::value(*role));
    // Newest first by creation time.
    return mapAll(select.orderBy({t.createdAt.desc()}).get());
}

qint64 AccessCodeRepository::countActive(const QString& academicYear, PortalRole role, const QDateTime& now) {
    const auto& t = m_db.accessCodesTable();
    // Expiries are stored in whole seconds and a code has expired once `now` is past its expiry: it is
    // still active at the first whole second not before `now`.
    QDateTime from = now;
    // Rounds up to the next whole second: ms 1,500,250 gives 1,500,250 - 250 + 1000 = 1,501,000. A
    // time already on a whole second is kept, and the double modulo keeps the remainder positive
    // for times before the epoch.
    if (const qint64 ms = now.toMSecsSinceEpoch(); ms % 1000 != 0)
        from = QDateTime::fromMSecsSinceEpoch(ms - ((ms % 1000) + 1000) % 1000 + 1000);
    qint64 count = 0;
    // Counts in the database with one COUNT(*) instead of loading the rows. The filter uses >= so
    // that a code expiring exactly at `from` still counts.
    aggregateEach(m_db, t, QStringLiteral("COUNT(*)"),
                  t.academicYear == academicYear && t.role == PortalRoleX::value(role) && t.revoked == false &&
                      t.expiresAt >= sql::DateTime(from),
                  {}, [&](const sql::SqlValue* v) { count = aggregateInteger(v[0], t, t.id.def()); });
    return count;
}

}  // namespace tav
