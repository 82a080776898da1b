/*
 * The report-card screen: choosing a class and a term, computing the ranking on a worker, then
 * printing one card or all of them. refresh follows the providers watched through m_watch (class
 * list, selected term, the class's pupils) and ends in showCards, which shows one pane: the
 * spinner while computing, the lazily built RankingTable when there are cards, or the empty state.
 * compute reads the class's cards through a worker connection and keeps them only if class and
 * term are unchanged. printOne builds a single PDF for the PDF options; printAll plans the jobs
 * and starts the ReportBatch, whose progress and finish update the header.
 */
#include "presentation/screens/reports/reports_screen.h"

#include "core/pdf/pdf_output.h"
#include "core/pdf/report_card_pdf.h"
#include "data/repositories/grade_repository.h"
#include "database/worker_connection.h"
#include "platform/error/error.h"
#include "platform/workers/worker_pool.h"
#include "presentation/documents/show_pdf_options.h"
#include "presentation/providers/database_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/grades/mark_selectors.h"
#include "presentation/screens/reports/ranking_table.h"
#include "presentation/screens/reports/report_batch.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace tav {
namespace {

// The message of any caught exception, through AsyncError.
QString errorText(std::exception_ptr error) {
    return state::AsyncError(std::move(error)).message();
}

QString configMissing() {
    return QStringLiteral("Configuration de l'établissement introuvable");
}

}  // namespace

// The watcher calls refresh whenever a watched provider changes; m_batch is a child of the screen,
// so its destructor, which stops and waits for the batch, runs when the screen goes.
ReportsScreen::ReportsScreen(state::Container& container, QWidget* parent)
    : ClassTermPage(QStringLiteral("Bulletins"), parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_compute(new BusyButton(QStringLiteral("Calculer les moyennes"), theme::ButtonVariant::Outlined)),
      m_batchButton(new BusyButton(QString(), theme::ButtonVariant::Primary)),
      m_progress(new QLabel),
      // The panes are made in the body that keeps them: a widget moved to another parent is styled again.
      m_computingPane(ClassTermPage::spinnerPane(QStringLiteral("reportsComputing"), body())),
      m_empty(new EmptyState(theme::icon(u"report-card", theme::hint, 56), QString(),
                             QStringLiteral("Le classement est établi à partir des notes du trimestre."), body())),
      m_batch(new ReportBatch(this)) {
    setObjectName(QStringLiteral("reportsScreen"));
    page()->setObjectName(QStringLiteral("reportsPage"));
    m_compute->setObjectName(QStringLiteral("computeButton"));
    m_compute->setIcon(theme::icon(u"calculator", theme::primary, 18));
    m_compute->setBusyLook(BusyButton::BusyLook::InPlaceOfIcon);
    m_batchButton->setObjectName(QStringLiteral("batchButton"));
    m_batchButton->setIcon(theme::icon(u"report-card", Qt::white, 18));
    m_batchButton->setBusyLook(BusyButton::BusyLook::InPlaceOfIcon);
    // The batch button and its progress label stay hidden until there are cards and a batch is
    // under way.
    m_batchButton->hide();
    m_progress->setObjectName(QStringLiteral("batchProgress"));
    m_progress->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_progress, theme::TextStyle::Muted);
    m_progress->hide();
    m_empty->setObjectName(QStringLiteral("noCards"));

    page()->addTool(m_compute);
    page()->addAction(m_progress);
    page()->addAction(m_batchButton);
    addPane(m_computingPane, 1);
    addPane(m_empty, 1);

    // Choosing the current class again does nothing; another class drops the last class's cards
    // before refreshing, so no card of one class is shown under another.
    connect(classChoice(), &ChoiceCombo::valueChosen, this, [this](const QVariant& id) {
        if (id.toString() == m_classId) return;
        m_classId = id.toString();
        m_cards.clear();
        refresh();  // the new class's pupils
    });
    connect(termChoice(), &ChoiceCombo::valueChosen, this, [this](const QVariant& term) {
        // The cards are cleared before the term is published through selectedTermProvider, which
        // the screen watches, so refresh follows.
        setCards({});
        m_container.notifier(selectedTermProvider).setState(MarkSelectors::termOf(term));
    });
    connect(m_compute, &QPushButton::clicked, this, &ReportsScreen::compute);
    connect(m_batchButton, &QPushButton::clicked, this, &ReportsScreen::printAll);
    connect(m_batch, &ReportBatch::progress, this,
            [this](int done, int total) { m_progress->setText(QStringLiteral("%1 / %2").arg(done).arg(total)); });
    connect(m_batch, &ReportBatch::finished, this, [this](int saved, int total, const QString& error) {
        m_batchButton->setBusy(false);
        m_progress->hide();
        // On an error the count is added, e.g. "… (28 bulletins sur 30 enregistrés)"; otherwise a
        // six-second bar offers to open the folder.
        if (!error.isEmpty()) {
            MessageBars::showError(this,
                                   error + QStringLiteral(" (%1 bulletins sur %2 enregistrés)").arg(saved).arg(total));
            return;
        }
        // The folder and a guarded pointer to the window are captured because the action may run
        // after this batch; the QPointer turns null if the window is destroyed, rather than
        // dangling.
        const QString folder = m_batchFolder;
        QPointer<QWidget> window(this->window());
        MessageBars::post(
            this, QStringLiteral("%1 bulletins enregistrés").arg(saved),
            MessageBarOptions{.duration = std::chrono::seconds(6),
                              .action = MessageBarAction{QStringLiteral("Ouvrir le dossier"), [folder, window] {
                                                             try {
                                                                 PdfOutput::openFolder(folder);
                                                             } catch (...) {
                                                                 MessageBars::showError(
                                                                     window, errorText(std::current_exception()));
                                                             }
                                                         }}});
    });
    // The first refresh also registers every provider the screen watches.
    refresh();
}

