/*
 * Builds the form behind ClassFormDialog and writes it back to the class repository. The
 * constructor lays out rows of inputs, fills them from the class given or from defaults for a new
 * one, and connects the cycle and level boxes to m_cycle and m_level. showLevels and chooseCycle
 * keep the level box in step with the chosen cycle. refreshTeachers rebuilds the teacher box from
 * the watched staff list, and draft reads every input back into a ClassModel. submit checks the
 * name, gives a new class an identifier and a creation time, and saves the draft through runSave.
 */
#include "presentation/screens/classes/class_form_dialog.h"

#include "data/repositories/identifiers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/messages/info_strip.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kWidth = 460;

// Makes one of the form's choice boxes; its tooltip follows the current text, so a name cut short
// in the narrow box can still be read whole.
ChoiceCombo* choice(const QString& name, ChoiceCombo::Fallback fallback) {
    auto* combo = new ChoiceCombo(fallback);
    combo->setObjectName(name);
    // Long names are cut in the box (the whole one in its tooltip) rather than widening the dialog.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(combo, &QComboBox::currentTextChanged, combo,
                     [combo](const QString& text) { combo->setToolTip(text); });
    return combo;
}

// Makes a digits-only field that already holds `value`, so a fresh form shows its defaults (40 for
// the capacity, 0 for the fees) as real text rather than as hints.
InputField* digits(const QString& label, const QString& hint, const QString& name, qint64 value) {
    auto* field = new InputField(label, hint);
    field->setObjectName(name);
    DigitsValidator::attach(field->lineEdit());
    field->setText(QString::number(value));
    return field;
}

}  // namespace

