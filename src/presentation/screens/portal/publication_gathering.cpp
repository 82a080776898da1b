/*
 * Builds the publication payload in turns on the event loop, so that the window keeps being drawn
 * while it works. Each turn, run, starts a clock and does one stage, or part of one when the stage
 * watches m_budget, then schedules the next turn with a zero timer. The stages run Inputs, Pupils,
 * Marks, Absences, Balances, then Codes, whose turn completes the payload and ends in Done. m_next
 * is a cursor shared by Marks (over the classes) and Balances (over the enrolled pupils); enter
 * resets it to 0 at each new stage. A balance still loading stops the turns until the watcher
 * reports a change. Any exception ends in Failed with its message.
 */
#include "presentation/screens/portal/publication_gathering.h"

#include "presentation/providers/balance_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/repository_providers.h"

#include <QDateTime>
#include <QTimer>

namespace tav {
namespace {

template <class T>
std::vector<T> currentList(const state::AsyncValue<std::vector<T>>& value) {
    // A list that is loading or in error counts as empty.
    return value.hasValue() ? value.value() : std::vector<T>{};
}

}  // namespace

PublicationGathering::PublicationGathering(state::Container& container, QObject* parent)
    : QObject(parent), m_container(container), m_wait(container, this, [this] {
          // Changes seen while not waiting for a balance start no extra turn.
          if (!m_waiting) return;
          m_waiting = false;
          run();
      }) {}

void PublicationGathering::start() {
    // Only the first call starts the gathering; a later one, including one after a failure, does
    // nothing.
    if (m_stage != Stage::Idle) return;
    m_stage = Stage::Inputs;
    schedule();
}

void PublicationGathering::schedule() {
    QTimer::singleShot(0, this, &PublicationGathering::run);
}

bool PublicationGathering::overBudget() const {
    // Measured from the start of the current turn: with a budget of 20 ms, a step ending 25 ms
    // into the turn ends that turn.
    return QDateTime::currentMSecsSinceEpoch() - m_turnStart >= m_budget.count();
}

void PublicationGathering::enter(Stage stage, const QString& text) {
    m_stage = stage;
    // Resets the cursor, so each stage starts at its first class or pupil.
    m_next = 0;
    m_step = text;
    emit stepChanged(text);
}

void PublicationGathering::run() {
    m_turnStart = QDateTime::currentMSecsSinceEpoch();
    try {
        switch (m_stage) {
            case Stage::Inputs:
                readInputs();
                enter(Stage::Pupils, QStringLiteral("Élèves…"));
                break;
            case Stage::Pupils:
                m_payload.eleves = PublicationService::construireEleves(m_classes, m_pupils);
                // The enrolled pupils, in the list's order: every later step works on them alone.
                for (const StudentModel& pupil : m_pupils)
                    if (pupil.status == StudentStatus::inscrit) m_enrolled.push_back(pupil);
                enter(Stage::Marks, QStringLiteral("Notes et bulletins…"));
                break;
            case Stage::Marks:
                // When gatherMarks stops for the budget, the stage stays as it is and the turn
                // scheduled below carries on from m_next.
                if (gatherMarks()) enter(Stage::Absences, QStringLiteral("Absences…"));
                break;
            case Stage::Absences:
                if (gatherAbsences()) enter(Stage::Balances, QStringLiteral("Situation financière…"));
                break;
            case Stage::Balances: {
                bool waiting = false;
                if (gatherBalances(waiting)) enter(Stage::Codes, QStringLiteral("Codes d'accès…"));
                if (waiting) return;  // the watcher goes on once the balance is there
                break;
            }
            case Stage::Codes:
                // The last turn: finish emits finished, and returning here schedules no further
                // turn.
                finish();
                return;
            default:
                // Reached in Idle, Done and Failed, so a stray turn changes nothing.
                return;
        }
    } catch (...) {
        m_stage = Stage::Failed;
        // The stage becomes Failed before the signal, so any later turn falls to the default case.
        emit failed(state::AsyncError(std::current_exception()).message());
        return;
    }
    schedule();
}

void PublicationGathering::readInputs() {
    // Without a current year the text is empty, and finish then reads no codes.
    m_year = m_container.read(currentAcademicYearProvider).value_or(QString());
    // The lists as they stand; one still loading counts as empty.
    m_classes = currentList(m_container.read(classListProvider));
    m_parents = currentList(m_container.read(parentListProvider));
    m_staff = currentList(m_container.read(teacherListProvider));
    // Every pupil of the year, whatever the pupils screen's search or class filter.
    m_pupils = m_container.read(studentRepositoryProvider).getAll(m_year);
}

bool PublicationGathering::gatherMarks() {
    auto& grades = m_container.read(gradeRepositoryProvider);
    while (m_next < m_classes.size()) {
        const ClassModel& schoolClass = m_classes[m_next++];
        // Kept also for a class without pupils: its teachers' assignments are published all the same.
        m_subjects.insert(schoolClass.id, grades.subjectsOfClass(schoolClass.id));
        std::vector<QString> ids;
        for (const StudentModel& pupil : m_enrolled)
            if (pupil.classId == schoolClass.id) ids.push_back(pupil.id);
        // A class without enrolled pupils keeps its subjects but reads no report cards.
        if (ids.empty()) continue;
        for (qint64 term = 1; term <= 3; ++term) {
            std::vector<ReportCard> kept;
            for (ReportCard& card : grades.classReportCards(m_year, schoolClass.id, ids, term))
                if (!card.averages.isEmpty()) kept.push_back(std::move(card));
            if (kept.empty()) continue;
            PublicationService::AveragesByPupil averages;
            for (const ReportCard& card : kept) averages.emplace_back(card.studentId, card.averages);
            for (PublicationRow& row : PublicationService::construireNotes(averages, term))
                m_payload.notes.push_back(std::move(row));
            for (PublicationRow& row : PublicationService::construireBulletins(kept, term))
                m_payload.bulletins.push_back(std::move(row));
        }
        // The budget is checked only after a whole class, so each turn handles at least one class
        // and a class is never split across turns.
        if (overBudget()) break;
    }
    return m_next >= m_classes.size();
}

bool PublicationGathering::gatherAbsences() {
    // The year's records in one read, then each enrolled pupil's in the list's order, latest day first.
    QHash<QString, std::vector<AttendanceModel>> byPupil;
    // Records of pupils who are not enrolled are grouped but never copied. The whole stage takes
    // one turn and always reports done.
    for (AttendanceModel& record : m_container.read(attendanceRepositoryProvider).ofYear(m_year))
        byPupil[record.studentId].push_back(std::move(record));
    for (const StudentModel& pupil : m_enrolled) {
        const auto found = byPupil.find(pupil.id);
        if (found == byPupil.end()) continue;
        for (AttendanceModel& record : *found) m_records.push_back(std::move(record));
    }
    return true;
}

bool PublicationGathering::gatherBalances(bool& waiting) {
    while (m_next < m_enrolled.size()) {
        const QString& id = m_enrolled[m_next].id;
        const auto& balance = m_container.read(studentBalanceProvider(id));
        // The cursor does not move, so the next turn resumes at this same pupil.
        if (balance.isLoading()) {
            m_wait.watch(studentBalanceProvider(id));
            m_waiting = waiting = true;
            return false;
        }
        // An error is rethrown for run to catch, which ends the gathering in Failed.
        if (balance.isError()) balance.error()->rethrow();
        // A pupil without a class has no balance.
        if (balance.value()) m_balances.emplace_back(id, *balance.value());
        ++m_next;
        // Checked after each pupil, so a turn handles at least one.
        if (overBudget()) break;
    }
    return m_next >= m_enrolled.size();
}

void PublicationGathering::finish() {
    const std::vector<AccessCode> codes =
        m_year.isEmpty() ? std::vector<AccessCode>{} : m_container.read(accessCodeRepositoryProvider).getAll(m_year);
    QHash<QString, QString> names;
    QHash<QString, QString> phones;
    for (const ParentModel& parent : m_parents) {
        // Guardians first, then staff, in the same hashes: insert replaces, so a staff id equal to
        // a guardian's keeps the staff member's name and phone.
        names.insert(parent.id, parent.fullName());
        phones.insert(parent.id, parent.phone);
    }
    for (const TeacherModel& member : m_staff) {
        names.insert(member.id, member.fullName());
        phones.insert(member.id, member.phone);
    }
    m_payload.absences = PublicationService::construireAbsences(m_records);
    m_payload.soldes = PublicationService::construireSoldes(m_balances);
    m_payload.comptes = PublicationService::construireComptes(codes, names, phones);
    m_payload.affectations = PublicationService::construireAffectations(m_classes, m_staff, m_subjects);
    // The stage is set to Done before the signal, so a listener already sees the gathering as
    // finished.
    m_stage = Stage::Done;
    emit finished();
}

}  // namespace tav

#include "moc_publication_gathering.cpp"
