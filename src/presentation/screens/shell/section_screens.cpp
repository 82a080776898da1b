#include "presentation/screens/shell/section_screens.h"

#include "presentation/screens/admin/dashboard_screen.h"
#include "presentation/screens/attendance/attendance_screen.h"
#include "presentation/screens/classes/classes_screen.h"
#include "presentation/screens/finance/finance_screen.h"
#include "presentation/screens/grades/grades_screen.h"
#include "presentation/screens/payments/payments_screen.h"
#include "presentation/screens/portal/access_codes_screen.h"
#include "presentation/screens/promotion/promotion_screen.h"
#include "presentation/screens/reports/reports_screen.h"
#include "presentation/screens/services/services_screen.h"
#include "presentation/screens/settings/settings_screen.h"
#include "presentation/screens/shell/nav_items.h"
#include "presentation/screens/shell/section_placeholder.h"
#include "presentation/screens/staff/staff_screen.h"
#include "presentation/screens/students/students_screen.h"
#include "presentation/screens/timetable/timetable_screen.h"

namespace tav {

// The one place that knows each section's screen. A section's screen goes in as a case once it is
// written, in a switch on the index, for example `case 1: return new StudentsScreen(container, parent);`;
// until then (and for an index outside the list) the section shows its placeholder.
QWidget* makeSectionScreen(int section, state::Container& container, QWidget* parent) {
    switch (section) {
        case 0:
            return new DashboardScreen(container, parent);
        case 1:
            return new StudentsScreen(container, parent);
        case 2:
            return new ClassesScreen(container, parent);
        case 3:
            return new StaffScreen(container, parent);
        case 4:
            return new GradesScreen(container, parent);
        case 5:
            return new TimetableScreen(container, parent);
        case 6:
            return new PaymentsScreen(container, parent);
        case 7:
            return new FinanceScreen(container, parent);
        case 8:
            return new ServicesScreen(container, parent);
        case 9:
            return new AttendanceScreen(container, parent);
        case 10:
            return new ReportsScreen(container, parent);
        case 11:
            return new PromotionScreen(container, parent);
        case 12:
            return new AccessCodesScreen(container, parent);
        case 13:
            return new SettingsScreen(container, parent);
        default:
            break;
    }
    const bool known = section >= 0 && section < kSectionCount;
    return new SectionPlaceholder(known ? navItems()[size_t(section)].label : QString(), parent);
}

}  // namespace tav