// m_level is set from m_cycle, which the header declares just before it, so the cycle is already
// known when its first level is taken; a new class starts in primaire at that cycle's first level,
// or at an empty level if the cycle lists none.
ClassFormDialog::ClassFormDialog(state::Container& container, const std::optional<ClassModel>& schoolClass,
                                 const QString& academicYear, QWidget* parent)
    : FormDialog(parent, schoolClass ? QStringLiteral("Modifier la classe") : QStringLiteral("Nouvelle classe"),
                 schoolClass ? QStringLiteral("Enregistrer") : QStringLiteral("Créer")),
      m_container(container),
      m_watch(container, this, [this] { refreshTeachers(); }),
      m_class(schoolClass),
      m_year(academicYear),
      m_cycle(schoolClass ? schoolClass->cycle : SchoolCycle::primaire),
      m_level(schoolClass ? schoolClass->level : SchoolCycleX::levels(m_cycle).value(0)),
      m_cycleChoice(choice(QStringLiteral("cycleChoice"), ChoiceCombo::Fallback::FirstEntry)),
      m_levelChoice(choice(QStringLiteral("levelChoice"), ChoiceCombo::Fallback::FirstEntry)),
      m_name(new InputField(QStringLiteral("Nom de la classe"))),
      m_teacher(choice(QStringLiteral("teacherChoice"), ChoiceCombo::Fallback::Placeholder)),
      m_teacherControl(new LabeledControl(QStringLiteral("Professeur titulaire"), m_teacher)),
      m_room(new InputField(QStringLiteral("Salle"), QStringLiteral("Ex : B12"))),
      m_max(digits(QStringLiteral("Effectif maximum"), QStringLiteral("40"), QStringLiteral("capacityField"),
                   schoolClass ? schoolClass->maxStudents : 40)),
      m_registration(digits(QStringLiteral("Inscription (FCFA)"), QStringLiteral("25000"),
                            QStringLiteral("registrationFeeField"), schoolClass ? schoolClass->registrationFee : 0)),
      m_monthly(digits(QStringLiteral("Mensualité (FCFA)"), QStringLiteral("15000"), QStringLiteral("monthlyFeeField"),
                       schoolClass ? schoolClass->monthlyFee : 0)) {
    setObjectName(QStringLiteral("classFormDialog"));
    setContentWidth(kWidth);

    // The cycle box holds each cycle's display name with its stored value; a choice goes through
    // chooseCycle, which also resets the level.
    for (const SchoolCycle cycle : SchoolCycleX::values())
        m_cycleChoice->addEntry(SchoolCycleX::displayName(cycle), SchoolCycleX::value(cycle));
    m_cycleChoice->setValue(SchoolCycleX::value(m_cycle));
    connect(m_cycleChoice, &ChoiceCombo::valueChosen, this,
            [this](const QVariant& value) { chooseCycle(SchoolCycleX::fromValue(value.toString())); });
    // A chosen level is kept in m_level and the list is rebuilt, so a hand-written level that was
    // offered drops out once a listed one is picked.
    connect(m_levelChoice, &ChoiceCombo::valueChosen, this, [this](const QVariant& value) {
        m_level = value.toString();
        showLevels();
    });
    auto* cycles = addBodyRow();
    cycles->addWidget(new LabeledControl(QStringLiteral("Cycle"), m_cycleChoice), 1);
    cycles->addWidget(new LabeledControl(QStringLiteral("Niveau"), m_levelChoice), 1);

    m_name->setObjectName(QStringLiteral("classNameField"));
    if (m_class) m_name->setText(m_class->name);
    // "Requis" shows after a refused save, in room kept for it (the buttons stay under the pointer), and goes
    // as soon as a name is typed.
    m_name->reserveErrorLine();
    connect(m_name, &InputField::edited, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty()) m_name->setError(std::nullopt);
    });
    body()->addWidget(m_name);

    m_teacher->setPlaceholder(QStringLiteral("Non désigné"));
    // No main teacher maps to an invalid QVariant, the value that refreshTeachers gives the "Non
    // désigné" entry.
    m_teacher->setValue(m_class && m_class->mainTeacher ? QVariant(*m_class->mainTeacher) : QVariant());
    m_teacherControl->setObjectName(QStringLiteral("teacherControl"));
    m_room->setObjectName(QStringLiteral("roomField"));
    m_room->setFixedWidth(120);
    if (m_class && m_class->room) {
        m_room->setText(*m_class->room);
        m_room->lineEdit()->setCursorPosition(0);  // a long room name shows its start in the narrow field
    }
    auto* staff = addBodyRow();
    staff->addWidget(m_teacherControl, 1, Qt::AlignTop);
    staff->addWidget(m_room, 0, Qt::AlignTop);

    auto* figures = addBodyRow();
    // The capacity and the two fees share their row equally and stay at its top even when one
    // shows an error line.
    for (InputField* field : {m_max, m_registration, m_monthly}) figures->addWidget(field, 1, Qt::AlignTop);

    auto* note = new InfoStrip(InfoStrip::Tone::Neutral,
                               QStringLiteral("Le total annuel est calculé sur 9 mensualités (octobre à juin)."));
    note->setObjectName(QStringLiteral("annualNote"));
    body()->addWidget(note);

    submitButton()->setDefault(true);
    // Enter in any field saves, as the default button would.
    for (InputField* field : {m_name, m_room, m_max, m_registration, m_monthly}) submitOnEnter(field->lineEdit());

    // Fills the level box and the teacher box once; after this the level box follows the cycle and
    // level signals, and the teacher box follows the watcher's callback.
    showLevels();
    refreshTeachers();
    m_cycleChoice->setFocus();
}

// Text that readWhole cannot turn into a number gives the fallback; draft uses 40 for the capacity
// and 0 for each fee.
qint64 ClassFormDialog::wholeOr(const QString& text, qint64 fallback) {
    return DigitsValidator::readWhole(text).value_or(fallback);
}

void ClassFormDialog::chooseCycle(SchoolCycle cycle) {
    m_cycle = cycle;
    // A new cycle always restarts at its first level, so a level from another cycle is never kept
    // under it.
    m_level = SchoolCycleX::levels(cycle).value(0);
    showLevels();
}

