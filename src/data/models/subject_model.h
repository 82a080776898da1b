#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

// A subject taught in one class (subjects_table).
struct SubjectModel {
    QString id{};
    QString name{};
    QString code{};
    QString classId{};
    qint64 coefficient = 0;
    std::optional<QString> teacher{};  // staff member id
    qint64 position = 0;               // display order
    QDateTime createdAt{};

    bool operator==(const SubjectModel&) const = default;
};

}  // namespace tav
