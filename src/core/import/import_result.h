#pragma once

#include "data/models/student_model.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tav {

// One pupil line of an import sheet, as read: nothing is written yet.
struct ImportRow {
    int line = 0;  // the sheet's row number: the header is 1, the first pupil 2
    QString firstName{};
    QString lastName{};
    std::optional<Gender> gender{};
    std::optional<QDateTime> birthDate{};
    std::optional<QString> birthPlace{};
    std::optional<QString> className{};  // as written in the cell, trimmed
    std::optional<QString> parentFirstName{};
    std::optional<QString> parentLastName{};
    std::optional<QString> parentPhone{};  // digits only
    std::optional<QString> notes{};
    QStringList errors{};    // keep the line out of the import
    QStringList warnings{};  // reported; the line is imported all the same

    bool isValid() const { return errors.isEmpty(); }
    bool hasParent() const {
        return parentLastName && !parentLastName->isEmpty() && parentPhone && !parentPhone->isEmpty();
    }
    // First name, a space and last name, trimmed.
    QString fullName() const { return (firstName + QLatin1Char(' ') + lastName).trimmed(); }
};

// What reading one import file gave. A file error leaves no rows and no class names.
struct ImportResult {
    std::vector<ImportRow> rows{};
    QStringList errors{};             // about the whole file; at most one
    QStringList unknownClassNames{};  // each once, in order of first appearance

    int validCount() const;
    int errorCount() const;

    static ImportResult fileError(const QString& message);
};

}  // namespace tav