void ReportsScreen::refresh() {
    // Until the class list is there, nothing else is refreshed.
    const ClassTermPage::Classes classes = showClasses(m_watch.watch(classListProvider), m_classId);
    if (!classes.list) return;
    m_classes = *classes.list;
    if (classes.selectionChanged) m_cards.clear();

    const int term = m_watch.watch(selectedTermProvider);
    if (term != m_term) {
        // A term chosen elsewhere empties the cards too.
        if (m_term != 0) m_cards.clear();
        m_term = term;
    }
    showTerm(term);

    const auto& pupils = m_watch.watch(classStudentsProvider(*m_classId));
    // Until the pupils are read an empty list stands in, so the empty state says the class has no
    // pupils.
    m_pupils = pupils.valueOr({});
    showCards();
}

RankingTable* ReportsScreen::ranking() const {
    // Const so showCards can ask for it freely; the first call makes the table in the body, adds
    // it as a hidden pane and connects its print button to printOne.
    if (!m_ranking) {
        auto* self = const_cast<ReportsScreen*>(this);
        m_ranking = new RankingTable(body());
        m_ranking->hide();  // until a class's cards are shown
        self->addPane(m_ranking);
        connect(m_ranking, &RankingTable::printRequested, self, &ReportsScreen::printOne);
    }
    return m_ranking;
}

void ReportsScreen::setCards(std::vector<ReportCard> cards) {
    m_cards = std::move(cards);
    showCards();
}

void ReportsScreen::showCards() {
    m_compute->setBusy(m_computing);
    const bool any = !m_cards.empty();
    m_batchButton->setVisible(any);
    if (any) m_batchButton->setText(QStringLiteral("Générer les %1 bulletins").arg(m_cards.size()));
    // The table is filled before showPane, so the pane is complete when it appears.
    if (any) ranking()->setCards(m_cards, m_pupils);
    // Computing wins over cards, and cards over the empty state.
    showPane(m_computing ? m_computingPane : any ? static_cast<QWidget*>(ranking()) : m_empty);
    if (!any) {
        // With pupils the empty state prompts to compute; without any it says the class has none.
        const bool pupils = !m_pupils.empty();
        m_empty->setTexts(pupils ? QStringLiteral("Cliquez sur « Calculer les moyennes »")
                                 : QStringLiteral("Aucun élève dans cette classe"),
                          QStringLiteral("Le classement est établi à partir des notes du trimestre."));
    }
}

std::optional<ClassModel> ReportsScreen::selectedClass() const {
    // No class id, or one not in the list read, gives nothing; printing then reports a missing
    // class.
    for (const ClassModel& c : m_classes)
        if (m_classId && c.id == *m_classId) return c;
    return std::nullopt;
}

const StudentModel* ReportsScreen::pupilOf(const QString& pupilId) const {
    // The pointer is into m_pupils and holds only until the next refresh replaces that list.
    for (const StudentModel& p : m_pupils)
        if (p.id == pupilId) return &p;
    return nullptr;
}

