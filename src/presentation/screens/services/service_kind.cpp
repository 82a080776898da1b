#include "presentation/screens/services/service_kind.h"

#include "presentation/theme/glyphs.h"

#include <QPainter>

namespace tav {
namespace {

// On the 24 × 24 grid of the shell's icons, with the same 1.8 stroke.
QPen line(const QColor& colour) {
    return QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawKind(QPainter& p, ServiceType type, const QColor& colour) {
    p.setPen(line(colour));
    p.setBrush(Qt::NoBrush);
    switch (type) {
        case ServiceType::cantine:
            // A plate between a fork and a knife.
            p.drawEllipse(QPointF(12, 12), 5.5, 5.5);
            p.drawEllipse(QPointF(12, 12), 2.6, 2.6);
            p.drawLine(QPointF(3, 4), QPointF(3, 20));
            p.drawLine(QPointF(1.8, 4), QPointF(1.8, 8.5));
            p.drawLine(QPointF(4.2, 4), QPointF(4.2, 8.5));
            p.drawLine(QPointF(21, 4), QPointF(21, 20));
            p.drawLine(QPointF(21, 4), QPointF(22.3, 11));
            p.drawLine(QPointF(22.3, 11), QPointF(21, 11));
            break;
        case ServiceType::transport:
            p.drawRoundedRect(QRectF(4, 3, 16, 15), 3, 3);
            p.drawLine(QPointF(4, 11), QPointF(20, 11));
            p.drawLine(QPointF(7.5, 18), QPointF(7.5, 20.5));
            p.drawLine(QPointF(16.5, 18), QPointF(16.5, 20.5));
            p.setBrush(colour);
            p.drawEllipse(QPointF(8, 14.5), 0.8, 0.8);
            p.drawEllipse(QPointF(16, 14.5), 0.8, 0.8);
            break;
        case ServiceType::internat:
            p.drawLine(QPointF(2.5, 5), QPointF(2.5, 20));
            p.drawLine(QPointF(2.5, 16), QPointF(21.5, 16));
            p.drawLine(QPointF(21.5, 11.5), QPointF(21.5, 20));
            p.drawRoundedRect(QRectF(10, 9, 11.5, 7), 2, 2);
            p.drawEllipse(QPointF(6.3, 11.8), 2, 2);
            break;
    }
}

}  // namespace

const ServiceKind& ServiceKind::of(ServiceType type) {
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

QString ServiceKind::tabLabel(ServiceType type) {
    return ServiceTypeX::displayName(type);
}

QIcon ServiceKind::icon(ServiceType type, const QColor& colour, int size) {
    return theme::drawnIcon([type, colour](QPainter& p) { drawKind(p, type, colour); }, size);
}

}  // namespace tav
