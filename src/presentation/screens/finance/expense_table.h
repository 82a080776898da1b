#pragma once

#include "data/models/expense_model.h"

#include <QWidget>

#include <vector>

namespace tav {

class DataTableView;
template <class T>
class RecordTable;

// Every expense of the academic year, newest payment first, whatever period the cards show: date, category,
// label (cut with an ellipsis), payee, method, the amount in bold red, and a bin to delete the row (also
// the Delete key on the current row). "Aucune dépense enregistrée" under the header when there is none.
// Children: "expenseTable" (a DataTableView, as tall as its rows).
class ExpenseTable : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseTable(QWidget* parent = nullptr);

    void setExpenses(std::vector<ExpenseModel> expenses);
    const std::vector<ExpenseModel>& expenses() const;
    DataTableView* view() const { return m_view; }

    static constexpr int kDeleteColumn = 6;

signals:
    void deleteRequested(const tav::ExpenseModel& expense);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataTableView* m_view;
    RecordTable<ExpenseModel>* m_model;
};

}  // namespace tav
