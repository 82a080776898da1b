#pragma once

#include "core/import/import_executor.h"
#include "core/import/import_result.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/modal_dialog.h"

#include <QFuture>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QStackedWidget;

namespace tav {

class BusyButton;
class ImportProgressView;
class ImportReviewView;
class ImportSummaryView;

// Enrols many pupils at once from a workbook (.xlsx): the user picks the file, reviews what was read line
// by line, runs the import with a progress bar, and ends on a summary. Brothers and sisters written with
// one phone number end up under one guardian.
//
// The dialog answers true once an import has stored something ("Terminé", or the close cross after the
// run), "cancelled" from the cross before any run, "dismissed" from Escape or a click outside. The file is
// read, and the run written, on a worker with a connection of its own: the run goes one step of lines at a
// time, each committed before the progress shows it and the next begins. Closing the dialog during the
// run waits for the step being written and abandons the lines not yet written (those written stay, and
// the lists are reloaded).
//
// Children: "importSubtitle", "importBody" (a stack of "importStartView", "importReadingView",
// "importReviewView", "importProgressView", "importSummaryView"), "importPickAgain", "importMainButton",
// "importRunError". objectName "importDialog".
class ImportDialog : public ModalDialog {
    Q_OBJECT
public:
    // Asks for the workbook to read: its path, or an empty text when the user cancels.
    using FilePicker = std::function<QString(QWidget* parent)>;

    explicit ImportDialog(state::Container& container, QWidget* parent, FilePicker picker = {});
    ~ImportDialog() override;

    // How long each step of the run writes before its progress shows (tests make it short).
    void setStepBudget(std::chrono::milliseconds budget) { m_stepBudget = budget; }

    bool isBusy() const { return m_busy; }
    // The lines written (or failed) by the steps ended so far.
    int writtenCount() const { return m_done; }
    int total() const { return m_total; }
    const std::optional<ImportResult>& readResult() const { return m_result; }
    const std::optional<ImportSummary>& summary() const { return m_summary; }

private:
    struct Run;
    // What one step of the run gave, handed from the worker to the window.
    struct StepOutcome {
        int processed = 0;  // lines written or failed since the run began
        bool more = false;
        ImportSummary summary{};
        QString error{};  // the run could not begin: nothing was written
    };

    void pickFile();
    void execute();
    void runStep();
    void stepDone(StepOutcome outcome);
    void finishRun(const ImportSummary& summary);
    // Waits for the step being written, if any (its lines are stored or not as a whole), and takes its outcome:
    // the dialog is closing, and no other step begins.
    void waitForStep();
    void closeRequested();
    void abandonRun();
    void refresh();
    QStringList classNames() const;

    state::Container& m_container;
    state::Watcher m_watch;
    FilePicker m_picker;
    std::chrono::milliseconds m_stepBudget = ImportExecutor::kStepBudget;

    std::optional<ImportResult> m_result;
    std::optional<ImportSummary> m_summary;
    QString m_fileName;
    bool m_busy = false;
    int m_done = 0;
    int m_total = 0;
    std::shared_ptr<Run> m_run;  // while a run goes; shared with the step being written
    QFuture<StepOutcome> m_step;
    bool m_stepRunning = false;
    ImportSummary m_stored;  // what the steps ended so far stored

    QStackedWidget* m_body;
    QWidget* m_start;
    QWidget* m_reading;
    ImportReviewView* m_review;
    ImportProgressView* m_progress;
    ImportSummaryView* m_summaryView;
    QWidget* m_runError;
    QPushButton* m_pickAgain;
    BusyButton* m_main;
};

}  // namespace tav
