/*
 * The subject dialog, used both to create and to edit a subject. The constructor builds the fields
 * and prefills them from the subject given, or from defaults. refresh fills the teacher list and,
 * only when creating, shows the programme box once a school config is loaded; the Watcher runs
 * refresh again whenever a watched provider changes. submit builds a SubjectModel through
 * SubjectRules and saves it inside runSave, while importDefaults saves the school type's programme
 * subjects that the class lacks. Both close with finishWith(true) only after a successful save.
 */
#include "presentation/screens/grades/subject_form_dialog.h"

#include "core/constants/subjects_by_type.h"
#include "data/repositories/identifiers.h"
#include "platform/error/error.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/grades/mark_selectors.h"
#include "presentation/screens/grades/subject_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
namespace {

// Turns a caught exception into its user-facing message through state::AsyncError, so that a
// partial import can rethrow it with a count added.
QString errorText(std::exception_ptr error) {
    return state::AsyncError(std::move(error)).message();
}

}  // namespace

SubjectFormDialog::SubjectFormDialog(state::Container& container, const QString& classId,
                                     const std::optional<SubjectModel>& subject, QWidget* parent)
    : FormDialog(parent, subject ? QStringLiteral("Modifier la matière") : QStringLiteral("Nouvelle matière"),
                 subject ? QStringLiteral("Enregistrer") : QStringLiteral("Ajouter")),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_classId(classId),
      m_subject(subject),
      m_programme(new QFrame),
      m_programmeTitle(new QLabel),
      m_import(new QPushButton(theme::icon(u"download", theme::primary, 16), QStringLiteral("Importer le programme"))),
      m_name(new InputField(QStringLiteral("Nom de la matière"), QStringLiteral("Ex : Mathématiques"))),
      m_code(new InputField(QStringLiteral("Code"), QStringLiteral("MATH"))),
      m_coefficient(new InputField(QStringLiteral("Coefficient"), QStringLiteral("2"))),
      m_teacher(new ChoiceCombo(ChoiceCombo::Fallback::Placeholder)) {
    setObjectName(QStringLiteral("subjectForm"));
    setContentWidth(460);

    m_programme->setObjectName(QStringLiteral("programmeBox"));
    // The pale blue box of the programme import.
    m_programme->setStyleSheet(QStringLiteral("QFrame#programmeBox { background: %1; border-radius: 10px; }")
                                   .arg(theme::css(theme::primarySoft)));
    m_programmeTitle->setObjectName(QStringLiteral("programmeTitle"));
    m_programmeTitle->setTextFormat(Qt::PlainText);
    m_programmeTitle->setFont(theme::font(theme::TextStyle::RowTitle));
    auto* programmeText =
        new QLabel(QStringLiteral("Importer d'un coup toutes les matières du programme, avec leurs coefficients."));
    programmeText->setTextFormat(Qt::PlainText);
    programmeText->setWordWrap(true);
    theme::setTextStyle(programmeText, theme::TextStyle::Muted);
    m_import->setObjectName(QStringLiteral("importProgramme"));
    auto* box = new QVBoxLayout(m_programme);
    box->setContentsMargins(14, 12, 14, 12);
    box->setSpacing(6);
    box->addWidget(m_programmeTitle);
    box->addWidget(programmeText);
    box->addWidget(m_import, 0, Qt::AlignLeft);
    // The box stays hidden until refresh finds a loaded school config for a new subject.
    m_programme->hide();
    connect(m_import, &QPushButton::clicked, this, &SubjectFormDialog::importDefaults);

    m_name->setObjectName(QStringLiteral("subjectName"));
    m_name->lineEdit()->setObjectName(QStringLiteral("subjectNameEdit"));
    m_code->setObjectName(QStringLiteral("subjectCode"));
    m_code->lineEdit()->setObjectName(QStringLiteral("subjectCodeEdit"));
    m_coefficient->setObjectName(QStringLiteral("subjectCoefficient"));
    m_coefficient->lineEdit()->setObjectName(QStringLiteral("subjectCoefficientEdit"));
    DigitsValidator::attach(m_coefficient->lineEdit(), 3);
    m_teacher->setObjectName(QStringLiteral("subjectTeacher"));
    m_teacher->setPlaceholder(QStringLiteral("Non attribué"));

    m_name->setText(subject ? subject->name : QString());
    m_code->setText(subject ? subject->code : QString());
    // A new subject's coefficient field starts at 1.
    m_coefficient->setText(QString::number(subject ? subject->coefficient : 1));
    // An invalid QVariant selects "Non attribué", whose entry value is also an invalid QVariant.
    m_teacher->setValue(subject && subject->teacher ? QVariant(*subject->teacher) : QVariant());

    // The name takes more room than its code; the teacher more than the coefficient.
    m_teacher->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_teacher->setMinimumContentsLength(12);
    auto* first = new QHBoxLayout;
    first->setSpacing(14);
    first->addWidget(m_name, 3);
    first->addWidget(m_code, 2);
    auto* second = new QHBoxLayout;
    second->setSpacing(14);
    second->addWidget(m_coefficient, 2);
    second->addWidget(new LabeledControl(QStringLiteral("Enseignant"), m_teacher), 3);
    auto* fields = new QVBoxLayout;
    fields->setSpacing(14);
    fields->addLayout(first);
    fields->addLayout(second);

    body()->setSpacing(16);
    body()->addWidget(m_programme);
    body()->addLayout(fields);

    cancelButton()->setObjectName(QStringLiteral("subjectCancel"));
    submitButton()->setObjectName(QStringLiteral("subjectSubmit"));
    submitButton()->setDefault(true);
    waitWhileBusy(m_import);
    // Pressing Enter in any of the three text fields submits the form.
    for (InputField* field : {m_name, m_code, m_coefficient}) submitOnEnter(field->lineEdit());

    setTabOrder(m_name->lineEdit(), m_code->lineEdit());
    setTabOrder(m_code->lineEdit(), m_coefficient->lineEdit());
    setTabOrder(m_coefficient->lineEdit(), m_teacher);
    // This first call fills the teacher list and registers the watches before the dialog is shown.
    refresh();
}

