#pragma once

#include "platform/sql/date_time.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <type_traits>

namespace tav::sql {

// The five value kinds of a column and how each is stored.
enum class Kind { Text, Integer, Real, Boolean, DateTime };

// Whether a column admits NULL, and whether its values are secrets (digests, access codes) that a
// row's text form must not show.
struct Nullability {
    bool nullable;
    bool secret;
};
inline constexpr Nullability NotNull{false, false};
inline constexpr Nullability Nullable{true, false};
inline constexpr Nullability NotNullSecret{false, true};
inline constexpr Nullability NullableSecret{true, true};

// A column's default as written into the schema: none, a constant, or the current time.
struct ColumnDefault {
    enum class Type { None, Text, Integer, Real, Boolean, CurrentTime };
    Type type = Type::None;
    const char* text = nullptr;  // UTF-8
    qint64 integer = 0;
    double real = 0.0;

    constexpr bool has() const { return type != Type::None; }
};

constexpr ColumnDefault noDefault() {
    return {};
}
constexpr ColumnDefault defaultText(const char* utf8) {
    return {ColumnDefault::Type::Text, utf8, 0, 0.0};
}
constexpr ColumnDefault defaultInt(qint64 v) {
    return {ColumnDefault::Type::Integer, nullptr, v, 0.0};
}
constexpr ColumnDefault defaultReal(double v) {
    return {ColumnDefault::Type::Real, nullptr, 0, v};
}
constexpr ColumnDefault defaultBool(bool v) {
    return {ColumnDefault::Type::Boolean, nullptr, v ? 1 : 0, 0.0};
}
constexpr ColumnDefault defaultNow() {
    return {ColumnDefault::Type::CurrentTime, nullptr, 0, 0.0};
}

// The static description of one column: its SQL name, its field name, kind, nullability and default.
struct ColumnDef {
    const char* sqlName;
    const char* fieldName;
    Kind kind;
    bool nullable;
    ColumnDefault defaultValue;
    bool secret = false;

    // NOT NULL without a default: an insert must give it.
    constexpr bool requiredOnInsert() const { return !nullable && !defaultValue.has(); }
    QString name() const { return QString::fromUtf8(sqlName); }
    QString field() const { return QString::fromUtf8(fieldName); }
    // The piece of SQL that creates the column: "name" TYPE NOT NULL DEFAULT ... CHECK (...).
    QString definition() const;
};

// The C++ type of a column's values, by kind and nullability.
template <Kind K>
struct KindType;
template <>
struct KindType<Kind::Text> {
    using type = QString;
};
template <>
struct KindType<Kind::Integer> {
    using type = qint64;
};
template <>
struct KindType<Kind::Real> {
    using type = double;
};
template <>
struct KindType<Kind::Boolean> {
    using type = bool;
};
template <>
struct KindType<Kind::DateTime> {
    using type = DateTime;
};

template <Kind K, bool IsNullable>
using FieldType = std::conditional_t<IsNullable, std::optional<typename KindType<K>::type>, typename KindType<K>::type>;

QString quoteIdentifier(const QString& name);

}  // namespace tav::sql
