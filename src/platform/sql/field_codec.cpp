/*
 * Implements the out-of-line conversions between row field values and SqlValue declared in
 * field_codec.h. Writing turns a DateTime into its stored seconds after refusing an invalid date
 * with ValueError. Reading converts a stored value to a column's kind, accepting compatible
 * storage kinds and otherwise throwing ReadError that names the table and column. It also gives
 * the text form of doubles and the hashes that the generated row code folds together with
 * hashCombine.
 */
#include "platform/sql/field_codec.h"

#include "platform/sql/sql_error.h"

#include <charconv>
#include <cmath>
#include <functional>

namespace tav::sql {

namespace {

constexpr qint64 kMaxDateSeconds = DateTime::kMaxSeconds;

// Every read failure goes through here, so each ReadError carries the table and the column's name
// from the context.
[[noreturn]] void fail(const ReadContext& c, const QString& reason) {
    throw ReadError(c.table.toString(), c.column.name(), reason);
}

// Names the offending value in the message, quoting text in full; integers and NULL fall to the
// last wording.
QString describe(const SqlValue& v) {
    if (std::holds_alternative<QByteArray>(v)) return QStringLiteral("des données binaires");
    if (const auto* s = std::get_if<QString>(&v)) return QStringLiteral("le texte « %1 »").arg(*s);
    if (const auto* d = std::get_if<double>(&v)) return QStringLiteral("le nombre %1").arg(*d);
    return QStringLiteral("une valeur inattendue");
}

}  // namespace

// Linear scan in result order; when names repeat, the first match wins.
const SqlValue* ResultRow::find(QStringView key) const {
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == key) return &m_values[i];
    return nullptr;
}

SqlValue toSql(const DateTime& v) {
    if (!v.isValid())
        throw ValueError(QStringLiteral("Date refusée : date invalide ou hors des limites enregistrables"));
    return v.storedSeconds();
}

// Repeats the check of toSql so that the message can name the column's field.
SqlValue columnValue(const DateTime& v, const ColumnDef& column) {
    if (!v.isValid()) {
        throw ValueError(QStringLiteral("Écriture refusée : la date du champ « %1 » est invalide ou hors des limites "
                                        "enregistrables")
                             .arg(column.field()));
    }
    return v.storedSeconds();
}

SqlValue columnValue(const std::optional<DateTime>& v, const ColumnDef& column) {
    // An empty optional binds as NULL without any date check.
    return v ? columnValue(*v, column) : SqlValue{};
}

void throwMissing(const ReadContext& c) {
    fail(c, QStringLiteral("valeur absente dans une colonne obligatoire"));
}

QString readText(const SqlValue& v, const ReadContext&) {
    if (const auto* s = std::get_if<QString>(&v)) return *s;
    // Integers and reals read as their text form, a blob is decoded as UTF-8, and NULL gives an
    // empty string.
    if (const auto* i = std::get_if<qint64>(&v)) return QString::number(*i);
    if (const auto* d = std::get_if<double>(&v)) return fieldText(*d);
    if (const auto* b = std::get_if<QByteArray>(&v)) return QString::fromUtf8(*b);
    return {};
}

qint64 readInteger(const SqlValue& v, const ReadContext& c) {
    if (const auto* i = std::get_if<qint64>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) {
        // Reals are truncated toward zero, so 3.9 reads as 3 and -3.9 as -3; NaN, infinities and
        // magnitudes of 9.2e18 or more are refused because they would not fit a qint64.
        if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18) fail(c, QStringLiteral("nombre hors limites"));
        return qint64(std::trunc(*d));
    }
    if (const auto* s = std::get_if<QString>(&v)) {
        bool ok = false;
        // Text counts when, after trimming spaces, it parses as a base-10 integer: " 42 " gives
        // 42, while "4.2" fails.
        const qint64 n = s->trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    fail(c, describe(v) + QStringLiteral(" n'est pas un nombre entier"));
}

double readReal(const SqlValue& v, const ReadContext& c) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<qint64>(&v)) return double(*i);
    fail(c, describe(v) + QStringLiteral(" n'est pas un nombre"));
}

bool readBoolean(const SqlValue& v, const ReadContext&) {
    // Nonzero numbers read as true; 0 and 0.0 read as false.
    if (const auto* i = std::get_if<qint64>(&v)) return *i != 0;
    if (const auto* d = std::get_if<double>(&v)) return *d != 0.0;
    return true;
}

DateTime readDateTime(const SqlValue& v, const ReadContext& c) {
    // Dates are stored as whole seconds, so the integer rules apply first, then the
    // DateTime::kMaxSeconds bound in either direction.
    const qint64 seconds = readInteger(v, c);
    if (seconds > kMaxDateSeconds || seconds < -kMaxDateSeconds) fail(c, QStringLiteral("date hors limites"));
    return DateTime::fromSeconds(seconds);
}

QString fieldText(double v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars without a format writes the shortest text that reads back as the same double, such
    // as "0.1" or "1e+20".
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // A whole finite value such as 3.0 prints as "3", so ".0" is appended to keep it visibly real;
    // text holding an exponent, and "inf" or "nan", stays as it is.
    if (std::isfinite(v) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

std::size_t hashCombine(std::size_t seed, std::size_t value) {
    // Mixes value into seed; the result depends on the order of the calls, so fields must always
    // be folded in the same order.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t fieldHash(const QString& v) {
    return qHash(v);
}
std::size_t fieldHash(qint64 v) {
    return std::hash<qint64>{}(v);
}
std::size_t fieldHash(double v) {
    return std::hash<double>{}(v);
}
std::size_t fieldHash(bool v) {
    return v ? 1231 : 1237;
}
std::size_t fieldHash(const DateTime& v) {
    return v.hash();
}

std::size_t hashSqlValue(const SqlValue& v) {
    return std::visit(
        [](const auto& x) -> std::size_t {
            using T = std::decay_t<decltype(x)>;
            // NULL takes the same constant that fieldHash gives an empty optional, so a NULL and
            // an absent optional field hash alike; blobs have no fieldHash overload and use qHash
            // directly.
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0x51ed270b27a1f3c5ULL;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return qHash(x);
            else
                return fieldHash(x);
        },
        v);
}

}  // namespace tav::sql
