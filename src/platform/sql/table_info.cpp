/*
 * Implements the logic, shared by every table, that the generated table classes inherit from
 * TableInfo. It builds the CREATE and ALTER statements from the column definitions, checks a
 * column map before a write, and finds each column in a result row by name. It also hashes tables
 * and column maps in step with their equality.
 */
#include "platform/sql/table_info.h"

#include <typeinfo>

namespace tav::sql {

// Hashes each ColumnDef by its address together with its bound value, in map order, which matches
// comparing maps entry by entry with defs compared by pointer.
std::size_t hashColumnMap(const ColumnMap& map) {
    std::size_t h = 0x2545f4914f6cdd1dULL;
    for (const auto& [def, value] : map) {
        h = hashCombine(h, std::hash<const void*>{}(def));
        h = hashCombine(h, hashSqlValue(value));
    }
    return h;
}

// Missing means a required column was left out on insert; the other reason means a NULL was given
// for a NOT NULL column.
QString ValidationFailure::describe() const {
    return QString::fromUtf8(column->fieldName) + (reason == Reason::Missing
                                                       ? QStringLiteral(" : valeur obligatoire manquante")
                                                       : QStringLiteral(" : valeur nulle interdite"));
}

QStringList ValidationResult::describe() const {
    QStringList lines;
    for (const auto& f : failures) lines << f.describe();
    return lines;
}

// The key is the first column whose SQL name is exactly "id"; when no column has that name, the
// list is empty.
std::vector<const ColumnBase*> TableInfo::primaryKey() const {
    for (const ColumnBase* c : columns())
        if (qstrcmp(c->def().sqlName, "id") == 0) return {c};
    return {};
}

// The definitions come in declared order, followed by the primary key clause; the table is created
// under its aliased name.
QString TableInfo::createStatement() const {
    QStringList parts;
    for (const ColumnDef& def : columnDefs()) parts << def.definition();
    QStringList keys;
    for (const ColumnBase* c : primaryKey()) keys << quoteIdentifier(c->name());
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2, PRIMARY KEY (%3));")
        .arg(quoteIdentifier(aliasedName()), parts.join(QStringLiteral(", ")), keys.join(QStringLiteral(", ")));
}

QString TableInfo::addColumnStatement(const ColumnDef& column) const {
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;").arg(quoteIdentifier(aliasedName()), column.definition());
}

ValidationResult TableInfo::validateColumns(const ColumnMap& map, bool isInserting) const {
    const std::span<const ColumnDef> defs = columnDefs();
    // Position of each present column's value, by the column's place in the table.
    std::vector<const SqlValue*> given(defs.size(), nullptr);
    for (const auto& [def, value] : map) {
        // A def's offset in the table's array gives its column position; only offsets inside the
        // array are recorded.
        const std::ptrdiff_t at = def - defs.data();
        if (at >= 0 && std::size_t(at) < defs.size()) given[std::size_t(at)] = &value;
    }
    ValidationResult result;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const ColumnDef& def = defs[i];
        // A present column fails only when it holds NULL and is NOT NULL; absent columns are
        // checked only on insert, so an update may leave out any column.
        if (given[i]) {
            if (!def.nullable && isNull(*given[i]))
                result.failures.push_back({&def, ValidationFailure::Reason::NullInNotNull});
        } else if (isInserting && def.requiredOnInsert()) {
            result.failures.push_back({&def, ValidationFailure::Reason::Missing});
        }
    }
    return result;
}

std::vector<int> TableInfo::resultIndex(const std::vector<QString>& names, const std::optional<QString>& prefix) const {
    // With prefix "u", column "name" is looked up as "u.name"; with no prefix, as "name".
    const QString keyPrefix = prefix ? *prefix + QLatin1Char('.') : QString();
    std::vector<int> index;
    for (const ColumnDef& def : columnDefs()) {
        const QString key = keyPrefix + def.name();
        int at = -1;
        // The first exact match wins; a column missing from the result gets -1, which readField
        // treats like NULL.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == key) {
                at = int(i);
                break;
            }
        index.push_back(at);
    }
    return index;
}

bool TableInfo::operator==(const TableInfo& o) const {
    // Equal means the same class, the same aliased name and the same database object; hash() mixes
    // the same parts, and tableName is fixed by the class.
    return typeid(*this) == typeid(o) && aliasedName() == o.aliasedName() && m_db == o.m_db;
}

std::size_t TableInfo::hash() const {
    std::size_t h = qHash(aliasedName());
    h = hashCombine(h, qHash(tableName()));
    return hashCombine(h, std::hash<const void*>{}(m_db));
}

}  // namespace tav::sql
