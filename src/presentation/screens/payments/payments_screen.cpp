#include "presentation/screens/payments/payments_screen.h"

#include "core/export/excel_export.h"
#include "core/pdf/formatters.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/summary_providers.h"
#include "presentation/providers/when_read.h"
#include "presentation/screens/payments/payment_actions.h"
#include "presentation/screens/payments/payment_details.h"
#include "presentation/screens/payments/relance_dialog.h"
#include "presentation/screens/students/whole_record.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/export_button.h"
#include "presentation/widgets/buttons/filter_chip.h"
#include "presentation/widgets/charts/thin_progress_bar.h"
#include "presentation/widgets/inputs/search_field.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/table_roles.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {
namespace {

constexpr int kRowHeight = 60;
// Rows whose balances are read together: a few screens' worth, so that a scroll seldom reads, and a bound on
// the pages kept, so that a walk down the whole list holds no more than a few pages of balances.
constexpr int kPageRows = 40;
constexpr std::size_t kKeptPages = 8;

QString fcfa(qint64 amount) {
    return Formatters::montant(amount) + QStringLiteral(" FCFA");
}

QString subtitleOf(const StudentListItem& pupil, const ClassModel* schoolClass) {
    QString line =
        pupil.matricule + QStringLiteral("  •  ") + (schoolClass ? schoolClass->name : QStringLiteral("Non affecté"));
    if (pupil.scholarshipPercent >= 1)
        line += QStringLiteral("  •  Boursier ") + QString::number(pupil.scholarshipPercent) + QLatin1Char('%');
    return line;
}

QVariant situation(const StudentBalance* balance, int role) {
    if (!balance) return {};
    const qint64 remaining = balance->remaining();
    const bool owing = remaining > 0;
    switch (role) {
        case Qt::DisplayRole:
            return owing ? QStringLiteral("Reste ") + fcfa(remaining) : QStringLiteral("À jour");
        case Qt::ForegroundRole:
            return owing ? theme::error : theme::primary;
        case Qt::FontRole:
            return theme::font(theme::TextStyle::Action);
        case table::BarRole:
            return table::bar(ThinProgressBar::clamped(balance->progress()), owing ? theme::warning : theme::primary);
        default:
            return {};
    }
}

}  // namespace

