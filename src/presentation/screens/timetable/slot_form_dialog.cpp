/*
 * Runs the lesson form. The constructor takes its working values (day, start, end, subject,
 * teacher) from the lesson being edited or from the cell clicked. It builds the choice lists and
 * wires each choice to update those values and clear any clashes shown. refresh refills the
 * subject and teacher lists whenever the watched providers change, keeping the current choices.
 * submit builds the lesson and, inside runSave, checks it for clashes; it saves only when none are
 * found, or when the warning was already on screen. m_conflicts is the state that ties a first,
 * warned press to a second, saving one.
 */
#include "presentation/screens/timetable/slot_form_dialog.h"

#include "data/repositories/identifiers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/timetable/conflict_box.h"
#include "presentation/screens/timetable/timetable_week.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/messages/error_box.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {
namespace {

constexpr int kWidth = 480;
// Starts stop below the last end, so even the latest start still has an end after it.
constexpr qint64 kLastStart = 1020;  // 17h
constexpr qint64 kLastEnd = 1080;    // 18h

const QString kNoSubject = QStringLiteral("Aucune — créneau libre");
const QString kNoTeacher = QStringLiteral("Non attribué");

// An absent id becomes an invalid QVariant, the value carried by the placeholder entries.
QVariant optionalValue(const std::optional<QString>& id) {
    return id ? QVariant(*id) : QVariant();
}

// An invalid or empty value, as the placeholder entry gives, means no id.
std::optional<QString> idOf(const QVariant& value) {
    if (!value.isValid() || value.toString().isEmpty()) return std::nullopt;
    return value.toString();
}

ChoiceCombo* combo(const QString& name, ChoiceCombo::Fallback fallback, QWidget* parent) {
    auto* choice = new ChoiceCombo(fallback, parent);
    choice->setObjectName(name);
    // The combo is sized from a minimum content length rather than from its longest entry, so a
    // long subject name does not widen the form.
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return choice;
}

}  // namespace

