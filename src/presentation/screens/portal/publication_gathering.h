#pragma once

#include "core/sync/publication_service.h"
#include "data/models/attendance_model.h"
#include "data/models/class_model.h"
#include "data/models/parent_model.h"
#include "data/models/student_model.h"
#include "data/models/subject_model.h"
#include "data/models/teacher_model.h"
#include "platform/state/state.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>
#include <vector>

namespace tav {

// Gathers everything a publication sends for the current academic year, in steps that each give the
// window its turn: "Élèves…", "Notes et bulletins…", "Absences…", "Situation financière…", "Codes
// d'accès…". Each step's text is announced (stepChanged) a turn before its work starts. Long steps go on
// over several turns, each writing for at most the step budget. Destroying the object abandons the rest.
class PublicationGathering : public QObject {
    Q_OBJECT
public:
    explicit PublicationGathering(state::Container& container, QObject* parent = nullptr);

    // Starts at the next event-loop turn; only once.
    void start();
    void setStepBudget(std::chrono::milliseconds budget) { m_budget = budget; }

    bool isDone() const { return m_stage == Stage::Done; }
    QString stepText() const { return m_step; }
    const PublicationPayload& payload() const { return m_payload; }

signals:
    void stepChanged(const QString& text);
    void finished();
    // A read failed: the French message. Nothing more happens.
    void failed(const QString& message);

private:
    enum class Stage { Idle, Inputs, Pupils, Marks, Absences, Balances, Codes, Done, Failed };

    void schedule();
    void run();
    void enter(Stage stage, const QString& text);
    void readInputs();
    bool gatherMarks();
    bool gatherAbsences();
    // False while it must wait for a balance still being computed (it goes on by itself).
    bool gatherBalances(bool& waiting);
    void finish();
    bool overBudget() const;

    state::Container& m_container;
    state::Watcher m_wait;  // the balance being waited for
    std::chrono::milliseconds m_budget{20};
    Stage m_stage = Stage::Idle;
    QString m_step;
    bool m_waiting = false;
    qint64 m_turnStart = 0;

    QString m_year;
    std::vector<ClassModel> m_classes;
    std::vector<ParentModel> m_parents;
    std::vector<TeacherModel> m_staff;
    std::vector<StudentModel> m_pupils;
    std::vector<StudentModel> m_enrolled;
    size_t m_next = 0;  // the class or pupil the current step goes on with
    QHash<QString, std::vector<SubjectModel>> m_subjects;
    std::vector<AttendanceModel> m_records;
    PublicationService::BalancesByPupil m_balances;
    PublicationPayload m_payload;
};

}  // namespace tav
