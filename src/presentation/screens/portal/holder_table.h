#pragma once

#include "presentation/screens/portal/portal_holder.h"
#include "presentation/widgets/lists/record_table_model.h"

#include <functional>

namespace tav {

class HolderDetails;

// The columns of the access codes table, in order. The last three hold the director's actions, under one
// empty header 136 pixels wide.
enum class HolderColumn {
    Holder,    // the name, and under it the relationship or speciality with the phone
    Link,      // "Enfants" (a guardian's pupils) or "Charge" (a teacher's classes)
    Code,      // the code in a chip that copies it, or a grey "—"
    Validity,  // "45 jours", orange under 30
    State,     // the code's state in a pill
    Issue,     // "Générer un code" or "Remplacer le code"
    Sheet,     // "Imprimer la fiche"
    WhatsApp,  // "Envoyer par WhatsApp"
};

// The table of one role's holders: "Tuteur" / "Enfants" or "Enseignant" / "Charge", then "Code",
// "Validité", "État". Cells read the holders' codes, pupils and loads from `details`; the action cells
// are empty unless `canWrite` answers true.
RecordTable<PortalHolder>* makeHolderTable(PortalRole role, HolderDetails* details, std::function<bool()> canWrite,
                                           QObject* parent);

}  // namespace tav
