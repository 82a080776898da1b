/*
 * Turns the wizard's draft into the stored settings row, copying each collected field and filling
 * in fixed values for the settings the wizard never asks about.
 */
#include "presentation/screens/setup/setup_draft.h"

namespace tav {

namespace {

// Turns an empty text into no value, so an untouched optional field is stored as absent rather
// than as an empty string. A single space still counts as a value.
std::optional<QString> unlessEmpty(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

}  // namespace

SchoolConfigModel schoolConfigFromDraft(const SetupDraft& draft, const QDateTime& createdAt,
                                        const QDateTime& updatedAt) {
    SchoolConfigModel config;
    // Every call writes the fixed id "default", whatever the draft holds.
    config.id = QStringLiteral("default");
    config.name = draft.name;
    // A draft without a type becomes francais here, while the wizard calls this only after it has
    // checked that a type is set.
    config.type = draft.type.value_or(SchoolType::francais);
    config.city = draft.city;
    config.address = draft.address;
    config.matricule = draft.matricule;
    config.logo = draft.colour;
    config.logoImage = std::nullopt;
    config.phone = draft.phone;
    config.email = draft.email;
    config.website = unlessEmpty(draft.website);
    config.director = draft.director;
    config.academicYear = draft.academicYear;
    config.currency = draft.currency;
    config.language = draft.language;
    config.directorSignature = unlessEmpty(draft.signaturePath);
    config.seal = unlessEmpty(draft.sealPath);
    config.hideGradesIfUnpaid = false;
    config.createdAt = createdAt;
    config.updatedAt = updatedAt;
    return config;
}

}  // namespace tav
