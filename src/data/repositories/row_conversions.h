#pragma once

#include "platform/sql/date_time.h"

#include <QDateTime>

#include <optional>
#include <type_traits>
#include <vector>

// Date-times between the row layer (whole seconds, local) and the domain records (QDateTime, local).
namespace tav {

inline QDateTime toDateTime(const sql::DateTime& v) {
    return v.toQDateTime();
}
inline std::optional<QDateTime> toDateTime(const std::optional<sql::DateTime>& v) {
    if (!v) return std::nullopt;
    return v->toQDateTime();
}
inline std::optional<sql::DateTime> toSqlDateTime(const std::optional<QDateTime>& v) {
    if (!v) return std::nullopt;
    return sql::DateTime(*v);
}
// Every row of a select turned into its domain record, in order.
template <class Row, class Mapper>
auto mapRows(const std::vector<Row>& rows, Mapper&& map) {
    std::vector<std::decay_t<std::invoke_result_t<Mapper&, const Row&>>> records;
    records.reserve(rows.size());
    for (const Row& row : rows) records.push_back(map(row));
    return records;
}

// "Now" as repositories stamp it: the current local date and time.
inline sql::DateTime nowStamp() {
    return sql::DateTime::now();
}

}  // namespace tav