void SubjectFormDialog::showEvent(QShowEvent* event) {
    ModalDialog::showEvent(event);
    // The name field takes focus each time the dialog is shown.
    m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void SubjectFormDialog::refresh() {
    const auto& staff = m_watch.watch(teacherListProvider);
    QList<ChoiceCombo::Entry> entries{{QStringLiteral("Non attribué"), QVariant()}};
    for (const TeacherModel& member : staff.valueOr({})) {
        // Only staff whose role is enseignant are offered.
        if (member.role != StaffRole::enseignant) continue;
        // Trimming stops a missing first or last name from leaving a stray space.
        entries.append({(member.firstName + QLatin1Char(' ') + member.lastName).trimmed(), member.id});
    }
    // The teacher held stays until the user picks another entry, even one no longer listed.
    MarkSelectors::setEntries(m_teacher, entries);

    // Edit forms return before watching schoolConfigProvider, so a config change never re-runs an
    // edit form's refresh.
    if (m_subject) return;  // the programme is offered only to a new subject
    const auto& config = m_watch.watch(schoolConfigProvider);
    const auto* value = config.valueOrNull();
    // Both levels must be present: valueOrNull is non-null once the provider has data, and the
    // inner optional holds a config only if one exists.
    const bool loaded = value && value->has_value();
    m_programme->setVisible(loaded);
    if (loaded)
        m_programmeTitle->setText(QStringLiteral("Programme ") + SchoolTypeExtension::displayName((*value)->type));
}

void SubjectFormDialog::submit() {
    const QString name = m_name->text().trimmed();
    // A blank name is refused and nothing is saved.
    if (name.isEmpty()) return refuse(SubjectRules::nameRequired());
    const QDateTime now = QDateTime::currentDateTime();
    const SubjectModel subject{
        .id = m_subject ? m_subject->id : newId(u"sub_"),
        .name = name,
        .code = SubjectRules::code(m_code->text(), name),
        .classId = m_classId,
        .coefficient = SubjectRules::coefficient(m_coefficient->text()),
        .teacher = m_teacher->value().isValid() ? std::optional(m_teacher->value().toString()) : std::nullopt,
        .position = m_subject ? m_subject->position : 0,
        .createdAt = m_subject ? m_subject->createdAt : now};
    // The dialog closes with true only when runSave reports success; otherwise finishWith is not
    // called.
    if (runSave([&] { m_container.read(gradeRepositoryProvider).saveSubject(subject); })) finishWith(true);
}

void SubjectFormDialog::importDefaults() {
    // One import at a time: a second press (or a double click) finds the form closed or busy.
    if (m_subject || isFinished() || isBusy()) return;
    const auto& config = m_container.read(schoolConfigProvider);
    const auto* value = config.valueOrNull();
    // Without a loaded school config, the press does nothing.
    if (!value || !value->has_value()) return;
    const SchoolType type = (*value)->type;
    int added = 0;
    const bool imported = runSave([&] {
        auto& grades = m_container.read(gradeRepositoryProvider);
        QStringList present;
        // These are the class's codes at the moment of the press, so programmeToAdd skips any
        // subject already present.
        for (const SubjectModel& s : grades.subjectsOfClass(m_classId)) present << s.code;
        const std::vector<SubjectModel> subjects = SubjectRules::programmeToAdd(
            getSubjectsForType(type), present, m_classId, identifierMicros(), QDateTime::currentDateTime());
        try {
            for (const SubjectModel& subject : subjects) {
                grades.saveSubject(subject);
                // The count of saves that succeeded feeds both the message and the partial-failure
                // text.
                ++added;
            }
        } catch (...) {
            // If the very first save fails, the original exception goes on unchanged.
            if (added == 0) throw;
            // What was added stays: the message says how much.
            throw Error(errorText(std::current_exception()) + QStringLiteral(" (") +
                        SubjectRules::importMessage(added) + QStringLiteral(" avant l'erreur)"));
        }
    });
    if (!imported) return;
    // When nothing was added, the message is "Toutes les matières sont déjà présentes", and the
    // dialog still closes with true.
    MessageBars::show(this, SubjectRules::importMessage(added));
    finishWith(true);
}

}  // namespace tav

#include "moc_subject_form_dialog.cpp"
