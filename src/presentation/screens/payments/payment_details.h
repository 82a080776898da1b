#pragma once

#include "data/models/payment_model.h"
#include "data/models/student_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/lists/row_focus.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tav {

class FlowLayout;

// The panel under an opened row of the payments list: the months left to pay, the guardian with a
// WhatsApp reminder, the family, the year's payments with a reprint of each receipt, the totals and the
// pupil's services. It follows the pupil's balance, payments and services, the guardians and the family
// by itself. Problems of its actions show over `screen`.
// Children: "unpaidMonths" (with one "unpaidMonthPill" per month), "guardianLine", "remindButton",
// "siblingsBlock", "paymentHistory" (one "reprintButton" per payment, one Tab stop), "noPayments", "totals" (the
// values "totalSchooling", "totalServices", "totalDue", "totalPaid", "totalRemaining"), "servicePills".
// objectName "paymentDetails".
class PaymentDetails : public QWidget {
    Q_OBJECT
public:
    PaymentDetails(state::Container& container, const StudentModel& pupil, QWidget* screen, QWidget* parent = nullptr);

private:
    void refresh();
    void showMonths(const std::optional<StudentBalance>& balance);
    void showGuardian(const std::optional<StudentBalance>& balance);
    void showHistory();
    void showTotals(const std::optional<StudentBalance>& balance);
    void showServices(const std::optional<StudentBalance>& balance);

    state::Container& m_container;
    state::Watcher m_watch;
    StudentModel m_pupil;
    QWidget* m_screen;
    QWidget* m_months;
    FlowLayout* m_monthPills;
    QWidget* m_guardian;
    QLabel* m_guardianText;
    QPushButton* m_remind;
    QWidget* m_history;
    QVBoxLayout* m_historyLayout;
    QList<QWidget*> m_reprints;  // one a payment, in order
    // A year of payments is one stop of the panel: Up and Down go from receipt to receipt.
    RowFocus m_historyFocus{m_history, {.made = [this] { return m_reprints; }}};
    QWidget* m_totals;
    QWidget* m_services;
    FlowLayout* m_servicePills;
};

}  // namespace tav