void ReportsScreen::compute() {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    // Without a current year or a class, or while a computation runs, the click does nothing.
    if (!year || !m_classId || m_computing) return;
    std::vector<QString> ids;
    // The ids are copied now, so the worker reads the pupils shown at the click even if the list
    // changes meanwhile.
    for (const StudentModel& p : m_pupils) ids.push_back(p.id);
    const QString classId = *m_classId;
    const int term = m_container.read(selectedTermProvider);
    std::optional<WorkerConnection> connection;
    try {
        // A failure to get the connection ends here, before the busy state is shown.
        connection = WorkerConnection::of(*m_container.read(databaseProvider));
    } catch (...) {
        MessageBars::showError(this, errorText(std::current_exception()));
        return;
    }
    m_computing = true;
    showCards();
    // The table that shows the cards is made and styled meanwhile, in a turn of its own: made when the cards
    // come, it held the window as long again as showing them. A timer rather than a queued call: it waits
    // for what is queued already (the spinner's drawing), so that the two do not hold the window as one.
    if (!m_ranking) {
        QTimer::singleShot(std::chrono::milliseconds(1), this, [this] {
            // If the cards came first the table exists already and nothing is done.
            if (!m_ranking) ranking()->ensurePolished();
        });
    }

    // On a worker with a connection of its own: a class's marks take a moment to read in a large school,
    // and the window keeps answering meanwhile. The watcher goes with the screen.
    struct Computed {
        std::vector<ReportCard> cards;
        std::exception_ptr error;
    };
    auto* watcher = new QFutureWatcher<Computed>(this);
    // classId and term are captured to be compared with the current ones when the result arrives.
    connect(watcher, &QFutureWatcher<Computed>::finished, this, [this, watcher, classId, term] {
        // deleteLater, as the watcher is still emitting finished.
        watcher->deleteLater();
        m_computing = false;
        Computed computed = watcher->result();
        // A class or a term chosen meanwhile: these cards are not the ones asked for now.
        if (m_classId != classId || m_term != term) {
            showCards();
            return;
        }
        if (computed.error) {
            showCards();
            MessageBars::showError(this, errorText(computed.error));
            return;
        }
        // Cards without averages are dropped, so a term with no marks ends with no cards and the
        // message below.
        std::erase_if(computed.cards, [](const ReportCard& card) { return card.averages.isEmpty(); });
        setCards(std::move(computed.cards));
        if (m_cards.empty()) MessageBars::show(this, QStringLiteral("Aucune note saisie pour ce trimestre"));
    });
    // The worker opens its own database from the copied connection, closed when the unique_ptr
    // goes; an exception is carried back in Computed, not thrown across threads.
    watcher->setFuture(runOnWorkers([connection = *connection, year = *year, classId, ids = std::move(ids), term] {
        Computed computed;
        try {
            const std::unique_ptr<AppDatabase> database = connection.open();
            computed.cards = GradeRepository(*database).classReportCards(year, classId, ids, term);
        } catch (...) {
            computed.error = std::current_exception();
        }
        return computed;
    }));
}

void ReportsScreen::printOne(const ReportCard& card) {
    // Any failure here (no configuration, a pupil or class not found, a build error) becomes a
    // message bar, not an exception.
    try {
        const auto& config = m_container.read(schoolConfigProvider);
        // Both levels must be there: a value loaded, and a configuration inside it.
        if (!config.valueOrNull() || !config.valueOrNull()->has_value()) throw Error(configMissing());
        const StudentModel* pupil = pupilOf(card.studentId);
        const std::optional<ClassModel> schoolClass = selectedClass();
        if (!pupil || !schoolClass) throw Error(QStringLiteral("Élève ou classe introuvable"));
        const int term = m_container.read(selectedTermProvider);
        const pdf::BuiltDocument document =
            ReportCardPdf::build(card, **config.valueOrNull(), *schoolClass, *pupil, term);
        // The proposed name is the one-card name, the same that plan cleans for a batch file.
        showPdfOptions(this, document, ReportBatch::cardName(*pupil, term), QStringLiteral("Bulletins"),
                       QStringLiteral("Bulletin de ") + pupil->fullName());
    } catch (...) {
        MessageBars::show(this,
                          QStringLiteral("Bulletin impossible à générer : ") + errorText(std::current_exception()));
    }
}

void ReportsScreen::printAll() {
    // One batch at a time, and only when there are cards.
    if (m_batch->isRunning() || m_cards.empty()) return;
    const auto& config = m_container.read(schoolConfigProvider);
    const std::optional<ClassModel> schoolClass = selectedClass();
    if (!config.valueOrNull() || !config.valueOrNull()->has_value() || !schoolClass) {
        MessageBars::showError(this, configMissing());
        return;
    }
    const int term = m_container.read(selectedTermProvider);
    // The folder is resolved before anything starts; if it cannot be had, no job is planned.
    const QString subFolder = PdfOutput::classFolder(schoolClass->name, term);
    try {
        m_batchFolder = PdfOutput::folder(subFolder);
    } catch (...) {
        MessageBars::showError(this, errorText(std::current_exception()));
        return;
    }
    // Jobs follow the ranking's order; a card whose pupil is not in m_pupils becomes a job that
    // fails.
    std::vector<ReportBatch::Job> jobs = ReportBatch::plan(m_cards, m_pupils, term);
    m_batchButton->setBusy(true);
    m_progress->setText(QStringLiteral("0 / %1").arg(jobs.size()));
    m_progress->show();
    // Safe to dereference here: configuration and class were checked above.
    m_batch->start(std::move(jobs), **config.valueOrNull(), *schoolClass, term, subFolder);
}

}  // namespace tav

#include "moc_reports_screen.cpp"