SlotFormDialog::SlotFormDialog(state::Container& container, const Inputs& inputs, QWidget* parent)
    : FormDialog(parent, inputs.slot ? QStringLiteral("Modifier le cours") : QStringLiteral("Ajouter un cours"),
                 QStringLiteral("Enregistrer")),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_inputs(inputs),
      m_newId(newId(u"edt_")),
      m_createdAt(QDateTime::currentDateTime()) {
    setObjectName(QStringLiteral("slotFormDialog"));
    setContentWidth(kWidth);

    // An edited lesson keeps its own values. A new lesson takes the clicked cell's day and start
    // (day 1 and the first row when none is given) and lasts one row.
    if (const auto& slot = inputs.slot) {
        m_weekday = int(slot->weekday);
        m_start = slot->startMinutes;
        m_end = slot->endMinutes;
        m_subject = slot->subjectId;
        m_teacher = slot->teacherId;
    } else {
        m_weekday = inputs.weekday.value_or(1);
        m_start = inputs.start.value_or(timetable::kFirstRowStart);
        m_end = m_start + timetable::kRowMinutes;
    }

    body()->setSpacing(14);

    // Day, start and end on one row.
    m_day = combo(QStringLiteral("slotDay"), ChoiceCombo::Fallback::FirstEntry, card());
    for (int day = 1; day <= timetable::kDays; ++day) m_day->addEntry(timetable::dayName(day), day);
    m_startChoice = combo(QStringLiteral("slotStart"), ChoiceCombo::Fallback::FirstEntry, card());
    // Starts step one row at a time, from the first row's start up to 17h inclusive.
    for (qint64 m = timetable::kFirstRowStart; m <= kLastStart; m += timetable::kRowMinutes)
        m_startChoice->addEntry(TimetableSlot::formatMinutes(m), m);
    m_endChoice = combo(QStringLiteral("slotEnd"), ChoiceCombo::Fallback::FirstEntry, card());
    auto* times = new QHBoxLayout;
    times->setSpacing(12);
    times->addWidget(new LabeledControl(QStringLiteral("Jour"), m_day, card()), 3);
    times->addWidget(new LabeledControl(QStringLiteral("Début"), m_startChoice, card()), 2);
    times->addWidget(new LabeledControl(QStringLiteral("Fin"), m_endChoice, card()), 2);
    body()->addLayout(times);

    m_subjectChoice = combo(QStringLiteral("slotSubject"), ChoiceCombo::Fallback::Placeholder, card());
    m_subjectChoice->setPlaceholder(kNoSubject);
    m_subjectControl = new LabeledControl(QStringLiteral("Matière"), m_subjectChoice, card());
    m_subjectControl->setObjectName(QStringLiteral("slotSubjectControl"));
    body()->addWidget(m_subjectControl);

    m_teacherChoice = combo(QStringLiteral("slotTeacher"), ChoiceCombo::Fallback::Placeholder, card());
    m_teacherChoice->setPlaceholder(kNoTeacher);
    body()->addWidget(new LabeledControl(QStringLiteral("Enseignant"), m_teacherChoice, card()));

    // The room and label fields start from the edited lesson's values; an absent value shows as
    // empty text.
    m_room = new QLineEdit(inputs.slot ? inputs.slot->room.value_or(QString()) : QString());
    m_room->setObjectName(QStringLiteral("slotRoom"));
    m_room->setPlaceholderText(QStringLiteral("Ex : B12"));
    m_label = new QLineEdit(inputs.slot ? inputs.slot->label.value_or(QString()) : QString());
    m_label->setObjectName(QStringLiteral("slotLabel"));
    m_label->setPlaceholderText(QStringLiteral("Récréation, étude, activité…"));
    auto* texts = new QHBoxLayout;
    texts->setSpacing(12);
    texts->addWidget(new InputField(QStringLiteral("Salle"), m_room, card()), 1);
    texts->addWidget(new InputField(QStringLiteral("Libellé"), m_label, card()), 2);
    body()->addLayout(texts);

    m_error = new ErrorBox(card());
    m_error->setObjectName(QStringLiteral("slotError"));
    body()->addWidget(m_error);
    setErrorBox(m_error);
    m_conflictBox = new ConflictBox(card());
    body()->addWidget(m_conflictBox);

    cancelButton()->setObjectName(QStringLiteral("slotCancel"));
    submitButton()->setObjectName(QStringLiteral("slotSave"));
    submitButton()->setDefault(true);

    // Each change to what the clash check uses empties the list of clashes shown.
    connect(m_day, &ChoiceCombo::valueChosen, this, [this](const QVariant& day) {
        m_weekday = day.toInt();
        clearConflicts();
    });
    connect(m_startChoice, &ChoiceCombo::valueChosen, this, [this](const QVariant& start) {
        m_start = start.toLongLong();
        // A start at or after the current end pushes the end one row past it, so the pair stays
        // ordered. showTimes then rebuilds the end list, in which every entry lies after the new
        // start.
        if (m_start >= m_end) m_end = m_start + timetable::kRowMinutes;
        showTimes();
        clearConflicts();
    });
    connect(m_endChoice, &ChoiceCombo::valueChosen, this, [this](const QVariant& end) {
        m_end = end.toLongLong();
        clearConflicts();
    });
    connect(m_subjectChoice, &ChoiceCombo::valueChosen, this, &SlotFormDialog::chooseSubject);
    connect(m_teacherChoice, &ChoiceCombo::valueChosen, this, [this](const QVariant& teacher) {
        m_teacher = idOf(teacher);
        clearConflicts();
    });
    // The label field has no such connection, so editing it leaves the clashes shown.
    connect(m_room, &QLineEdit::textEdited, this, [this] { clearConflicts(); });

    m_day->setValue(m_weekday);
    showTimes();
    refresh();
    m_day->setFocus();
}

void SlotFormDialog::refresh() {
    // Watching these providers makes the watcher call refresh again whenever they change, so the
    // lists follow the data as it loads.
    const auto& subjects = m_watch.watch(subjectsOfClassProvider(m_inputs.classId));
    const auto& staff = m_watch.watch(teacherListProvider);
    // The class names of the clash messages; watched so that they are loaded by the first press.
    m_watch.watch(classListProvider);

    m_subjects = subjects.valueOr({});
    // The first entry, with an invalid value, stands for no subject. Each subject reads as its
    // name and coefficient, such as "Maths  (coef 4)".
    QList<ChoiceCombo::Entry> subjectEntries{{kNoSubject, QVariant()}};
    for (const SubjectModel& s : m_subjects)
        subjectEntries.append(
            {s.name + QStringLiteral("  (coef ") + QString::number(s.coefficient) + QLatin1Char(')'), s.id});
    m_subjectChoice->setEntries(subjectEntries);
    // The working choice is set again because the entries are replaced on every provider change.
    m_subjectChoice->setValue(optionalValue(m_subject));
    m_subjectControl->setNote(
        m_subjects.empty() ? QStringLiteral("Aucune matière dans cette classe. Ajoutez-les depuis Notes.") : QString());

    QList<ChoiceCombo::Entry> teacherEntries{{kNoTeacher, QVariant()}};
    // Only staff with the enseignant role are offered.
    for (const TeacherModel& t : staff.valueOr({}))
        if (t.role == StaffRole::enseignant) teacherEntries.append({timetable::teacherChoiceLabel(t), t.id});
    m_teacherChoice->setEntries(teacherEntries);
    m_teacherChoice->setValue(optionalValue(m_teacher));
}

