#pragma once

#include "data/models/service_model.h"

#include <QColor>
#include <QIcon>
#include <QString>

namespace tav {

// What the texts of the services screen and its dialogs say for one kind of service: the canteen's
// formulas, the transport's lines, the boarding's dormitories.
struct ServiceKind {
    QString noun;                 // "formule", "ligne", "dortoir"
    QString plural;               // "formules", "lignes", "dortoirs"
    QString detailsHeading;       // "Contenu de la formule", ...
    QString supervisorCaption;    // "Responsable cantine", "Chauffeur", "Surveillant"
    QString subscriptionCaption;  // "Régime alimentaire", "Point de ramassage", "Numéro de lit"
    QString nameHint;             // "Ex : Demi-pension", ...
    QString detailsHint;          // "Ex : déjeuner et goûter, du lundi au vendredi", ...
    QString subscriptionHint;     // "Allergie, sans porc, optionnel", ...

    static const ServiceKind& of(ServiceType type);
    // "Cantine", "Transport", "Internat".
    static QString tabLabel(ServiceType type);
    // A plate with cutlery, a bus, a bed.
    static QIcon icon(ServiceType type, const QColor& colour, int size = 18);
};

}  // namespace tav
