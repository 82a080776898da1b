/*
 * Runs the three-step pupil form, either for a new pupil or to edit a stored one. The constructor
 * adds the guardian, identity and schooling steps, hooks validateStep() into the wizard as the
 * per-step check, and then either loads the stored pupil and guardian or fills the guardian list
 * with an empty search. save() fixes one time value, then inside runSave() writes the new guardian
 * if one is being created, followed by the pupil built by pupilToSave(). If the pupil fails after
 * the guardian was written, the guardian lists are refreshed and the failure is passed on.
 */
#include "presentation/screens/students/student_form_dialog.h"

#include "data/repositories/identifiers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/students/guardian_step.h"
#include "presentation/screens/students/identity_step.h"
#include "presentation/screens/students/schooling_step.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QPointer>
#include <QTimer>

namespace tav {

namespace {

const QString kNationality = QStringLiteral("Sénégalaise");

// Trimmed, and none when nothing is left.
std::optional<QString> optionalText(const QString& text) {
    // "   " gives none, and " abc " gives "abc".
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace

StudentFormDialog::StudentFormDialog(state::Container& container, const std::optional<StudentModel>& pupil,
                                     const QString& academicYear, std::vector<ClassModel> classes, QWidget* parent)
    : StepDialog(parent, pupil ? QStringLiteral("Modifier l'élève") : QStringLiteral("Inscription d'un élève")),
      m_container(container),
      m_pupil(pupil),
      m_year(academicYear),
      m_classes(std::move(classes)),
      m_guardian(new GuardianStep),
      m_identity(new IdentityStep),
      m_schooling(new SchoolingStep(m_classes)) {
    setObjectName(QStringLiteral("studentFormDialog"));
    addStep(QStringLiteral("Tuteur légal"), m_guardian);
    addStep(QStringLiteral("État civil de l'élève"), m_identity);
    addStep(QStringLiteral("Scolarité"), m_schooling);
    setFinishLabel(QStringLiteral("Enregistrer"));
    // A step's check returns none to let the wizard move on, or the message to show otherwise.
    setStepCheck([this](int step) { return validateStep(step); });
    // Enter in a field moves on, as the main button does.
    nextButton()->setDefault(true);

    connect(m_guardian, &GuardianStep::searchEdited, this, &StudentFormDialog::searchParents);
    connect(this, &StepDialog::stepChanged, this, &StudentFormDialog::focusStep);
    connect(this, &StepDialog::finishRequested, this, &StudentFormDialog::save);

    if (m_pupil) {
        m_identity->load(*m_pupil);
        m_schooling->load(*m_pupil);
        // No search in an edit: the list stays empty until the user types, the guardian is chosen.
        loadExistingParent();
    } else {
        // For a new pupil, an empty search fills the guardian list before anything is typed.
        searchParents(QString());
    }
}

void StudentFormDialog::showEvent(QShowEvent* event) {
    StepDialog::showEvent(event);
    const int step = currentStep();
    // Once the dialog is on screen, so that the focus lands inside it.
    QTimer::singleShot(0, this, [this, step] { focusStep(step); });
}

void StudentFormDialog::focusStep(int step) {
    // Step 0 is the guardian step, 1 the identity step, and any other index the schooling step.
    QWidget* first =
        step == 0 ? m_guardian->firstField() : (step == 1 ? m_identity->firstField() : m_schooling->firstField());
    if (first) first->setFocus(Qt::OtherFocusReason);
}

void StudentFormDialog::searchParents(const QString& text) {
    QPointer<StudentFormDialog> self(this);
    try {
        auto found = m_container.read(parentRepositoryProvider).search(text);
        // The dialog is checked after the read: if it was destroyed or finished in the meantime,
        // the results and errors are dropped.
        if (!self || isFinished()) return;
        m_guardian->setResults(std::move(found));
    } catch (...) {
        if (!self || isFinished()) return;
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
    }
}

void StudentFormDialog::loadExistingParent() {
    if (!m_pupil || !m_pupil->parentId) return;
    try {
        // A guardian that no longer exists leaves nothing chosen: step 1 then asks for one.
        m_guardian->setSelected(m_container.read(parentRepositoryProvider).getById(*m_pupil->parentId));
    } catch (...) {
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
    }
}

std::optional<QString> StudentFormDialog::validateStep(int step) const {
    switch (step) {
        case 0:
            if (m_guardian->isNewMode()) {
                const GuardianStep::NewGuardian g = m_guardian->newGuardian();
                if (g.firstName.trimmed().isEmpty() || g.lastName.trimmed().isEmpty())
                    return QStringLiteral("Prénom et nom du tuteur requis");
                // The length counts every character left after trimming, spaces included: "77 123
                // 45" has 9 and passes, while "7712345" has 7 and fails.
                if (g.phone.trimmed().size() < 9) return QStringLiteral("Numéro de téléphone invalide");
            } else if (!m_guardian->selected()) {
                return QStringLiteral("Sélectionnez un tuteur ou créez-en un");
            }
            return std::nullopt;
        case 1:
            if (m_identity->firstName().trimmed().isEmpty() || m_identity->lastName().trimmed().isEmpty())
                return QStringLiteral("Prénom et nom de l'élève requis");
            return std::nullopt;
        case 2: {
            if (!m_schooling->classId()) return QStringLiteral("Choisissez une classe");
            const qint64 r = m_schooling->discount();
            // The field allows up to three digits, so values from 101 to 999 can reach this check
            // and are refused.
            if (r < 0 || r > 100) return QStringLiteral("La remise doit être entre 0 et 100");
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

ParentModel StudentFormDialog::newGuardian() const {
    const GuardianStep::NewGuardian g = m_guardian->newGuardian();
    // The guardian and pupil ids share the same m_micros, so both records written by one save
    // carry the same number after their prefix.
    return ParentModel{.id = QStringLiteral("par_") + QString::number(m_micros),
                       .firstName = g.firstName.trimmed(),
                       .lastName = g.lastName.trimmed(),
                       .relationship = g.relationship,
                       .phone = g.phone.trimmed(),
                       .phone2 = optionalText(g.phone2),
                       .email = optionalText(g.email),
                       .profession = optionalText(g.profession),
                       .address = optionalText(g.address),
                       .idNumber = optionalText(g.idNumber),
                       .notes = std::nullopt,
                       .createdAt = m_now};
}

StudentModel StudentFormDialog::pupilToSave(const QString& guardianId, const QString& matricule) const {
    // An edit starts from the stored record, so that every field the wizard does not show is kept.
    StudentModel s = m_pupil.value_or(StudentModel{});
    if (!m_pupil) {
        s.id = QStringLiteral("elv_") + QString::number(m_micros);
        s.nationality = kNationality;
        s.academicYear = m_year;
    }
    // A stored pupil with an empty year takes the dialog's year.
    if (s.academicYear.isEmpty()) s.academicYear = m_year;
    s.matricule = matricule;
    s.firstName = m_identity->firstName().trimmed();
    s.lastName = m_identity->lastName().trimmed();
    s.gender = m_identity->gender();
    s.birthDate = m_identity->birthDate();
    s.birthPlace = optionalText(m_identity->birthPlace());
    s.birthCertificate = optionalText(m_identity->birthCertificate());
    s.classId = m_schooling->classId();
    s.parentId = guardianId;
    s.status = m_schooling->status();
    // The enrolment and creation dates are filled only when invalid, so an edit keeps the stored
    // ones.
    if (!s.enrollmentDate.isValid()) s.enrollmentDate = m_now;
    s.previousSchool = optionalText(m_identity->previousSchool());
    s.isRepeating = m_identity->isRepeating();
    s.scholarshipPercent = m_schooling->discount();
    s.medicalNotes = optionalText(m_schooling->medicalNotes());
    s.notes = optionalText(m_schooling->notes());
    if (!s.createdAt.isValid()) s.createdAt = m_now;
    return s;
}

void StudentFormDialog::save() {
    // The time is taken once, so a retry after a failed save reuses the same identifiers and
    // timestamps, as long as identifierMicros() gave a non-zero value.
    if (m_micros == 0) {
        m_micros = identifierMicros();
        // Converts microseconds to milliseconds: 5000123 microseconds gives 5000 milliseconds.
        m_now = QDateTime::fromMSecsSinceEpoch(m_micros / 1000);
    }
    const bool saved = runSave([this] {
        QString guardianId;
        if (m_guardian->isNewMode()) {
            const ParentModel guardian = newGuardian();
            m_container.read(parentRepositoryProvider).save(guardian);
            guardianId = guardian.id;
        } else {
            // With no guardian selected, the pupil is saved with an empty guardian id.
            guardianId = m_guardian->selected() ? m_guardian->selected()->id : QString();
        }
        try {
            auto& pupils = m_container.read(studentRepositoryProvider);
            // An edit keeps its matricule, and only a new pupil takes the next one for the year.
            // This sits inside the try, so a failure here also refreshes the guardian lists.
            const QString matricule = m_pupil ? m_pupil->matricule : pupils.nextMatricule(m_year);
            pupils.save(pupilToSave(guardianId, matricule));
        } catch (...) {
            // The new guardian stays written without the pupil: the lists show them.
            if (m_guardian->isNewMode()) refresh::guardians(m_container);
            // Rethrown so the failure still reaches runSave().
            throw;
        }
    });
    // The dialog closes with success only when runSave() reports that the save went through.
    if (saved) finishWith(true);
}

}  // namespace tav

#include "moc_student_form_dialog.cpp"
