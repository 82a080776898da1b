/*
 * Maps each ServiceType to the texts and icon that the services screen and its dialogs show. of()
 * returns a reference to one of three function-local statics. Each is built once, on the first
 * call, and lives until the program ends, so callers may keep the reference. Both switches list
 * all three enumerators and have no default case: cantine breaks out to the shared return after
 * the switch, and so does any value outside the three, which gets the canteen texts and icon.
 */
#include "presentation/screens/services/service_kind.h"

#include "presentation/theme/icons.h"

namespace tav {
namespace {

// A plate between a fork and a knife, a bus, a bed.
QStringView iconName(ServiceType type) {
    // Only transport and internat return here. Every other value falls through to "canteen" below.
    switch (type) {
        case ServiceType::transport:
            return u"bus";
        case ServiceType::internat:
            return u"bed";
        case ServiceType::cantine:
            break;
    }
    return u"canteen";
}

}  // namespace

const ServiceKind& ServiceKind::of(ServiceType type) {
    // Designated initialisers must follow the declaration order of ServiceKind's fields. Adding a
    // field in the middle of the struct means adding it at the same place in all three tables.
    static const ServiceKind cantine{
        .noun = QStringLiteral("formule"),
        .plural = QStringLiteral("formules"),
        .detailsHeading = QStringLiteral("Contenu de la formule"),
        .supervisorCaption = QStringLiteral("Responsable cantine"),
        .subscriptionCaption = QStringLiteral("Régime alimentaire"),
        .nameHint = QStringLiteral("Ex : Demi-pension"),
        .detailsHint = QStringLiteral("Ex : déjeuner et goûter, du lundi au vendredi"),
        .subscriptionHint = QStringLiteral("Allergie, sans porc, optionnel"),
    };
    static const ServiceKind transport{
        .noun = QStringLiteral("ligne"),
        .plural = QStringLiteral("lignes"),
        .detailsHeading = QStringLiteral("Itinéraire et arrêts"),
        .supervisorCaption = QStringLiteral("Chauffeur"),
        .subscriptionCaption = QStringLiteral("Point de ramassage"),
        .nameHint = QStringLiteral("Ex : Ligne Parcelles Assainies"),
        .detailsHint = QStringLiteral("Ex : Parcelles Assainies, Grand Yoff, école ; départ 6 h 45"),
        .subscriptionHint = QStringLiteral("Ex : Rond-point Case-Bi, Parcelles"),
    };
    static const ServiceKind internat{
        .noun = QStringLiteral("dortoir"),
        .plural = QStringLiteral("dortoirs"),
        .detailsHeading = QStringLiteral("Bâtiment et équipements"),
        .supervisorCaption = QStringLiteral("Surveillant"),
        .subscriptionCaption = QStringLiteral("Numéro de lit"),
        .nameHint = QStringLiteral("Ex : Dortoir garçons A"),
        .detailsHint = QStringLiteral("Ex : bâtiment B, 20 lits, salle d'étude"),
        .subscriptionHint = QStringLiteral("Ex : B-12"),
    };
    // Same shape as iconName: cantine breaks out, so the canteen table is also the answer for any
    // unlisted value.
    switch (type) {
        case ServiceType::transport:
            return transport;
        case ServiceType::internat:
            return internat;
        case ServiceType::cantine:
            break;
    }
    return cantine;
}

// Delegates to ServiceTypeX::displayName, so the tab label and the model's own display name cannot
// drift apart.
QString ServiceKind::tabLabel(ServiceType type) {
    return ServiceTypeX::displayName(type);
}

// The caller chooses the colour and size. The header's default size is 18, and the empty state
// asks for 56.
QIcon ServiceKind::icon(ServiceType type, const QColor& colour, int size) {
    return theme::icon(iconName(type), colour, size);
}

}  // namespace tav
