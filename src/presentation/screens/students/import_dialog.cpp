#include "presentation/screens/students/import_dialog.h"

#include "core/import/student_import.h"
#include "database/worker_connection.h"
#include "platform/state/async_value.h"
#include "platform/workers/worker_pool.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/database_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/screens/students/import_views.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/file_chooser.h"
#include "presentation/widgets/messages/error_box.h"
#include "presentation/widgets/messages/spinner.h"

#include <QFileInfo>
#include <QFrame>
#include <QFutureWatcher>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav {

namespace {

constexpr int kWidth = 700;
constexpr int kHeight = 620;
constexpr int kCardPadding = 24;  // the card's own padding, inside the dialog's width

QString pickWorkbook(QWidget* parent) {
    return FileChooser::openFile(parent, QStringLiteral("Choisir un fichier Excel"),
                                 QStringLiteral("Classeur Excel (*.xlsx)"));
}

QFrame* rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("QFrame { border: none; background: %1; }").arg(theme::css(theme::border)));
    return line;
}

}  // namespace

ImportDialog::ImportDialog(state::Container& container, QWidget* parent, FilePicker picker)
    : ModalDialog(parent, QStringLiteral("Importer des élèves")),
      m_container(container),
      m_watch(container, this, [] {}),
      m_picker(picker ? std::move(picker) : FilePicker(pickWorkbook)) {
    setObjectName(QStringLiteral("importDialog"));
    setContentWidth(kWidth - 2 * kCardPadding);
    setCardHeight(kHeight);
    setCloseButtonShown(true);
    // The cross answers as the dialog's state says, not always "cancelled".
    if (auto* cross = card()->findChild<QToolButton*>(QStringLiteral("modalDialogClose"))) {
        disconnect(cross, nullptr, this, nullptr);
        connect(cross, &QToolButton::clicked, this, &ImportDialog::closeRequested);
    }
    connect(this, &ModalDialog::closedWith, this, &ImportDialog::abandonRun);
    // The classes are read at the pick and at the run; watching them has them loaded by then.
    m_watch.watch(classListProvider);

    auto* subtitle = new QLabel(QStringLiteral("Depuis un fichier Excel (.xlsx)"), card());
    subtitle->setObjectName(QStringLiteral("importSubtitle"));
    theme::setTextStyle(subtitle, theme::TextStyle::Muted);
    body()->setSpacing(10);
    body()->addWidget(subtitle);
    body()->addWidget(rule(card()));

    m_body = new QStackedWidget(card());
    m_body->setObjectName(QStringLiteral("importBody"));
    m_start = makeImportStartView(m_body);
    m_reading = new QWidget(m_body);
    m_reading->setObjectName(QStringLiteral("importReadingView"));
    auto* readingLayout = new QVBoxLayout(m_reading);
    readingLayout->addStretch(1);
    readingLayout->addWidget(new Spinner(32, m_reading), 0, Qt::AlignHCenter);
    readingLayout->addStretch(1);
    m_review = new ImportReviewView(m_body);
    m_progress = new ImportProgressView(m_body);
    m_summaryView = new ImportSummaryView(m_body);
    for (QWidget* view : {m_start, m_reading, static_cast<QWidget*>(m_review), static_cast<QWidget*>(m_progress),
                          static_cast<QWidget*>(m_summaryView)})
        m_body->addWidget(view);
    body()->addWidget(m_body, 1);

    auto* runError = new ErrorBox(card());
    runError->setObjectName(QStringLiteral("importRunError"));
    m_runError = runError;
    body()->addWidget(runError);
    body()->addWidget(rule(card()));

    m_pickAgain = new QPushButton(QStringLiteral("Choisir un autre fichier"), card());
    theme::setVariant(m_pickAgain, theme::ButtonVariant::Text);
    addLeadingActionWidget(m_pickAgain);
    m_pickAgain->setObjectName(QStringLiteral("importPickAgain"));
    m_pickAgain->setIcon(theme::icon(u"refresh", theme::primary, 16));
    m_pickAgain->setAutoDefault(false);
    connect(m_pickAgain, &QPushButton::clicked, this, &ImportDialog::pickFile);

    m_main = new BusyButton(QString(), theme::ButtonVariant::Primary, card());
    m_main->setObjectName(QStringLiteral("importMainButton"));
    m_main->setDefault(true);
    addActionWidget(m_main);
    connect(m_main, &QPushButton::clicked, this, [this] {
        if (m_summary)
            finishWith(true);
        else if (!m_result)
            pickFile();
        else
            execute();
    });

    refresh();
    m_main->setFocus();
}