void SlotFormDialog::showTimes() {
    m_startChoice->setValue(m_start);
    // The ends offered are the hours after the start, up to 18h.
    QList<ChoiceCombo::Entry> ends;
    // Example: with a start of 1020 (17h), only ends after 1020 and up to 1080 are listed.
    for (qint64 m = timetable::kFirstRowStart; m <= kLastEnd; m += timetable::kRowMinutes)
        if (m > m_start) ends.append({TimetableSlot::formatMinutes(m), m});
    m_endChoice->setEntries(ends);
    // The end is set after the entries, since replacing them dropped the old selection.
    m_endChoice->setValue(m_end);
}

void SlotFormDialog::chooseSubject(const QVariant& value) {
    m_subject = idOf(value);
    // Choosing a subject fills in the teacher it records. A subject without a teacher, or with an
    // empty one, leaves the current teacher as it was.
    if (m_subject) {
        const auto it = std::find_if(m_subjects.begin(), m_subjects.end(),
                                     [this](const SubjectModel& s) { return s.id == *m_subject; });
        if (it != m_subjects.end() && it->teacher && !it->teacher->isEmpty()) {
            m_teacher = it->teacher;
            m_teacherChoice->setValue(*m_teacher);
        }
    }
    clearConflicts();
}

void SlotFormDialog::setConflicts(std::vector<TimetableConflict> conflicts) {
    m_conflicts = std::move(conflicts);
    m_conflictBox->setConflicts(m_conflicts);
    const bool warned = !m_conflicts.empty();
    // While a warning is on screen, the save button reads "Enregistrer quand même" in the warning
    // style; an empty list brings back the plain primary button.
    submitButton()->setText(warned ? QStringLiteral("Enregistrer quand même") : QStringLiteral("Enregistrer"));
    theme::setVariant(submitButton(), warned ? theme::ButtonVariant::Warning : theme::ButtonVariant::Primary);
}

TimetableSlot SlotFormDialog::built() const {
    const auto& slot = m_inputs.slot;
    // An edited lesson keeps its id and creation time, while a new one uses those fixed at
    // construction. The room and label are trimmed.
    return TimetableSlot{
        .id = slot ? slot->id : m_newId,
        .classId = m_inputs.classId,
        .subjectId = m_subject,
        .teacherId = m_teacher,
        .weekday = m_weekday,
        .startMinutes = m_start,
        .endMinutes = m_end,
        .room = m_room->text().trimmed(),
        .label = m_label->text().trimmed(),
        .academicYear = m_inputs.academicYear,
        .createdAt = slot ? slot->createdAt : m_createdAt,
    };
}

void SlotFormDialog::submit() {
    // The press overrides the clashes only when they were on screen as it was made.
    const bool forced = !m_conflicts.empty();
    // An end that does not come after the start is refused before any repository call.
    if (m_start >= m_end) return refuse(QStringLiteral("L'heure de fin doit suivre l'heure de début"));

    const TimetableSlot slot = built();
    std::vector<TimetableConflict> found;
    bool classBusy = false;
    bool written = false;
    const bool done = runSave([&] {
        QHash<QString, QString> names;
        // Class names come only from a list that is already loaded; otherwise the map stays empty.
        if (const auto* classes = m_container.read(classListProvider).valueOrNull())
            for (const ClassModel& c : *classes) names.insert(c.id, c.name);
        auto& lessons = m_container.read(timetableRepositoryProvider);
        found = lessons.findConflicts(m_inputs.academicYear, names, slot);
        // A clash of kind "classe" means the class itself already has a lesson at that time.
        classBusy = std::any_of(found.begin(), found.end(),
                                [](const TimetableConflict& c) { return c.kind == QLatin1String("classe"); });
        // A clash of the class is never saved; another is, once it has been shown.
        if (classBusy || (!found.empty() && !forced)) return;
        lessons.save(slot);
        written = true;
    });
    // When runSave reports failure, nothing below runs and the clashes shown stay as they were.
    if (!done) return;
    // The clashes found are shown whatever the outcome, so a first press that finds a teacher or
    // room clash ends with the warning up, and the next press is forced.
    setConflicts(std::move(found));
    if (classBusy) return refuse(QStringLiteral("La classe a déjà cours sur ce créneau"));
    // Nothing written means this was the warning press: only the busy state ends, and the dialog
    // stays open.
    if (!written) return setBusy(false);
    finishWith(true);
}

}  // namespace tav

#include "moc_slot_form_dialog.cpp"
