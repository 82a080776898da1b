#pragma once

#include "data/models/class_model.h"
#include "data/models/payment_model.h"
#include "data/models/student_list_item.h"
#include "data/models/student_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/lists/record_table_model.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <map>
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

// One pupil of the year with the figures the payments list shows. A row is a few words, not a copy of the
// pupil: the pupil stays in the list of the year's pupils as lists show them (studentItemsProvider), found
// again by its place there and checked by its id (PaymentsScreen::pupilOf), so that a row made from an older
// list never reads another pupil. The whole record is read where one pupil is opened or cashed in.
struct PupilPaymentRow {
    QString id;
    std::size_t index = 0;                    // in the year's pupils as lists show them
    const ClassModel* schoolClass = nullptr;  // among the year's classes
    // Under "Impayés seulement", the pupil's among the year's balances the screen holds; otherwise none, the
    // screen reads the balances of the rows in view (PaymentsScreen::balanceAt). A pointer rather than a copy:
    // a year of pupils makes as many rows, each a few words.
    const StudentBalance* balance = nullptr;
};

// The "Paiements" section: the month's cash-in and every pupil of the year with what is left to pay, as
// one model/view list (no widget per row). The balances are read for the rows drawn, a page of rows at a
// time, so that opening the list costs what its rows in view cost; "Impayés seulement", the exports and
// the reminders take every balance of the year. A row opens into the pupil's details; "Encaisser" takes a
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
    static bool matches(const StudentListItem& pupil, const QString& search);

    DataTableView* table() const { return m_table; }
    const RecordTable<PupilPaymentRow>& rows() const { return *m_model; }
    // The row's pupil, or none once the year's pupils changed and the rows wait for their refresh.
    const StudentListItem* pupilOf(const PupilPaymentRow& row) const;
    // The balance row `row` shows (read with its page when not yet read); none for a pupil without one.
    std::optional<StudentBalance> balanceAt(int row);

    // The columns of the list.
    enum Column { BadgeColumn, PupilColumn, SituationColumn, CashInColumn, DetailsColumn };

private:
    void refresh();
    void applyFilter();
    // The whole record of the row's pupil as stored now; none when it is no longer there.
    std::optional<StudentModel> pupilAt(int row);
    const StudentBalance* balanceOf(const PupilPaymentRow& row);
    void loadPage(int page);
    void takePage(const state::AsyncValue<QHash<QString, StudentBalance>>& value);
    void reloadPages();
    void forgetPages();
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
    // What the rows' classes point into.
    std::vector<ClassModel> m_classes;
    // The year's balances the rows point into under "Impayés seulement": the entry's own, shared, never
    // changed here (so never copied away from where the rows point).
    QHash<QString, StudentBalance> m_yearBalances;
    // The pages of rows whose balances are read (by page number, their pupils' ids), what they gave, and
    // the watcher that follows them; all forgotten when the rows change.
    std::map<int, QStringList> m_pages;
    QHash<QString, StudentBalance> m_pageBalances;
    state::Watcher* m_pageWatch = nullptr;  // a child of the screen
    quint64 m_pageRound = 0;
    bool m_canCashIn = false;
    bool m_loaded = false;
};

}  // namespace tav
