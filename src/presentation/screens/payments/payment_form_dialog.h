#pragma once

#include "data/models/class_model.h"
#include "data/models/payment_model.h"
#include "data/models/student_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/form_dialog.h"

#include <QDateTime>

#include <optional>
#include <set>

class QLabel;

namespace tav {

class ChoiceCombo;
class DateField;
class InfoStrip;
class InitialsBadge;
class InputField;

// Takes one payment of a pupil: the kind of fee, the month of a monthly fee, the amount (prefilled from
// the class's fees after the pupil's scholarship), the date, the method and its reference, a note. The
// payment and its receipt number are written together; the dialog then answers the receipt number
// ("REC-2026-0001"). "Annuler", Escape or a click outside answer nothing. A refused check or a failed
// save shows its message in a message bar and keeps every input.
// Children: "owingBox", "upToDateBox", "typeChoice", "monthChoice", "monthsSettled", "amountField", "dateField",
// "methodChoice", "referenceField", "cashierName", "noteField", "cancelButton", "validateButton".
// objectName "paymentFormDialog".
class PaymentFormDialog : public FormDialog {
    Q_OBJECT
public:
    PaymentFormDialog(state::Container& container, const StudentModel& pupil, const ClassModel& schoolClass,
                      const QString& academicYear, QWidget* parent = nullptr);

    // What the form holds now, before any check.
    struct Entry {
        PaymentType type = PaymentType::mensualite;
        std::optional<qint64> month;
        QString amount;  // as typed
        PaymentMethod method = PaymentMethod::especes;
        QString reference;
    };
    // The first rule the entry breaks, in order: the amount, the month of a monthly fee (`paidMonths`
    // from the pupil's balance, none without one), the reference of any method but cash; none when it
    // passes.
    static std::optional<QString> check(const Entry& entry, const std::optional<std::set<qint64>>& paidMonths);
    // The amount a type of fee is prefilled with: the class's fee after the scholarship (halves away from
    // zero), or nothing for the fees the class does not set.
    static std::optional<qint64> prefill(PaymentType type, const ClassModel& schoolClass, qint64 scholarshipPercent);

    std::optional<qint64> month() const { return m_month; }
    QDateTime paidAt() const { return m_paidAt; }

private:
    // The month's choice, or the note that every month is paid, in m_monthArea.
    void buildMonthArea();
    void refresh();
    void showBalance(const std::optional<StudentBalance>& balance);
    void showMonths(const std::optional<StudentBalance>& balance);
    void chooseType(PaymentType type);
    void chooseMethod(PaymentMethod method);
    void prefillAmount();
    void submit() override;

    state::Container& m_container;
    state::Watcher m_watch;
    StudentModel m_pupil;
    ClassModel m_class;
    QString m_year;
    PaymentType m_type = PaymentType::mensualite;
    PaymentMethod m_method = PaymentMethod::especes;
    std::optional<qint64> m_month;
    QDateTime m_paidAt;
    bool m_monthsInitialised = false;

    InfoStrip* m_owing;
    InfoStrip* m_upToDate;
    ChoiceCombo* m_typeChoice;
    QWidget* m_monthArea;
    InfoStrip* m_settled;
    ChoiceCombo* m_monthChoice;
    InputField* m_amount;
    DateField* m_date;
    ChoiceCombo* m_methodChoice;
    InputField* m_reference;
    InitialsBadge* m_cashierBadge;
    QLabel* m_cashierName;
    QLabel* m_cashierRole;
    InputField* m_note;
};

}  // namespace tav
