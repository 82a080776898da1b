#pragma once

#include "platform/sql/date_time.h"
#include "platform/sql/field_codec.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// The JSON form of field values, for the row code that writes it (kept apart from field_codec.h so that
// the units that only read and write rows do not compile the JSON library).
namespace tav::sql {
inline Json fieldJson(const QString& v) {
    return v.toStdString();
}
inline Json fieldJson(qint64 v) {
    return v;
}
inline Json fieldJson(double v) {
    return v;
}
inline Json fieldJson(bool v) {
    return v;
}
inline Json fieldJson(const DateTime& v) {
    return v.floorMillis();
}
template <class T>
Json fieldJson(const std::optional<T>& v) {
    return v ? fieldJson(*v) : Json(nullptr);
}

}  // namespace tav::sql