// The run's own connection and executor, used by one step at a time on a worker.
struct ImportDialog::Run {
    std::optional<WorkerConnection> connection;
    QString year;
    std::vector<ClassModel> classes;
    // The dialog's read lines: they stay as they are while the run goes (no file is picked meanwhile), and the
    // dialog outlives the run's steps (it waits for the one being written when it goes).
    const std::vector<ImportRow>* rows = nullptr;
    std::unique_ptr<AppDatabase> database;
    std::unique_ptr<ImportExecutor> executor;
};

ImportDialog::~ImportDialog() {
    // Nothing is written once the dialog is gone.
    waitForStep();
}

QStringList ImportDialog::classNames() const {
    QStringList names;
    if (const auto* classes = m_container.read(classListProvider).valueOrNull()) {
        for (const ClassModel& c : *classes) names.append(c.name);
    }
    return names;
}

namespace {

// What reading a file gives, and its lines again for the review's list: both are made on the worker, as
// copying two thousand lines would hold the window for milliseconds.
struct Reading {
    ImportResult result;
    std::vector<ImportRow> listed;
};

}  // namespace

void ImportDialog::pickFile() {
    if (m_busy || m_summary || isFinished()) return;
    const QString path = m_picker(this);
    if (path.isEmpty() || isFinished()) return;
    m_busy = true;
    m_fileName = QFileInfo(path).fileName();
    static_cast<ErrorBox*>(m_runError)->clear();
    refresh();
    // The review is styled while the file is read, in a turn of its own: styled when it first shows, it held
    // the window as long again as the lines given to it. A timer rather than a queued call: it waits for what
    // is queued already (the drawing of the reading view), so that the two do not hold the window as one.
    QTimer::singleShot(std::chrono::milliseconds(1), m_review, [review = m_review] { review->ensurePolished(); });
    const QStringList names = classNames();
    // Read on a worker: a workbook of a whole school takes a while, and the window keeps answering. The
    // watcher goes with the dialog, so a dialog closed meanwhile hears nothing.
    auto* reading = new QFutureWatcher<Reading>(this);
    connect(reading, &QFutureWatcher<Reading>::finished, this, [this, reading] {
        reading->deleteLater();
        if (isFinished()) return;
        Reading read = reading->future().takeResult();
        m_result = std::move(read.result);
        m_review->setResult(*m_result, m_fileName, std::move(read.listed));
        m_busy = false;
        refresh();
    });
    reading->setFuture(runOnWorkers([path, names] {
        Reading read;
        try {
            read.result = StudentImport::readFile(path, QSet<QString>(names.begin(), names.end()));
        } catch (...) {
            read.result = ImportResult::fileError(StudentImport::kReadFailedPrefix +
                                                  state::AsyncError(std::current_exception()).message());
        }
        read.listed = read.result.rows;
        return read;
    }));
}

void ImportDialog::execute() {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!m_result || !year || m_busy || m_summary) return;
    if (!m_result->errors.isEmpty() || m_result->validCount() == 0) return;
    auto run = std::make_shared<Run>();
    run->year = *year;
    if (const auto* list = m_container.read(classListProvider).valueOrNull()) run->classes = *list;
    run->rows = &m_result->rows;
    static_cast<ErrorBox*>(m_runError)->clear();
    try {
        run->connection = WorkerConnection::of(*m_container.read(databaseProvider));
    } catch (...) {
        static_cast<ErrorBox*>(m_runError)
            ->setMessage(QStringLiteral("Erreur : ") + state::AsyncError(std::current_exception()).message());
        refresh();
        return;
    }

    m_busy = true;
    m_done = 0;
    m_total = m_result->validCount();
    m_stored = ImportSummary{};
    m_run = std::move(run);
    refresh();
    runStep();
    // The summary is made while the lines are written, in a turn of its own (a timer, as for the review).
    QTimer::singleShot(std::chrono::milliseconds(1), m_summaryView, [view = m_summaryView] { view->prepare(); });
}

