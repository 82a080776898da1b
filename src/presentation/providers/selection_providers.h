#pragma once

#include "platform/state/state.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

// Choices that outlive a screen within one run, lost at exit.

// The term shown by the marks and report-card screens (1 to 3); screens replace it with setState. 1 at start
// and again for each person who signs in (the marks typed belong to the term they chose, not to the one the
// last person left); kept across sections within one session.
class TermNotifier : public state::Notifier<int> {
public:
    int build(state::Ref& ref) override;
};
extern const state::NotifierProvider<TermNotifier> selectedTermProvider;

// The pupil list's search text, as typed. Empty again for each person who signs in: one user's search
// never narrows the next one's list.
class StudentSearchNotifier : public state::Notifier<QString> {
public:
    QString build(state::Ref& ref) override;
};
extern const state::NotifierProvider<StudentSearchNotifier> studentSearchProvider;

// The pupil list's class filter: a class identifier, or nothing for every class; back to every class for
// each person who signs in.
class StudentClassFilterNotifier : public state::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build(state::Ref& ref) override;
};
extern const state::NotifierProvider<StudentClassFilterNotifier> studentClassFilterProvider;

// The roll-call day: a local date at 00:00, today at start and again for each person who signs in; kept
// across sections within one session.
class AttendanceDateNotifier : public state::Notifier<QDateTime> {
public:
    QDateTime build(state::Ref& ref) override;
    // Keeps the day of the given moment (00:00 local) and gives it back.
    QDateTime set(const QDateTime& moment);
};
extern const state::NotifierProvider<AttendanceDateNotifier> attendanceDateProvider;

}  // namespace tav
