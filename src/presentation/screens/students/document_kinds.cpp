/*
 * Keeps the single table of official documents that the document dialog offers, and the lookups
 * built on it. documentKinds builds the list once, on its first call, as a function-local static
 * and returns a reference to it. documentKind searches that list by enum value, and
 * documentFileName names a pupil's file from the prefix of the entry it finds.
 */
#include "presentation/screens/students/document_kinds.h"

#include "data/models/student_model.h"

namespace tav {

const QList<DocumentKind>& documentKinds() {
    using K = OfficialDocument;
    static const QList<DocumentKind> kinds{
        {K::certificatScolarite, QStringLiteral("Certificat de scolarité"),
         QStringLiteral("Atteste qu'un élève est inscrit dans l'établissement"), QStringLiteral("Certificat_scolarite"),
         u"school"},
        {K::billetAbsence, QStringLiteral("Billet d'absence"),
         QStringLiteral("Autorise le retour en classe après une absence"), QStringLiteral("Billet_absence"),
         u"calendar-cross"},
        {K::billetRetard, QStringLiteral("Billet de retard"),
         QStringLiteral("Autorise l'entrée en classe après un retard"), QStringLiteral("Billet_retard"), u"clock"},
        {K::attestationPaiement, QStringLiteral("Attestation de paiement"),
         QStringLiteral("Justifie que la scolarité est à jour"), QStringLiteral("Attestation_paiement"), u"receipt"},
        {K::certificatRadiation, QStringLiteral("Certificat de radiation"),
         QStringLiteral("Remis à un élève qui quitte l'établissement"), QStringLiteral("Certificat_radiation"),
         u"sign-out"},
        {K::convocationParent, QStringLiteral("Convocation des parents"),
         QStringLiteral("Convoque le tuteur à un entretien"), QStringLiteral("Convocation"), u"people"},
    };
    return kinds;
}

// Linear search over the six entries. A value that is not in the table falls back to the first
// entry, the school certificate, so the caller always gets a valid reference.
const DocumentKind& documentKind(OfficialDocument value) {
    for (const DocumentKind& kind : documentKinds())
        if (kind.value == value) return kind;
    return documentKinds().front();
}

// For billetRetard and a pupil Aïssatou Ndiaye this gives "Billet_retard_Ndiaye_Aïssatou"; empty
// names leave their underscores in place.
QString documentFileName(OfficialDocument value, const StudentModel& pupil) {
    return documentKind(value).filePrefix + QLatin1Char('_') + pupil.lastName + QLatin1Char('_') + pupil.firstName;
}

}  // namespace tav
