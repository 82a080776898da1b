#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <variant>
#include <vector>

namespace tav::sql {

// A value as SQLite stores it: NULL, integer, real, text or blob.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

inline bool isNull(const SqlValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

// One result row of a statement: the result-column names and their values, in result order.
class ResultRow {
public:
    ResultRow() = default;
    ResultRow(std::vector<QString> names, std::vector<SqlValue> values)
        : m_names(std::move(names)), m_values(std::move(values)) {}

    const std::vector<QString>& names() const { return m_names; }
    const std::vector<SqlValue>& values() const { return m_values; }
    // The value under an exact, case-sensitive key, or nullptr when the row has no such key.
    const SqlValue* find(QStringView key) const;

private:
    std::vector<QString> m_names;
    std::vector<SqlValue> m_values;
};

}  // namespace tav::sql
