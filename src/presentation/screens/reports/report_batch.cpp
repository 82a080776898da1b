/*
 * Writes a class's report cards as PDFs on the batch worker pool. plan turns cards into jobs with
 * distinct file names; launch maps each job through QtConcurrent into one shared PdfBatch, and the
 * job whose decrement of a shared counter reaches zero places every collected file. start runs
 * launch under the member watcher, whose progress and finished signals become progress and done,
 * and done tallies the outcomes into finished. A shared stop flag, set by the first failure or by
 * the destructor, turns jobs not yet begun into Skipped outcomes.
 */
#include "presentation/screens/reports/report_batch.h"

#include "core/pdf/pdf_output.h"
#include "core/pdf/report_card_pdf.h"
#include "platform/error/error.h"
#include "platform/state/async_value.h"
#include "platform/workers/worker_pool.h"

#include <QHash>
#include <QSet>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <memory>

namespace tav {

// Progress values come from the mapped future, one per finished job; m_total pairs them with the
// job count.
ReportBatch::ReportBatch(QObject* parent) : QObject(parent), m_watcher(new QFutureWatcher<Outcome>(this)) {
    connect(m_watcher, &QFutureWatcher<Outcome>::progressValueChanged, this,
            [this](int value) { emit progress(value, m_total); });
    connect(m_watcher, &QFutureWatcher<Outcome>::finished, this, &ReportBatch::done);
}

ReportBatch::~ReportBatch() {
    // Its screen or the window is going: the cards not yet started stay unwritten, those made are put in place,
    // and nothing of the batch runs once it has gone.
    if (!m_running) return;
    // The flag is set before waiting: jobs that start afterwards return at once, yet each still
    // counts down, so the last one still places the cards made.
    m_stop->store(true);
    m_watcher->future().waitForFinished();
}

QString ReportBatch::cardName(const StudentModel& pupil, int term) {
    // For term 2 this gives "Bulletin_<last name>_<first name>_T2", not yet cleaned for the file
    // system.
    return QStringLiteral("Bulletin_%1_%2_T%3").arg(pupil.lastName, pupil.firstName).arg(term);
}

std::vector<ReportBatch::Job> ReportBatch::plan(const std::vector<ReportCard>& cards,
                                                const std::vector<StudentModel>& pupils, int term) {
    // Pointers into pupils, used only while plan runs.
    QHash<QString, const StudentModel*> byId;
    for (const StudentModel& p : pupils) byId.insert(p.id, &p);
    // taken holds lowercased names, so two names differing only in case count as one.
    QSet<QString> taken;
    const auto file = [](const QString& name) { return PdfOutput::sanitize(name) + QStringLiteral(".pdf"); };
    std::vector<Job> jobs;
    for (const ReportCard& card : cards) {
        const StudentModel* pupil = byId.value(card.studentId);
        if (!pupil) {
            // An empty file name makes the job fail in launch with "Élève introuvable"; it
            // reserves no name.
            jobs.push_back(Job{card, StudentModel{.id = card.studentId}, QString()});  // fails: no pupil
            continue;
        }
        QString name = file(cardName(*pupil, term));
        // On a clash the matricule is added; if that is taken too, " (2)", " (3)" and so on follow
        // until a free name is found. Two pupils with the same names: the first gets
        // Bulletin_X_Y_T1.pdf, the second Bulletin_X_Y_<matricule>_T1.pdf.
        if (taken.contains(name.toLower())) {
            const QString base = QStringLiteral("Bulletin_%1_%2_%3_T%4")
                                     .arg(pupil->lastName, pupil->firstName, pupil->matricule)
                                     .arg(term);
            name = file(base);
            for (int n = 2; taken.contains(name.toLower()); ++n) name = file(base + QStringLiteral(" (%1)").arg(n));
        }
        taken.insert(name.toLower());
        jobs.push_back(Job{card, *pupil, name});
    }
    return jobs;
}

QFuture<ReportBatch::Outcome> ReportBatch::launch(std::vector<Job> jobs, const SchoolConfigModel& config,
                                                  const ClassModel& schoolClass, int term, const QString& subFolder,
                                                  std::shared_ptr<std::atomic<bool>> stop) {
    // Without a caller's flag a private one is made, so a failure still stops the jobs not yet
    // begun.
    if (!stop) stop = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<PdfBatch> cards;
    try {
        // If the PdfBatch cannot be made, every job gets the same Failed outcome in a future that
        // is already finished.
        cards = std::make_shared<PdfBatch>(subFolder);
    } catch (...) {
        const QString error = state::AsyncError(std::current_exception()).message();
        const QList<Outcome> failed(qsizetype(jobs.size()), Outcome{.kind = Outcome::Kind::Failed, .error = error});
        return QtFuture::makeReadyFuture(failed);
    }
    // The cards are not forced to the disk one by one: the job that ends last forces them there at once and
    // puts them under their names, before the batch is reported finished.
    auto left = std::make_shared<std::atomic<std::size_t>>(jobs.size());
    // mapped keeps the jobs' order in the results, so outcome i belongs to job i.
    return QtConcurrent::mapped(
        batchWorkerPool(), std::move(jobs), [config, schoolClass, term, cards, stop, left](const Job& job) {
            lowerWorkerPriority();
            Outcome outcome;
            // Once stop is set the job keeps the default outcome: Skipped, with no error.
            if (!stop->load()) {
                try {
                    if (job.fileName.isEmpty()) throw Error(QStringLiteral("Élève introuvable"));
                    cards->add(ReportCardPdf::build(job.card, config, schoolClass, job.pupil, term).bytes,
                               job.fileName);
                    outcome = Outcome{.kind = Outcome::Kind::Written};
                } catch (...) {
                    stop->store(true);  // the cards not yet started stay unwritten
                    outcome = Outcome{.kind = Outcome::Kind::Failed,
                                      .error = state::AsyncError(std::current_exception()).message()};
                }
            }
            // fetch_sub returns the value before the decrement, so exactly one job, the last to
            // end, sees 1 and places the batch; this runs for skipped and failed jobs too, so
            // cards already added are still placed.
            if (left->fetch_sub(1) == 1) {
                const int made = cards->size();
                const PdfBatch::Placed placed = cards->place();
                // The shortfall of placing rides on this one outcome; a placing failure becomes
                // its error unless the job already failed.
                outcome.unplaced = made - placed.count;
                if (placed.failure && outcome.error.isEmpty()) outcome.error = *placed.failure;
            }
            return outcome;
        });
}

void ReportBatch::start(std::vector<Job> jobs, const SchoolConfigModel& config, const ClassModel& schoolClass, int term,
                        const QString& subFolder) {
    // A second start while one runs is ignored, its jobs included.
    if (m_running) return;
    m_running = true;
    m_total = int(jobs.size());
    // A fresh flag for each batch, so a stop from an earlier batch does not carry over.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_watcher->setFuture(launch(std::move(jobs), config, schoolClass, term, subFolder, m_stop));
}

void ReportBatch::done() {
    m_running = false;
    // saved counts Written outcomes minus the unplaced ones: 30 written with 2 unplaced gives 28.
    // The first error met is the one reported.
    int saved = 0;
    QString error;
    const QFuture<Outcome> future = m_watcher->future();
    for (int i = 0; i < future.resultCount(); ++i) {
        const Outcome& outcome = future.resultAt(i);
        if (outcome.kind == Outcome::Kind::Written) ++saved;
        saved -= outcome.unplaced;
        if (!outcome.error.isEmpty() && error.isEmpty()) error = outcome.error;
    }
    // Fewer saved than planned with no error reported still yields a message, so finished is never
    // silent about missing cards.
    if (saved < m_total && error.isEmpty()) error = QStringLiteral("La génération des bulletins a été interrompue.");
    emit finished(saved, m_total, error);
}

}  // namespace tav

#include "moc_report_batch.cpp"
