/*
 * Builds the settings of a school not yet set up and derives edited copies of them. empty() fills
 * in the defaults and sets both timestamps to the same current moment. copyWith() starts from a
 * full copy and overwrites only the fields a Changes gives. Plain optionals replace a field when
 * they hold a value. The four Maybe fields leave the choice to applyTo on the current value.
 */
#include "data/models/school_config_model.h"

namespace tav {

namespace {

template <typename T>
void replace(T& field, const std::optional<T>& change) {
    // A change holding no value keeps the field as it is. A change holding a value overwrites the
    // field, even when that value is an empty string.
    if (change) field = *change;
}

}  // namespace

SchoolConfigModel SchoolConfigModel::empty() {
    const QDateTime now = QDateTime::currentDateTime();
    SchoolConfigModel config;
    config.id = QStringLiteral("default");
    config.type = SchoolType::francais;
    config.logo = QStringLiteral("#0F6E56");
    config.academicYear = QStringLiteral("2026-2027");
    config.currency = QStringLiteral("FCFA");
    config.language = QStringLiteral("fr");
    config.hideGradesIfUnpaid = false;
    config.createdAt = now;
    config.updatedAt = now;
    return config;
}

SchoolConfigModel SchoolConfigModel::copyWith(const Changes& changes) const {
    SchoolConfigModel copy = *this;
    replace(copy.name, changes.name);
    replace(copy.type, changes.type);
    replace(copy.city, changes.city);
    replace(copy.address, changes.address);
    replace(copy.matricule, changes.matricule);
    replace(copy.logo, changes.logo);
    replace(copy.phone, changes.phone);
    replace(copy.email, changes.email);
    copy.website = changes.website.applyTo(website);
    replace(copy.director, changes.director);
    replace(copy.currency, changes.currency);
    copy.directorSignature = changes.directorSignature.applyTo(directorSignature);
    copy.seal = changes.seal.applyTo(seal);
    copy.logoImage = changes.logoImage.applyTo(logoImage);
    replace(copy.hideGradesIfUnpaid, changes.hideGradesIfUnpaid);
    replace(copy.updatedAt, changes.updatedAt);
    return copy;
}

}  // namespace tav