PaymentsScreen::PaymentsScreen(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_page(new PageScaffold(QStringLiteral("Paiements"), this)),
      m_search(new SearchField(QStringLiteral("Rechercher un élève..."), 260)),
      m_unpaidOnly(new FilterChip(QStringLiteral("Impayés seulement"))),
      m_remindAll(new QPushButton(theme::icon(u"megaphone", Qt::white, 16), QStringLiteral("Relancer les impayés"))),
      m_journal(new ExportButton(QStringLiteral("Journal"), QStringLiteral("Paiements"), [this] { return journal(); })),
      m_unpaid(new ExportButton(QStringLiteral("Impayés"), QStringLiteral("Impayes"), [this] { return unpaid(); })),
      m_body(new StatePane),
      m_table(new DataTableView),
      m_model(new RecordTable<PupilPaymentRow>([](const PupilPaymentRow& r) { return r.id; }, this)) {
    setObjectName(QStringLiteral("paymentsScreen"));
    m_search->setObjectName(QStringLiteral("paymentSearch"));
    m_unpaidOnly->setObjectName(QStringLiteral("unpaidOnlyChip"));
    m_remindAll->setObjectName(QStringLiteral("remindAllButton"));
    theme::setVariant(m_remindAll, theme::ButtonVariant::Warning);
    m_journal->setObjectName(QStringLiteral("journalExport"));
    m_unpaid->setObjectName(QStringLiteral("unpaidExport"));
    // At 1366 x 768 the title, the search, the chip and the three actions do not fit on one line: the
    // search and the chip take a second line of the bar.
    auto* filters = new QWidget;
    filters->setObjectName(QStringLiteral("paymentFilters"));
    auto* filtersRow = new QHBoxLayout(filters);
    filtersRow->setContentsMargins(24, 0, 24, 12);
    filtersRow->setSpacing(12);
    filtersRow->addWidget(m_search);
    filtersRow->addWidget(m_unpaidOnly);
    filtersRow->addStretch(1);
    m_page->setBarBottom(filters);
    m_page->addAction(m_remindAll);
    m_page->addAction(m_journal);
    m_page->addAction(m_unpaid);
    // A new search or filter starts the list from its first match.
    const auto narrow = [this] {
        applyFilter();
        m_table->scrollToTop();
    };
    connect(m_search, &QLineEdit::textChanged, this, narrow);
    connect(m_unpaidOnly, &FilterChip::toggled, this, narrow);
    connect(m_remindAll, &QPushButton::clicked, this,
            [this] { (new RelanceDialog(m_container, this))->openFor(this, [](const DialogResult&) {}); });

    m_model->addColumn({.header = QString(), .width = 60}, [this](const PupilPaymentRow& r, int role) -> QVariant {
        const StudentListItem* pupil = role == table::BadgeRole ? pupilOf(r) : nullptr;
        if (!pupil) return {};
        return table::badge(pupil->initials(), InitialsBadge::toneFor(pupil->gender == Gender::f), 36);
    });
    m_model->addColumn({.header = QStringLiteral("Élève"), .share = 1},
                       [this](const PupilPaymentRow& r, int role) -> QVariant {
                           if (role != Qt::DisplayRole && role != Qt::FontRole && role != table::SubtitleRole)
                               return {};
                           const StudentListItem* pupil = pupilOf(r);
                           if (!pupil) return {};
                           if (role == Qt::DisplayRole) return pupil->fullName();
                           if (role == Qt::FontRole) return theme::font(theme::TextStyle::RowTitle);
                           return subtitleOf(*pupil, r.schoolClass);
                       });
    m_model->addColumn(
        {.header = QStringLiteral("Situation"), .width = 234, .align = Qt::AlignRight | Qt::AlignVCenter},
        [this](const PupilPaymentRow& r, int role) -> QVariant {
            switch (role) {
                case Qt::DisplayRole:
                case Qt::ForegroundRole:
                case Qt::FontRole:
                case table::BarRole:
                    return situation(balanceOf(r), role);
                default:
                    return {};
            }
        });
    m_model->addColumn(
        {.header = QString(), .width = 150, .align = Qt::AlignCenter},
        [this](const PupilPaymentRow& r, int role) -> QVariant {
            if (role != table::ButtonRole || !m_canCashIn) return {};
            return QVariant::fromValue(table::ButtonCell{theme::icon(u"plus", theme::primary, 16), QString(),
                                                         r.schoolClass != nullptr, QStringLiteral("Encaisser")});
        });
    m_model->addColumn({.header = QString(), .width = 48, .align = Qt::AlignCenter},
                       [this](const PupilPaymentRow& r, int role) -> QVariant {
                           if (role != table::ButtonRole) return {};
                           const StudentListItem* pupil = pupilOf(r);
                           const bool open = pupil && m_table->isRowExpanded(m_model->rowOfKey(pupil->id));
                           return table::button(theme::icon(open ? u"chevron-up" : u"chevron-down", Qt::black, 16),
                                                QStringLiteral("Détails"));
                       });

    m_table->setObjectName(QStringLiteral("paymentTable"));
    m_table->setUniformRowHeight(kRowHeight);
    m_table->setRecordModel(m_model);
    m_table->setRowsClickable(true);
    m_table->setDetailFactory([this](int row) {
        // A pupil who can no longer be read (said on the screen) opens on what the row knows of them.
        return new PaymentDetails(m_container, pupilAt(row).value_or(StudentModel{.id = m_model->keyAt(row)}), this);
    });
    connect(m_table, &DataTableView::rowClicked, this, &PaymentsScreen::toggle);
    connect(m_table, &DataTableView::buttonClicked, this, &PaymentsScreen::onButton);

    auto* none = EmptyState::note(QStringLiteral("Aucun élève"));
    none->setObjectName(QStringLiteral("noPupil"));
    m_body->setObjectName(QStringLiteral("paymentsBody"));
    m_body->setContent(m_table);
    m_body->setEmpty(none);
    m_page->setBody(m_body, PageScaffold::Body::Fill);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    // Reading order: the bar's first line, its second line, then the list.
    setTabOrder(m_remindAll, m_journal);
    setTabOrder(m_journal, m_unpaid);
    setTabOrder(m_unpaid, m_search);
    setTabOrder(m_search, m_unpaidOnly);
    setTabOrder(m_unpaidOnly, m_table);
    refresh();
}

bool PaymentsScreen::matches(const StudentListItem& pupil, const QString& search) {
    if (search.trimmed().isEmpty()) return true;
    const QString query = search.toLower();
    return pupil.fullName().toLower().contains(query) || pupil.matricule.toLower().contains(query);
}

void PaymentsScreen::refresh() {
    const auto& revenue = m_watch.watch(monthlyRevenueProvider);
    m_page->setSubtitle(QStringLiteral("Encaissé ce mois : ") + fcfa(revenue.isData() ? revenue.value() : 0));

    const auto& user = m_watch.watch(currentUserProvider);
    m_canCashIn = user && (user->role == UserRole::directeur || user->role == UserRole::comptable ||
                           user->role == UserRole::secretaire);

    // The rows point into this copy; it replaces the screen's once they do.
    const auto& classes = m_watch.watch(classListProvider);
    std::vector<ClassModel> classList = classes.hasValue() ? classes.value() : std::vector<ClassModel>();
    QHash<QString, const ClassModel*> classById;
    for (const ClassModel& c : classList) classById.insert(c.id, &c);

    const auto& pupils = m_watch.watch(studentItemsProvider);
    m_loaded = false;
    switch (pupils.display()) {
        case state::Phase::Loading:
            m_body->showLoading();
            return;
        case state::Phase::Error:
            m_body->showError(pupils.error()->message());
            return;
        case state::Phase::Data:
            break;
    }
    m_loaded = true;
    // "Impayés seulement" needs every balance of the year, from one entry computed in one pass (none while it
    // loads); otherwise the rows drawn read theirs (balanceOf).
    const QString search = m_search->text();
    const bool unpaidOnly = m_unpaidOnly->isChecked();
    QHash<QString, StudentBalance> yearBalances;  // the entry's, shared: the rows point into it
    if (unpaidOnly) {
        const auto& computed = m_watch.watch(yearBalancesProvider);
        if (computed.isData()) yearBalances = computed.value();
    }
    // The rows shown are made once, straight from the entries: a list of every pupil is not copied again
    // to narrow it (a new search or filter makes them again from the same entries, read nothing new).
    const std::vector<StudentListItem>& list = pupils.value();
    std::vector<PupilPaymentRow> shown;
    shown.reserve(list.size());
    for (std::size_t at = 0; at < list.size(); ++at) {
        const StudentListItem& pupil = list[at];
        const auto balance = std::as_const(yearBalances).constFind(pupil.id);
        const bool hasBalance = balance != yearBalances.cend();
        if (unpaidOnly && (!hasBalance || balance->remaining() == 0)) continue;
        if (!matches(pupil, search)) continue;
        PupilPaymentRow row{.id = pupil.id, .index = at};
        if (pupil.classId) {
            const auto found = classById.constFind(*pupil.classId);
            if (found != classById.cend()) row.schoolClass = *found;
        }
        if (hasBalance) row.balance = &*balance;
        shown.push_back(std::move(row));
    }
    const bool empty = shown.empty();
    // The pages read so far may hold other pupils now: they are read again as the rows are drawn (from
    // their entries, which read nothing new unless something changed).
    forgetPages();
    m_model->setRecords(std::move(shown));
    m_classes = std::move(classList);          // the same classes where the rows point: a vector's move keeps them
    m_yearBalances = std::move(yearBalances);  // and the same balances: a hash's move keeps them too
    if (empty)
        m_body->showEmpty();
    else
        m_body->showContent();
}

std::optional<StudentBalance> PaymentsScreen::balanceAt(int row) {
    if (row < 0 || row >= m_model->size()) return std::nullopt;
    const StudentBalance* balance = balanceOf(m_model->at(row));
    return balance ? std::optional<StudentBalance>(*balance) : std::nullopt;
}

const StudentListItem* PaymentsScreen::pupilOf(const PupilPaymentRow& row) const {
    // Rows made from an older list show nothing until their refresh, which the list's change has already
    // asked for.
    const auto& pupils = m_container.peek(studentItemsProvider);
    if (!pupils.hasValue() || row.index >= pupils.value().size()) return nullptr;
    const StudentListItem& pupil = pupils.value()[row.index];
    return pupil.id == row.id ? &pupil : nullptr;
}

std::optional<StudentModel> PaymentsScreen::pupilAt(int row) {
    if (row < 0 || row >= m_model->size()) return std::nullopt;
    return readWholeRecord(this, m_container, m_model->keyAt(row));
}

const StudentBalance* PaymentsScreen::balanceOf(const PupilPaymentRow& row) {
    if (row.balance) return row.balance;
    if (m_unpaidOnly->isChecked()) return nullptr;  // the year's balances gave this row none
    const StudentListItem* pupil = pupilOf(row);
    if (!pupil) return nullptr;
    const int at = m_model->rowOfKey(pupil->id);
    if (at < 0) return nullptr;
    const int page = at / kPageRows;
    if (!m_pages.contains(page)) loadPage(page);
    const auto found = m_pageBalances.constFind(pupil->id);
    return found == m_pageBalances.cend() ? nullptr : &*found;
}

void PaymentsScreen::loadPage(int page) {
    if (m_pages.size() >= kKeptPages) forgetPages();
    if (!m_pageWatch) {
        const quint64 round = m_pageRound;
        m_pageWatch = new state::Watcher(m_container, this, [this, round] {
            if (round == m_pageRound) reloadPages();
        });
    }
    QStringList ids;
    const int end = std::min(m_model->size(), (page + 1) * kPageRows);
    for (int row = page * kPageRows; row < end; ++row) ids.append(m_model->keyAt(row));
    takePage(m_pageWatch->watch(balancesOfProvider(ids)));
    m_pages.emplace(page, std::move(ids));
}

void PaymentsScreen::takePage(const state::AsyncValue<QHash<QString, StudentBalance>>& value) {
    // While a page loads or after it failed its rows show no balance, as the whole list did before.
    if (value.display() != state::Phase::Data) return;
    for (auto it = value.value().cbegin(); it != value.value().cend(); ++it) m_pageBalances.insert(it.key(), *it);
}

void PaymentsScreen::reloadPages() {
    // A page's balances changed (a payment, a fee, a scholarship): the kept pages are read again at once, so
    // that their rows go from the old figures to the new ones without a blank.
    m_pageBalances.clear();
    for (const auto& [page, ids] : m_pages) takePage(m_pageWatch->watch(balancesOfProvider(ids)));
    if (m_model->size() > 0)
        emit m_model->dataChanged(m_model->index(0, SituationColumn),
                                  m_model->index(m_model->size() - 1, SituationColumn));
}

void PaymentsScreen::forgetPages() {
    m_pages.clear();
    m_pageBalances.clear();
    ++m_pageRound;
    // Possibly from inside one of its own calls: it goes at the next turn, its round over.
    if (m_pageWatch) m_pageWatch->deleteLater();
    m_pageWatch = nullptr;
}

void PaymentsScreen::applyFilter() {
    if (m_loaded) refresh();
}

void PaymentsScreen::toggle(int row) {
    m_table->toggleRowExpanded(row);
    m_table->viewport()->update();
}

void PaymentsScreen::onButton(int row, int column) {
    if (row < 0 || row >= m_model->size()) return;
    if (column == DetailsColumn) {
        toggle(row);
        return;
    }
    const PupilPaymentRow& record = m_model->at(row);
    if (column != CashInColumn || !m_canCashIn || !record.schoolClass || !pupilOf(record)) return;
    if (const std::optional<StudentModel> pupil = pupilAt(row))
        PaymentActions::cashIn(this, m_container, *pupil, *record.schoolClass);
}

QFuture<QByteArray> PaymentsScreen::journal() {
    return runWhenRead(
        m_container, this,
        [](const std::vector<PaymentModel>& payments, const StudentRoll& pupils,
           const std::vector<ClassModel>& classes) { return ExcelExport::payments(classes, payments, pupils); },
        paymentListProvider, yearStudentsProvider, classListProvider);
}

QFuture<QByteArray> PaymentsScreen::unpaid() {
    // Every pupil of the year with a balance, whatever the search or the chip.
    return runWhenRead(
        m_container, this,
        [](const QHash<QString, StudentBalance>& computed, const StudentRoll& pupils,
           const std::vector<ClassModel>& classes, const std::vector<ParentModel>& parents) {
            ExcelExport::Balances balances;
            for (const StudentModel& pupil : pupils) {
                const auto balance = computed.constFind(pupil.id);
                if (balance != computed.cend()) balances.emplace_back(pupil, *balance);
            }
            return ExcelExport::unpaid(balances, classes, parents);
        },
        yearBalancesProvider, yearStudentsProvider, classListProvider, parentListProvider);
}

}  // namespace tav

#include "moc_payments_screen.cpp"
