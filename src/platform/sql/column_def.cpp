/*
 * Writes the SQL that creates a column from its ColumnDef. The output holds the quoted name, a
 * storage type chosen by kind, NULL or NOT NULL, an optional DEFAULT literal, and, for booleans, a
 * CHECK limiting values to 0 and 1.
 */
#include "platform/sql/column_def.h"

namespace tav::sql {

namespace {

// Booleans and date-times are stored as integers. The final return covers a value outside the
// listed kinds.
QString sqlType(Kind kind) {
    switch (kind) {
        case Kind::Text:
            return QStringLiteral("TEXT");
        case Kind::Real:
            return QStringLiteral("REAL");
        case Kind::Integer:
        case Kind::Boolean:
        case Kind::DateTime:
            return QStringLiteral("INTEGER");
    }
    return QStringLiteral("TEXT");
}

// Seventeen significant digits let the double read back exactly. An integral value such as 3
// becomes "3.0" so it stays a real literal, while "1e+20" is left alone because it already
// contains 'e'.
QString realLiteral(double v) {
    QString text = QString::number(v, 'g', 17);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

QString defaultLiteral(const ColumnDefault& d) {
    switch (d.type) {
        case ColumnDefault::Type::Text: {
            QString text = QString::fromUtf8(d.text);
            // Embedded single quotes are doubled, so it's becomes 'it''s'.
            text.replace(QLatin1Char('\''), QStringLiteral("''"));
            return QLatin1Char('\'') + text + QLatin1Char('\'');
        }
        case ColumnDefault::Type::Integer:
        case ColumnDefault::Type::Boolean:
            return QString::number(d.integer);
        case ColumnDefault::Type::Real:
            return realLiteral(d.real);
        case ColumnDefault::Type::CurrentTime:
            // Stores the insert time as whole Unix seconds, matching the INTEGER storage of
            // date-times.
            return QStringLiteral("(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))");
        case ColumnDefault::Type::None:
            break;
    }
    return {};
}

}  // namespace

// Embedded double quotes are doubled, so a"b becomes "a""b".
QString quoteIdentifier(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString ColumnDef::definition() const {
    const QString quoted = quoteIdentifier(name());
    QString sql =
        quoted + QLatin1Char(' ') + sqlType(kind) + (nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (defaultValue.has()) sql += QStringLiteral(" DEFAULT ") + defaultLiteral(defaultValue);
    // Booleans are limited to 0 and 1, because their storage type is a plain INTEGER.
    if (kind == Kind::Boolean) sql += QStringLiteral(" CHECK (") + quoted + QStringLiteral(" IN (0, 1))");
    return sql;
}

}  // namespace tav::sql
