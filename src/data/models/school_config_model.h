#pragma once

// Qt headers (through school_types.h) before <concepts> (through maybe.h): moc cannot read <concepts>
// when it comes first in a header it scans.
#include "data/models/school_types.h"

#include "data/models/maybe.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

// The school settings, the single row "default" (school_config_table).
struct SchoolConfigModel {
    QString id = QStringLiteral("default");
    QString name{};
    QString city{};
    QString address{};
    QString matricule{};  // the school's registration number
    QString logo{};       // the school colour, "#" and six hexadecimal digits
    QString phone{};
    QString email{};
    QString director{};
    QString academicYear{};
    QString currency{};
    QString language{};
    SchoolType type = SchoolType::francais;
    std::optional<QString> website{};
    std::optional<QString> directorSignature{};  // picture file paths
    std::optional<QString> seal{};
    std::optional<QString> logoImage{};
    bool hideGradesIfUnpaid = false;
    QDateTime createdAt{};
    QDateTime updatedAt{};

    bool hasLogoImage() const { return logoImage && !logoImage->isEmpty(); }

    // The settings of a school not yet set up.
    static SchoolConfigModel empty();

    // Fields a copy may replace. The four optional ones are cleared when given as nothing
    // and kept only when left out; id, academicYear, language and createdAt are always kept.
    struct Changes {
        std::optional<QString> name{};
        std::optional<SchoolType> type{};
        std::optional<QString> city{};
        std::optional<QString> address{};
        std::optional<QString> matricule{};
        std::optional<QString> logo{};
        std::optional<QString> phone{};
        std::optional<QString> email{};
        Maybe<QString> website{};
        std::optional<QString> director{};
        std::optional<QString> currency{};
        Maybe<QString> directorSignature{};
        Maybe<QString> seal{};
        Maybe<QString> logoImage{};
        std::optional<bool> hideGradesIfUnpaid{};
        std::optional<QDateTime> updatedAt{};
    };
    SchoolConfigModel copyWith(const Changes& changes) const;
};

}  // namespace tav
