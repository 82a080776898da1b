/*
 * Shows expense records in a DataTableView through a RecordTable keyed by each record's id, with
 * six data columns and a seventh holding a delete button. Records arrive only through setExpenses,
 * which replaces the whole list, and expenses() returns the model's own vector. A click on the bin
 * and the Delete key on the current row both emit deleteRequested with that row's record; the
 * table itself removes nothing.
 */
#include "presentation/screens/finance/expense_table.h"

#include "core/pdf/formatters.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/record_table_model.h"
#include "presentation/widgets/lists/table_roles.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace tav {
namespace {

// 96 pixels leave "18/05/2027" cut once the cell's padding is taken (DejaVu Sans is wider than Segoe UI).
constexpr int kDateWidth = 104;

}  // namespace

ExpenseTable::ExpenseTable(QWidget* parent)
    : QWidget(parent),
      m_view(new DataTableView(this)),  // made in place: a table moved to another parent is styled again
      m_model(new RecordTable<ExpenseModel>([](const ExpenseModel& e) { return e.id; }, this)) {
    setObjectName(QStringLiteral("expenseTableBox"));
    m_view->setObjectName(QStringLiteral("expenseTable"));
    // The payment time is turned to local time before formatting, so the column shows the local
    // calendar day.
    m_model->addTextColumn({.header = QStringLiteral("Date"), .width = kDateWidth}, [](const ExpenseModel& e) {
        return e.paidAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
    });
    m_model->addTextColumn({.header = QStringLiteral("Poste"), .width = 150},
                           [](const ExpenseModel& e) { return ExpenseCategoryX::displayName(e.category); });
    m_model->addTextColumn({.header = QStringLiteral("Libellé"), .minWidth = 120},
                           [](const ExpenseModel& e) { return e.label; });
    m_model->addTextColumn({.header = QStringLiteral("Bénéficiaire"), .width = 150}, [](const ExpenseModel& e) {
        // A payee that is absent and one that is an empty string both show as a dash.
        return e.payee && !e.payee->isEmpty() ? *e.payee : QStringLiteral("—");
    });
    m_model->addTextColumn({.header = QStringLiteral("Mode"), .width = 110},
                           [](const ExpenseModel& e) { return PaymentMethodX::displayName(e.method); });
    m_model->addColumn({.header = QStringLiteral("Montant"), .width = 130},
                       [](const ExpenseModel& e, int role) -> QVariant {
                           // Each role gets its own answer: the amount with its currency, the
                           // emphasis font, the error colour; any other role gets an empty
                           // QVariant.
                           if (role == Qt::DisplayRole) return Formatters::montant(e.amount) + QStringLiteral(" FCFA");
                           if (role == Qt::FontRole) return theme::font(theme::TextStyle::Emphasis);
                           if (role == Qt::ForegroundRole) return theme::error;
                           return {};
                       });
    // Built once and captured by value, so every row's button reuses the same icon.
    const QIcon bin = theme::icon(u"trash", theme::muted, 18);
    // This is the seventh column added, so its index is 6, the kDeleteColumn tested on click;
    // adding or moving a column before it shifts that index.
    m_model->addColumn({.header = QString(), .width = 44, .align = Qt::AlignCenter},
                       [bin](const ExpenseModel&, int role) -> QVariant {
                           if (role == table::ButtonRole) return table::button(bin, QStringLiteral("Supprimer"));
                           return {};
                       });
    m_view->setRecordModel(m_model);
    m_view->setFitToContents(true);
    m_view->setEmptyText(QStringLiteral("Aucune dépense enregistrée"));
    m_view->installEventFilter(this);
    connect(m_view, &DataTableView::buttonClicked, this, [this](int row, int column) {
        // A row outside 0 to size()-1 is ignored, as is a button click in any other column.
        if (column == kDeleteColumn && row >= 0 && row < m_model->size()) emit deleteRequested(m_model->at(row));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

// Taken by value and moved in, so a caller passing a temporary list is not copied.
void ExpenseTable::setExpenses(std::vector<ExpenseModel> expenses) {
    m_model->setRecords(std::move(expenses));
}

const std::vector<ExpenseModel>& ExpenseTable::expenses() const {
    return m_model->records();
}

bool ExpenseTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const int row = m_view->currentIndex().row();
        if (row >= 0 && row < m_model->size()) {
            emit deleteRequested(m_model->at(row));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tav

#include "moc_expense_table.cpp"