void ImportDialog::runStep() {
    // The first step opens the run's connection and reads the stored guardians and the year's last
    // matricule; each writes and commits its lines. One step at a time: the window hears of each before the
    // next begins, and a dialog closing waits for one step at most.
    m_stepRunning = true;
    m_step = runOnWorkers([run = m_run, budget = m_stepBudget] {
        StepOutcome outcome;
        try {
            if (!run->executor) {
                run->database = run->connection->open();
                run->executor = std::make_unique<ImportExecutor>(StudentRepository(*run->database),
                                                                 ParentRepository(*run->database), *run->database);
                run->executor->start(run->year, run->classes, *run->rows);
            }
        } catch (...) {
            // Nothing was written: the file could not be opened, or the guardians read.
            run->executor.reset();
            outcome.error = state::AsyncError(std::current_exception()).message();
            return outcome;
        }
        outcome.more = run->executor->step({}, budget);
        outcome.processed = run->executor->processed();
        outcome.summary = run->executor->summary();
        // The last step closes the connection and lets the lines go here rather than on the window's thread.
        if (!outcome.more) {
            run->executor.reset();
            run->database.reset();
        }
        return outcome;
    });
    auto* watcher = new QFutureWatcher<StepOutcome>(this);
    connect(watcher, &QFutureWatcher<StepOutcome>::finished, this, [this, watcher] {
        watcher->deleteLater();
        // A dialog closing meanwhile has taken this step's outcome already.
        if (!m_stepRunning) return;
        m_stepRunning = false;
        stepDone(m_step.takeResult());
    });
    watcher->setFuture(m_step);
}

void ImportDialog::stepDone(StepOutcome outcome) {
    if (!m_run || isFinished()) return;
    if (!outcome.error.isEmpty()) {
        m_run.reset();
        m_busy = false;
        m_total = 0;
        static_cast<ErrorBox*>(m_runError)->setMessage(QStringLiteral("Erreur : ") + outcome.error);
        refresh();
        return;
    }
    m_done = outcome.processed;
    m_stored = outcome.summary;
    m_progress->setProgress(m_done, m_total);
    if (outcome.more) {
        runStep();
        return;
    }
    finishRun(outcome.summary);
}

void ImportDialog::finishRun(const ImportSummary& summary) {
    refresh::pupils(m_container);
    refresh::guardians(m_container);
    m_summary = summary;
    m_summaryView->setSummary(*m_summary);
    m_run.reset();
    m_busy = false;
    refresh();
}

void ImportDialog::waitForStep() {
    if (!m_stepRunning) return;
    m_stepRunning = false;
    const StepOutcome last = m_step.takeResult();
    if (last.error.isEmpty()) {
        m_done = last.processed;
        m_stored = last.summary;
    }
}

void ImportDialog::closeRequested() {
    // During a run, what has been written (the step under way ends first) counts as an import that ran.
    waitForStep();
    const bool stored = m_run && (m_stored.imported > 0 || m_stored.parentsCreated > 0);
    if (m_summary || stored)
        finishWith(true);
    else
        cancel();
}

void ImportDialog::abandonRun() {
    if (!m_run) return;
    // The lines not yet written are left; those written are kept, and the lists show them.
    waitForStep();
    m_run.reset();
    m_busy = false;
    if (m_stored.imported > 0 || m_stored.parentsCreated > 0) {
        refresh::pupils(m_container);
        refresh::guardians(m_container);
    }
}

void ImportDialog::refresh() {
    // The body: the first rule that applies.
    if (m_summary)
        m_body->setCurrentWidget(m_summaryView);
    else if (m_busy && m_total > 0)
        m_body->setCurrentWidget(m_progress);
    else if (m_busy)
        m_body->setCurrentWidget(m_reading);
    else if (!m_result)
        m_body->setCurrentWidget(m_start);
    else
        m_body->setCurrentWidget(m_review);
    if (m_busy && m_total > 0) m_progress->setProgress(m_done, m_total);

    // The footer.
    // Gone from the run's start.
    const bool runStarted = m_run || (m_busy && m_total > 0);
    m_pickAgain->setVisible(!m_summary && !runStarted && m_result && m_result->errors.isEmpty());
    m_pickAgain->setEnabled(!m_busy);
    m_main->setIcon(QIcon());
    if (m_summary) {
        m_main->setText(QStringLiteral("Terminé"));
        m_main->setBusy(false);
        m_main->setEnabled(true);
    } else if (!m_result) {
        m_main->setText(QStringLiteral("Choisir un fichier Excel"));
        m_main->setIcon(theme::icon(u"cloud-upload", theme::surface, 18));
        m_main->setBusy(m_busy);
        if (!m_busy) m_main->setEnabled(true);
    } else {
        m_main->setText(QStringLiteral("Importer %1 élèves").arg(m_result->validCount()));
        const bool running = m_busy && m_total > 0;
        m_main->setBusy(running);
        if (!running) m_main->setEnabled(m_result->errors.isEmpty() && m_result->validCount() > 0 && !m_busy);
    }
}

}  // namespace tav

#include "moc_import_dialog.cpp"
