#pragma once

#include "data/models/class_model.h"
#include "data/models/payment_model.h"
#include "data/models/student_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/record_table_model.h"

#include <QByteArray>
#include <QFuture>
#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;

namespace tav {

class DataTableView;
class ExportButton;
class FilterChip;
class PageScaffold;
class SearchField;
class StatePane;

// One pupil of the year with the figures the payments list shows.
struct PupilPaymentRow {
    StudentModel pupil;
    std::optional<ClassModel> schoolClass;  // among the year's classes
    std::optional<StudentBalance> balance;  // none without a class, or while it loads
};

// The "Paiements" section: the month's cash-in and every pupil of the year with what is left to pay, as
// one model/view list (no widget per row). A row opens into the pupil's details; "Encaisser" takes a
// payment (directeur, comptable, secretaire); "Relancer les impayés" opens the reminders; the payment
// journal and the unpaid balances export as workbooks.
// Children: "pageScaffold", "paymentSearch", "unpaidOnlyChip", "remindAllButton", "journalExport",
// "unpaidExport", "paymentsBody" (a StatePane), "paymentTable", "noPupil". objectName "paymentsScreen".
class PaymentsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PaymentsScreen(state::Container& container, QWidget* parent = nullptr);

    // Whether the pupil passes the search: a blank search lets everyone through; otherwise the text as
    // typed, lower-cased, within the lower-cased full name or matricule.
    static bool matches(const StudentModel& pupil, const QString& search);

    DataTableView* table() const { return m_table; }
    const RecordTable<PupilPaymentRow>& rows() const { return *m_model; }

    // The columns of the list.
    enum Column { BadgeColumn, PupilColumn, SituationColumn, CashInColumn, DetailsColumn };

private:
    void refresh();
    void applyFilter();
    void onButton(int row, int column);
    void toggle(int row);
    QFuture<QByteArray> journal();
    QFuture<QByteArray> unpaid();

    state::Container& m_container;
    state::Watcher m_watch;
    PageScaffold* m_page;
    SearchField* m_search;
    FilterChip* m_unpaidOnly;
    QPushButton* m_remindAll;
    ExportButton* m_journal;
    ExportButton* m_unpaid;
    StatePane* m_body;
    DataTableView* m_table;
    RecordTable<PupilPaymentRow>* m_model;
    bool m_canCashIn = false;
    bool m_loaded = false;
};

}  // namespace tav
