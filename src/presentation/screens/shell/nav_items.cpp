/*
 * Holds the fixed table of sidebar sections. It is built on the first call and returned by
 * reference after that. A section's index is its position in the table, so the order must stay in
 * step with kSectionCount and kSettingsSection.
 */
#include "presentation/screens/shell/nav_items.h"

namespace tav {

const std::array<NavItem, kSectionCount>& navItems() {
    // There are kSectionCount entries; the last one, index 13, is the settings section.
    static const std::array<NavItem, kSectionCount> items{{
        {QStringLiteral("Tableau de bord"), u"dashboard"},
        {QStringLiteral("Élèves"), u"pupils"},
        {QStringLiteral("Classes"), u"classes"},
        {QStringLiteral("Personnel"), u"people"},
        {QStringLiteral("Notes"), u"marks"},
        {QStringLiteral("Emploi du temps"), u"timetable"},
        {QStringLiteral("Paiements"), u"payments"},
        {QStringLiteral("Comptabilité"), u"finance"},
        {QStringLiteral("Services"), u"services"},
        {QStringLiteral("Présences"), u"attendance"},
        {QStringLiteral("Bulletins"), u"report-card"},
        {QStringLiteral("Fin d'année"), u"promotion"},
        {QStringLiteral("Portail"), u"globe"},
        {QStringLiteral("Paramètres"), u"settings"},
    }};
    return items;
}

}  // namespace tav
