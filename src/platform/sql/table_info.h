#pragma once

#include "platform/sql/column.h"
#include "platform/sql/sql_value.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tav::sql {

class DatabaseBase;

// The columns a write sets, in the table's column order, each with the value to bind.
using ColumnMap = std::vector<std::pair<const ColumnDef*, SqlValue>>;
std::size_t hashColumnMap(const ColumnMap& map);

struct ValidationFailure {
    enum class Reason { Missing, NullInNotNull };
    const ColumnDef* column;
    Reason reason;
    QString describe() const;
};

struct ValidationResult {
    std::vector<ValidationFailure> failures;
    bool isValid() const { return failures.empty(); }
    QStringList describe() const;
};

// What the layer knows of a table: names, ordered columns, primary key, aliasing, creation SQL,
// validation of what is written and the positions of its columns in a result.
class TableInfo {
public:
    TableInfo(const DatabaseBase* db, std::optional<QString> alias) : m_db(db), m_alias(std::move(alias)) {}
    virtual ~TableInfo() = default;
    TableInfo(const TableInfo&) = delete;
    TableInfo& operator=(const TableInfo&) = delete;

    virtual QString tableName() const = 0;
    virtual std::span<const ColumnDef> columnDefs() const = 0;
    // A new list at each call, holding the column objects in declared order.
    virtual std::vector<const ColumnBase*> columns() const = 0;
    virtual std::unique_ptr<TableInfo> createAlias(const QString& alias) const = 0;

    const DatabaseBase* database() const { return m_db; }
    const std::optional<QString>& alias() const { return m_alias; }
    QString aliasedName() const { return m_alias ? *m_alias : tableName(); }
    // The primary key: the id column alone.
    std::vector<const ColumnBase*> primaryKey() const;

    // CREATE TABLE IF NOT EXISTS "t" (<definitions>, PRIMARY KEY ("id"));
    QString createStatement() const;
    // ALTER TABLE "t" ADD COLUMN <definition>;
    QString addColumnStatement(const ColumnDef& column) const;

    ValidationResult validateColumns(const ColumnMap& map, bool isInserting) const;
    // For each column in order, its position among the result's names (key: prefix "." name), or -1.
    std::vector<int> resultIndex(const std::vector<QString>& names, const std::optional<QString>& prefix) const;

    bool operator==(const TableInfo& o) const;
    std::size_t hash() const;

private:
    const DatabaseBase* m_db;
    std::optional<QString> m_alias;
};

}  // namespace tav::sql
