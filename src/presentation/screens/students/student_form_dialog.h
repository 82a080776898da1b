#pragma once

#include "data/models/class_model.h"
#include "data/models/parent_model.h"
#include "data/models/student_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/step_dialog.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace tav {

class GuardianStep;
class IdentityStep;
class SchoolingStep;

// The enrolment wizard: a pupil enrolled (or edited) together with the legal guardian, in three steps,
// "Tuteur légal" (an existing guardian, so that brothers and sisters share one family, or a new one),
// "État civil de l'élève" and "Scolarité" with the class's fees. "Enregistrer" writes the new guardian
// (if any), then the pupil, and answers true; the close cross answers "cancelled", Escape or a click
// outside "dismissed".
//
// An edit keeps what the wizard does not show: the pupil's id, matricule, nationality, second guardian,
// photo, enrolment date, creation time and year. A new pupil gets the next matricule of the year and
// the nationality "Sénégalaise".
//
// objectName "studentFormDialog"; the steps are "guardianStep", "identityStep", "schoolingStep".
class StudentFormDialog : public StepDialog {
    Q_OBJECT

public:
    StudentFormDialog(state::Container& container, const std::optional<StudentModel>& pupil,
                      const QString& academicYear, std::vector<ClassModel> classes, QWidget* parent = nullptr);

    // The first failing check of a step (0 to 2), in the wizard's order, or none.
    std::optional<QString> validateStep(int step) const;

    GuardianStep* guardianStep() const { return m_guardian; }
    IdentityStep* identityStep() const { return m_identity; }
    SchoolingStep* schoolingStep() const { return m_schooling; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void searchParents(const QString& text);
    void loadExistingParent();
    void save();
    ParentModel newGuardian() const;
    StudentModel pupilToSave(const QString& guardianId, const QString& matricule) const;
    void focusStep(int step);

    state::Container& m_container;
    std::optional<StudentModel> m_pupil;
    QString m_year;
    std::vector<ClassModel> m_classes;
    GuardianStep* m_guardian;
    IdentityStep* m_identity;
    SchoolingStep* m_schooling;
    // Taken at the first "Enregistrer" and kept for a retry, so that a retry rewrites the guardian it
    // already stored rather than storing the same family twice.
    qint64 m_micros = 0;
    QDateTime m_now;
};

}  // namespace tav
