#pragma once

#include "data/models/expense_model.h"
#include "data/models/teacher_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/form_dialog.h"

#include <QDate>
#include <QDateTime>

#include <optional>
#include <vector>

namespace tav {

class ChoiceCombo;
class DateField;
class ErrorBox;
class InputField;
class LabeledControl;

// "Enregistrer une dépense": one expense of the academic year given by the accounting screen. For a salary
// the staff member chosen fills in the payee, the amount (not for a vacataire, whose salary is an hourly
// rate) and the label; a second salary for the same person and month of the year is refused. Checks run
// on "Enregistrer" in a fixed order and the first failing one shows in the red box; a failed write shows
// "Erreur : …" there and keeps every field. Answers true after a save; "Annuler" answers "cancelled".
// Children: "categoryCombo", "monthCombo", "staffCombo", "labelField", "amountField", "paidAtField",
// "methodCombo", "referenceField", "payeeField", "notesField", "expenseError", "cancelButton", "saveButton".
// objectName "expenseFormDialog".
class ExpenseFormDialog : public FormDialog {
    Q_OBJECT
public:
    ExpenseFormDialog(state::Container& container, const QString& academicYear, QWidget* parent = nullptr);

    // The school months in school order, 10 "Octobre" first.
    static QList<qint64> schoolMonths();
    // The month an expense is for by default on `today`: this month from October to June, else October.
    static qint64 defaultMonth(const QDate& today);
    // Whether the category concerns a month (salaire, loyer, electricite, eau).
    static bool hasMonth(ExpenseCategory category);
    // "Awa Ndiaye — 150 000 F", or "… — vacataire".
    static QString staffEntry(const TeacherModel& member);

    ExpenseCategory category() const { return m_category; }
    qint64 month() const { return m_month; }
    std::optional<QString> staffId() const { return m_staffId; }
    QDateTime paidAt() const { return m_paidAt; }

private:
    void refreshStaff();
    void setCategory(ExpenseCategory category);
    void setMethod(PaymentMethod method);
    void chooseStaff(const QString& id);
    void submit() override;

    state::Container& m_container;
    state::Watcher m_watch;
    QString m_year;
    std::vector<TeacherModel> m_staff;

    ExpenseCategory m_category = ExpenseCategory::salaire;
    PaymentMethod m_method = PaymentMethod::especes;
    QDateTime m_paidAt;
    qint64 m_month = 10;
    std::optional<QString> m_staffId;

    ChoiceCombo* m_categoryCombo;
    LabeledControl* m_monthBox;
    ChoiceCombo* m_monthCombo;
    LabeledControl* m_staffBox;
    ChoiceCombo* m_staffCombo;
    InputField* m_label;
    InputField* m_amount;
    DateField* m_date;
    ChoiceCombo* m_methodCombo;
    InputField* m_reference;
    InputField* m_payee;
    InputField* m_notes;
    ErrorBox* m_error;
};

}  // namespace tav
