#pragma once

#include "data/models/attendance_model.h"
#include "data/models/class_model.h"
#include "data/models/student_model.h"
#include "platform/state/state.h"
#include "presentation/screens/shell/leave_guard.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tav {

class ChoiceCombo;
class DayStepper;
class ExportButton;
class InfoStrip;
class PageScaffold;
class RollCallList;
class Spinner;
class StatCard;

// The "Présences" section: the roll call of one class for one day. A day without records opens with every
// pupil marked present but not saved; the user marks the exceptions (with minutes late and a reason) and
// saves the whole day at once. It also sends the notice of an absence to the guardian by WhatsApp, prints
// the roll-call sheet of the day as it stands on screen, and exports the attendance history of the class's
// pupils. The day lives in attendanceDateProvider and survives leaving the section; the class and the
// marks do not, so leaving with marks the user changed and did not save asks first (LeaveGuard), as does
// changing the class or the day.
// Children: "classCombo", "dayStepper", "allPresentButton", "rollCallButton", "historyExportButton",
// "saveRollCallButton", "unsavedStrip", "counter_P" ... "counter_E", "attendanceList" (the roll call's lines),
// "noPupilNote", "noClassNote", "loadErrorNote" (the last three, the strip and the spinner are made when
// first shown).
class AttendanceScreen : public QWidget, public LeaveGuard {
    Q_OBJECT
public:
    explicit AttendanceScreen(state::Container& container, QWidget* parent = nullptr);

    // Leaving drops the marks: true unless the user changed marks that are not saved yet.
    bool canLeave() const override;
    void confirmLeave(std::function<void()> leave) override;

    // "Appel_<class>_<day>-<month>-<year>", numbers without leading zeros: "Appel_CM2 A_5-3-2025".
    static QString rollCallFileName(const QString& className, const QDate& day);

    std::optional<QString> selectedClassId() const { return m_selected; }
    // The working copy of the day, by pupil id: what "Enregistrer l'appel" writes.
    const QHash<QString, AttendanceModel>& workingCopy() const { return m_records; }
    bool isUnsaved() const { return m_unsaved; }
    RollCallList* rollCall() const { return m_list; }

private:
    void refresh();
    void render();
    void renderRows(const std::vector<StudentModel>& pupils);
    // What only some states show, made the first time it is shown.
    void showStrip(bool shown);
    void showSpinner(bool shown);
    void showLoadError(const std::optional<QString>& error);
    void showNoPupils(bool shown);
    void scheduleLoad();
    void load();
    void prefillPresent();
    // False when nothing could be marked (no academic year, no class).
    bool mark(const StudentModel& pupil, AttendanceStatus status, const QDateTime& day);
    void markAll(const std::vector<StudentModel>& pupils);
    void chooseClass(const QString& classId);
    void changeDate(const QDate& day);
    void save();
    void prevenir(const QString& pupilId, const QDateTime& day);
    void printRollCall();
    QFuture<QByteArray> history();
    void setLate(const QString& pupilId, std::optional<qint64> minutes);
    void setReason(const QString& pupilId, const QString& reason);
    // Runs `then` at once when no changed mark would be lost, else once the user agreed to drop them.
    void whenMarksMayGo(std::function<void()> then);

    std::vector<StudentModel> classPupils() const;
    std::optional<StudentModel> pupilById(const QString& id) const;
    std::optional<ClassModel> selectedClass() const;

    state::Container& m_container;
    state::Watcher m_watch;

    // What the entries gave at the last refresh.
    std::vector<ClassModel> m_classes;
    QDateTime m_day;
    QHash<QString, qint64> m_absences;  // by pupil id, once known

    // The screen's own state.
    std::optional<QString> m_selected;
    QHash<QString, AttendanceModel> m_records;
    bool m_loading = false;
    bool m_loadScheduled = false;
    bool m_holdRender = false;  // while the constructor reads the first day: shown once, with its marks
    std::optional<QString> m_loadError;
    bool m_unsaved = false;  // the working copy differs from what is stored (pre-fill included)
    // Statuses were set and not saved (pre-fill included): what the strip is about. Minutes late and
    // reasons typed after a save make the copy unsaved without bringing the strip back.
    bool m_statusesUnsaved = false;
    bool m_edited = false;  // the user changed marks since the last load or save
    std::optional<QString> m_loadedClass;
    QDateTime m_loadedDay;

    QVBoxLayout* m_layout;
    QLabel* m_noClass = nullptr;
    PageScaffold* m_page;
    ChoiceCombo* m_classCombo;
    DayStepper* m_dayStepper;
    QPushButton* m_allPresent;
    QPushButton* m_print;
    ExportButton* m_export;
    QPushButton* m_save;
    QVBoxLayout* m_bodyLayout;
    InfoStrip* m_strip = nullptr;
    QWidget* m_spinnerBox = nullptr;
    QLabel* m_loadErrorLabel = nullptr;
    QLabel* m_noPupils = nullptr;
    QWidget* m_content;
    QList<StatCard*> m_counters;
    RollCallList* m_list;
};

}  // namespace tav
