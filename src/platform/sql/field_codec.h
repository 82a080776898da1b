#pragma once

#include "platform/sql/column_def.h"
#include "platform/sql/date_time.h"
#include "platform/sql/sql_value.h"
#include "platform/sql/value.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstddef>
#include <optional>

// Conversions between the value kinds of the columns and what SQLite stores, plus the text form,
// equality, hash and JSON form of field values. The generated row code calls these for every field.
namespace tav::sql {

// --- Writing: a field value as the SQL value bound for it.
inline SqlValue toSql(const QString& v) {
    return v;
}
inline SqlValue toSql(qint64 v) {
    return v;
}
inline SqlValue toSql(double v) {
    return v;
}
inline SqlValue toSql(bool v) {
    return qint64(v ? 1 : 0);
}
// An invalid date cannot be stored: ValueError.
SqlValue toSql(const DateTime& v);
template <class T>
SqlValue toSql(const std::optional<T>& v) {
    return v ? toSql(*v) : SqlValue{};
}

// The same for a column of a partial row: a refusal names the column's field.
template <class T>
SqlValue columnValue(const T& v, const ColumnDef&) {
    return toSql(v);
}
SqlValue columnValue(const DateTime& v, const ColumnDef& column);
SqlValue columnValue(const std::optional<DateTime>& v, const ColumnDef& column);

// --- Reading: a stored value converted to a column's kind. Each throws ReadError when it cannot.
struct ReadContext {
    QStringView table;
    const ColumnDef& column;
};
QString readText(const SqlValue& v, const ReadContext& c);
qint64 readInteger(const SqlValue& v, const ReadContext& c);
double readReal(const SqlValue& v, const ReadContext& c);
bool readBoolean(const SqlValue& v, const ReadContext& c);
DateTime readDateTime(const SqlValue& v, const ReadContext& c);
[[noreturn]] void throwMissing(const ReadContext& c);

template <Kind K>
typename KindType<K>::type readKind(const SqlValue& v, const ReadContext& c) {
    if constexpr (K == Kind::Text) return readText(v, c);
    if constexpr (K == Kind::Integer) return readInteger(v, c);
    if constexpr (K == Kind::Real) return readReal(v, c);
    if constexpr (K == Kind::Boolean) return readBoolean(v, c);
    if constexpr (K == Kind::DateTime) return readDateTime(v, c);
}

// The values of one result row, seen through the positions of a table's columns in the result
// (index[i] is the result position of the table's i-th column, or -1 when the result lacks it).
struct RowValues {
    const SqlValue* values;
    const int* index;
    QStringView table;
};

template <Kind K, bool IsNullable>
FieldType<K, IsNullable> readField(const RowValues& row, int column, const ColumnDef& def) {
    const int at = row.index[column];
    const SqlValue* v = at >= 0 ? &row.values[at] : nullptr;
    const ReadContext c{row.table, def};
    if constexpr (IsNullable) {
        if (!v || isNull(*v)) return std::nullopt;
        return readKind<K>(*v, c);
    } else {
        if (!v || isNull(*v)) throwMissing(c);
        return readKind<K>(*v, c);
    }
}

// --- Text form of a value, by kind.
inline QString fieldText(const QString& v) {
    return v;
}
inline QString fieldText(qint64 v) {
    return QString::number(v);
}
QString fieldText(double v);
inline QString fieldText(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
inline QString fieldText(const DateTime& v) {
    return v.toText();
}
template <class T>
QString fieldText(const std::optional<T>& v) {
    return v ? fieldText(*v) : QStringLiteral("null");
}
// A partial-row entry: the value marked as present, or the mark of absence.
template <class T>
QString entryText(const Value<T>& v) {
    return v.present() ? QStringLiteral("Value(") + fieldText(v.value()) + QLatin1Char(')')
                       : QStringLiteral("Value.absent()");
}

// Secret columns show whether they hold a value, never the value itself.
template <class T>
QString secretText(const T& v) {
    if constexpr (requires { v.has_value(); }) {
        if (!v.has_value()) return QStringLiteral("null");
    }
    return QStringLiteral("•••");
}
template <class T>
QString secretEntryText(const Value<T>& v) {
    return v.present() ? QStringLiteral("Value(") + secretText(v.value()) + QLatin1Char(')')
                       : QStringLiteral("Value.absent()");
}

// Builds "ClassName(field: value, field: value)".
class TextForm {
public:
    explicit TextForm(const char* className) : m_text(QString::fromLatin1(className) + QLatin1Char('(')) {}
    void add(const char* field, const QString& value) {
        if (!m_first) m_text += QStringLiteral(", ");
        m_first = false;
        m_text += QLatin1String(field) + QStringLiteral(": ") + value;
    }
    QString finish() { return m_text + QLatin1Char(')'); }

private:
    QString m_text;
    bool m_first = true;
};

// --- Equality and hash of field values.
inline bool fieldEquals(const QString& a, const QString& b) {
    return a == b;
}
inline bool fieldEquals(qint64 a, qint64 b) {
    return a == b;
}
inline bool fieldEquals(double a, double b) {
    return a == b;
}
inline bool fieldEquals(bool a, bool b) {
    return a == b;
}
inline bool fieldEquals(const DateTime& a, const DateTime& b) {
    return a == b;
}
template <class T>
bool fieldEquals(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || fieldEquals(*a, *b);
}

std::size_t fieldHash(const QString& v);
std::size_t fieldHash(qint64 v);
std::size_t fieldHash(double v);
std::size_t fieldHash(bool v);
std::size_t fieldHash(const DateTime& v);
template <class T>
std::size_t fieldHash(const std::optional<T>& v) {
    return v ? fieldHash(*v) : std::size_t(0x51ed270b27a1f3c5ULL);
}
std::size_t hashCombine(std::size_t seed, std::size_t value);
std::size_t hashSqlValue(const SqlValue& v);

// --- JSON form of a value (the conversions are in field_json.h, for the units that build JSON).
using Json = nlohmann::ordered_json;

}  // namespace tav::sql
