#include "presentation/screens/shell/nav_items.h"

namespace tav {

const std::array<NavItem, kSectionCount>& navItems() {
    using shell::Icon;
    static const std::array<NavItem, kSectionCount> items{{
        {QStringLiteral("Tableau de bord"), Icon::Dashboard},
        {QStringLiteral("Élèves"), Icon::Pupils},
        {QStringLiteral("Classes"), Icon::Classes},
        {QStringLiteral("Personnel"), Icon::Staff},
        {QStringLiteral("Notes"), Icon::Marks},
        {QStringLiteral("Emploi du temps"), Icon::Timetable},
        {QStringLiteral("Paiements"), Icon::Payments},
        {QStringLiteral("Comptabilité"), Icon::Finance},
        {QStringLiteral("Services"), Icon::Services},
        {QStringLiteral("Présences"), Icon::Attendance},
        {QStringLiteral("Bulletins"), Icon::ReportCards},
        {QStringLiteral("Fin d'année"), Icon::Promotion},
        {QStringLiteral("Portail"), Icon::Portal},
        {QStringLiteral("Paramètres"), Icon::Settings},
    }};
    return items;
}

}  // namespace tav
