#pragma once

#include "data/models/teacher_model.h"
#include "data/models/user_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/form_dialog.h"

#include <QDate>
#include <QList>

#include <optional>
#include <utility>
#include <vector>

class QLabel;

namespace tav {

class ChoiceCombo;
class DateField;
class ErrorBox;
class InputField;

// The staff member form, new ("Nouveau membre", "Créer") or edited ("Modifier la fiche", "Enregistrer"):
// identity and contacts, post, contract, hiring date, diploma and speciality, pay (a monthly salary, or
// the hourly rate of a "Vacataire", whose 9-month cost line is then hidden), the link to a sign-in
// account, and remarks. It answers true after a save; "Annuler" and the close cross answer false.
// The account drop-down offers the active accounts that no other staff member holds (two records on one
// account would break the teacher's own view of classes), plus the one this member already has.
// Children: "firstNameField", "lastNameField", "genderCombo", "phoneField", "phone2Field", "idNumberField",
// "emailField", "addressField", "roleCombo", "contractCombo", "hiredAtField", "diplomaField",
// "specialityField", "salaryField", "annualCostLine", "userCombo", "notesField", "formError",
// "cancelButton", "saveButton". objectName "teacherFormDialog".
class TeacherFormDialog : public FormDialog {
    Q_OBJECT
public:
    TeacherFormDialog(state::Container& container, const std::optional<TeacherModel>& member,
                      QWidget* parent = nullptr);

    // The first failing input rule, in order, or none.
    static std::optional<QString> check(const QString& lastName, const QString& phone);
    // The accounts offered: the users no other staff member is linked to, plus `ownAccount`, in order.
    static std::vector<UserModel> offeredAccounts(const std::vector<UserModel>& users,
                                                  const std::vector<std::pair<QString, QString>>& links,
                                                  const QString& memberId);

    ChoiceCombo* userCombo() const { return m_user; }

protected:
    void submit() override;

private:
    // The member's record in the fields (a new member's defaults).
    void showMember();
    void refresh();
    void followContract();
    TeacherModel record() const;

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<TeacherModel> m_member;
    QString m_memberId;  // the edited member's id, or the id the new one will get
    std::vector<std::pair<QString, QString>> m_links;

    QWidget* m_form;
    InputField* m_firstName;
    InputField* m_lastName;
    ChoiceCombo* m_gender;
    InputField* m_phone;
    InputField* m_phone2;
    InputField* m_idNumber;
    InputField* m_email;
    InputField* m_address;
    ChoiceCombo* m_role;
    ChoiceCombo* m_contract;
    DateField* m_hiredAt;
    InputField* m_diploma;
    InputField* m_speciality;
    InputField* m_salary;
    QLabel* m_annualCost;
    ChoiceCombo* m_user;
    InputField* m_notes;
    ErrorBox* m_error;
};

}  // namespace tav