void ClassFormDialog::showLevels() {
    QList<ChoiceCombo::Entry> levels;
    // Example: a stored level X that the cycle does not list gives the entries X followed by the
    // cycle's own levels, with X chosen, and the name hint reads "Ex : X A".
    const QStringList known = SchoolCycleX::levels(m_cycle);
    // A stored level that the cycle does not list (written by hand, or an older wording) shows as it is
    // and is kept until another is chosen.
    if (!known.contains(m_level)) levels.append({m_level, m_level});
    for (const QString& level : known) levels.append({level, level});
    m_levelChoice->setEntries(levels);
    m_levelChoice->setValue(m_level);
    m_name->setHint(QStringLiteral("Ex : ") + m_level + QStringLiteral(" A"));
}

void ClassFormDialog::refreshTeachers() {
    // The watcher built in the constructor calls this method back; watching the list here ties
    // those calls to the staff list. While the list loads or after it fails, only "Non désigné" is
    // offered.
    const auto& staff = m_watch.watch(teacherListProvider);
    QList<ChoiceCombo::Entry> entries{{QStringLiteral("Non désigné"), QVariant()}};
    int candidates = 0;
    if (staff.hasValue()) {
        for (const TeacherModel& member : staff.value()) {
            // Only staff with the enseignant role can be main teacher; each shows as "full name —
            // speciality" when a non-empty speciality is set.
            if (member.role != StaffRole::enseignant) continue;
            QString label = member.fullName();
            if (member.speciality && !member.speciality->isEmpty()) label += QStringLiteral(" — ") + *member.speciality;
            entries.append({label, member.id});
            ++candidates;
        }
    }
    // The held teacher stays chosen even when the list no longer offers it (a teacher who left).
    m_teacher->setEntries(entries);
    // The note shows only once the list has loaded and holds no teacher, not while it is still
    // loading or after it failed.
    m_teacherControl->setNote(staff.hasValue() && candidates == 0
                                  ? QStringLiteral("Aucun enseignant enregistré. Ajoutez-les depuis Personnel.")
                                  : QString());
}

// A new class leaves id empty and createdAt null here, and submit fills them in; every draft is
// active and carries the dialog's academic year, a blank room gives no room, and "Non désigné"
// gives no main teacher.
ClassModel ClassFormDialog::draft() const {
    const QString room = m_room->text().trimmed();
    const QVariant teacher = m_teacher->value();
    return ClassModel{.id = m_class ? m_class->id : QString(),
                      .name = m_name->text().trimmed(),
                      .level = m_level,
                      .cycle = m_cycle,
                      .academicYear = m_year,
                      .maxStudents = wholeOr(m_max->text(), 40),
                      .registrationFee = wholeOr(m_registration->text(), 0),
                      .monthlyFee = wholeOr(m_monthly->text(), 0),
                      .mainTeacher = teacher.isValid() ? std::optional(teacher.toString()) : std::nullopt,
                      .room = room.isEmpty() ? std::nullopt : std::optional(room),
                      .isActive = true,
                      .createdAt = m_class ? m_class->createdAt : QDateTime()};
}

void ClassFormDialog::submit() {
    // A blank name stops the save with "Requis" under the field and puts the cursor in it; the
    // dialog stays open.
    if (m_name->text().trimmed().isEmpty()) {
        m_name->setError(QStringLiteral("Requis"));
        m_name->lineEdit()->setFocus();
        return;
    }
    ClassModel schoolClass = draft();
    // Only a new class gets a fresh "cls_" identifier and the current time; an edited class keeps
    // both as draft copied them.
    if (!m_class) {
        schoolClass.id = newId(u"cls_");
        schoolClass.createdAt = QDateTime::currentDateTime();
    }
    // The repository is read inside the lambda, so that read runs under runSave as well; the
    // dialog answers true only when runSave reports success.
    if (runSave([&] { m_container.read(classRepositoryProvider).save(schoolClass); })) finishWith(true);
}

}  // namespace tav

#include "moc_class_form_dialog.cpp"
