#pragma once

#include "data/models/service_model.h"
#include "data/models/teacher_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/form_dialog.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace tav {

class ChoiceCombo;
class ErrorBox;
class InfoStrip;
class InputField;

// "Nouvelle formule" / "Modifier la ligne"…: one service of a kind for the academic year, with its fees,
// its places (0 = no limit), its details and its supervisor. The only refusal is a missing name; a failed
// write shows "Erreur : …" in the red box and keeps every field. Answers true after a save.
// Children: "nameField", "descriptionField", "detailsField" (a QPlainTextEdit), "registrationField",
// "monthlyField", "capacityField", "supervisorCombo", "annualTotal", "serviceError", "cancelButton",
// "saveButton". objectName "serviceFormDialog".
class ServiceFormDialog : public FormDialog {
    Q_OBJECT
public:
    ServiceFormDialog(state::Container& container, ServiceType kind, const QString& academicYear,
                      const std::optional<ServiceModel>& service, QWidget* parent = nullptr);

    // "Total annuel par élève : 95 000 FCFA (inscription + 9 mensualités)."
    static QString annualTotalText(qint64 registration, qint64 monthly);

    std::optional<QString> supervisorId() const { return m_supervisorId; }

private:
    void refreshStaff();
    void refreshTotal();
    void submit() override;

    state::Container& m_container;
    state::Watcher m_watch;
    ServiceType m_kind;
    QString m_year;
    std::optional<ServiceModel> m_edited;
    std::optional<QString> m_supervisorId;

    InputField* m_name;
    InputField* m_description;
    QPlainTextEdit* m_details;
    InputField* m_registration;
    InputField* m_monthly;
    InputField* m_capacity;
    ChoiceCombo* m_supervisor;
    InfoStrip* m_total;
    ErrorBox* m_error;
};

}  // namespace tav
