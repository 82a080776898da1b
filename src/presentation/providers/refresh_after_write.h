#pragma once

#include "data/models/access_code_model.h"
#include "data/models/service_model.h"
#include "platform/state/state.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tav::refresh {

// After a write, what it made stale: one function per kind of record written, naming every entry that reads
// that table itself. Entries built on those (watching them, or recomputing with them) follow by themselves
// and are not named. A screen or dialog calls the function of what it wrote once the write went through (and
// after a failure that left some of it written), and invalidates nothing itself.
//
//   repository.save(member);
//   refresh::staff(m_container);

// Pupils saved, imported, or moved by the end of the year: the pupils' lists, from which the head counts,
// balances, classes' pupils, siblings, dashboard figures and names follow.
void pupils(state::Container& container);
// Guardians saved (with a pupil, or imported).
void guardians(state::Container& container);
// A payment taken: the year's payments, from which every balance and money figure follows.
void payments(state::Container& container);
// A mark typed or cleared. No entry reads the marks: the marks and report-card screens read them as they open.
void marks(state::Container& container);
// The class's subjects added, edited or deleted: its subjects, and the staff's loads and the classes a
// teacher sees, which follow who teaches which subject.
void subjects(state::Container& container, const QString& classId);
// A roll call saved for these pupils: their absences of the year and the day's absences.
void rollCall(state::Container& container, const QStringList& pupilIds);
// A class saved or deleted: the class list, from which the loads, balances and figures follow.
void classes(state::Container& container);
// The class's lessons added, changed, deleted or copied: its week and every teacher's.
void timetable(state::Container& container, const QString& classId);
// A staff member saved or withdrawn: the staff list (the payroll follows) and the signed-in teacher's record.
void staff(state::Container& container);
// A service of that kind created, edited or deleted (`serviceId` none for a new one): the services of the kind,
// the one's places, what the services bring in and the pupils' lists of services.
void services(state::Container& container, ServiceType kind, const std::optional<QString>& serviceId);
// Subscriptions to the service written or removed for these pupils: the service's and each pupil's
// subscriptions, and what the services bring in.
void subscriptions(state::Container& container, const QString& serviceId, const QStringList& pupilIds);
// An expense recorded or deleted: the year's expenses, from which the money figures follow.
void expenses(state::Container& container);
// The school's settings written (or to be read again).
void settings(state::Container& container);
// Accounts created, edited, deactivated or given a new PIN.
void accounts(state::Container& container);
// The end-of-year decisions of the class saved or carried out.
void promotions(state::Container& container, const QString& classId);
// Access codes issued to these holders of one role.
void accessCodes(state::Container& container, PortalRole role, const QStringList& holderIds);
// A backup written to the backups folder.
void backups(state::Container& container);

}  // namespace tav::refresh
