#pragma once

#include <QString>

#include <optional>

namespace tav {

// What a form stores from an optional text field: the text trimmed, or nothing when it is blank.
inline std::optional<QString> optionalText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace tav
