#include "presentation/screens/reports/report_batch.h"

#include "core/pdf/pdf_output.h"
#include "core/pdf/report_card_pdf.h"
#include "platform/error/error.h"
#include "platform/state/async_value.h"
#include "platform/workers/worker_pool.h"

#include <QHash>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <memory>

namespace tav {

namespace {

// The cards are built on every core but one: the one left keeps the window answering while they are made.
QThreadPool* workers() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        return made;
    }();
    return pool;
}

}  // namespace

ReportBatch::ReportBatch(QObject* parent) : QObject(parent), m_watcher(new QFutureWatcher<Outcome>(this)) {
    connect(m_watcher, &QFutureWatcher<Outcome>::progressValueChanged, this,
            [this](int value) { emit progress(value, m_total); });
    connect(m_watcher, &QFutureWatcher<Outcome>::finished, this, &ReportBatch::done);
}

QString ReportBatch::cardName(const StudentModel& pupil, int term) {
    return QStringLiteral("Bulletin_%1_%2_T%3").arg(pupil.lastName, pupil.firstName).arg(term);
}

std::vector<ReportBatch::Job> ReportBatch::plan(const std::vector<ReportCard>& cards,
                                                const std::vector<StudentModel>& pupils, int term) {
    QHash<QString, const StudentModel*> byId;
    for (const StudentModel& p : pupils) byId.insert(p.id, &p);
    QSet<QString> taken;
    const auto file = [](const QString& name) { return PdfOutput::sanitize(name) + QStringLiteral(".pdf"); };
    std::vector<Job> jobs;
    for (const ReportCard& card : cards) {
        const StudentModel* pupil = byId.value(card.studentId);
        if (!pupil) {
            jobs.push_back(Job{card, StudentModel{.id = card.studentId}, QString()});  // fails: no pupil
            continue;
        }
        QString name = file(cardName(*pupil, term));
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
                                                  const ClassModel& schoolClass, int term, const QString& subFolder) {
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // The cards are not forced to the disk one by one: the job that ends last forces the folder once,
    // before the batch is reported finished.
    auto left = std::make_shared<std::atomic<std::size_t>>(jobs.size());
    return QtConcurrent::mapped(
        workers(), std::move(jobs), [config, schoolClass, term, subFolder, stop, left](const Job& job) {
            lowerWorkerPriority();
            Outcome outcome;
            if (!stop->load()) {
                try {
                    if (job.fileName.isEmpty()) throw Error(QStringLiteral("Élève introuvable"));
                    const QByteArray bytes = ReportCardPdf::build(job.card, config, schoolClass, job.pupil, term);
                    PdfOutput::writeFileUnsynced(bytes, job.fileName, subFolder);
                    outcome = Outcome{.kind = Outcome::Kind::Written};
                } catch (...) {
                    stop->store(true);  // the cards not yet started stay unwritten
                    outcome = Outcome{.kind = Outcome::Kind::Failed,
                                      .error = state::AsyncError(std::current_exception()).message()};
                }
            }
            if (left->fetch_sub(1) == 1) {
                try {
                    PdfOutput::syncFolder(subFolder);
                } catch (...) {
                    outcome = Outcome{.kind = Outcome::Kind::Failed,
                                      .error = state::AsyncError(std::current_exception()).message()};
                }
            }
            return outcome;
        });
}

void ReportBatch::start(std::vector<Job> jobs, const SchoolConfigModel& config, const ClassModel& schoolClass, int term,
                        const QString& subFolder) {
    if (m_running) return;
    m_running = true;
    m_total = int(jobs.size());
    m_watcher->setFuture(launch(std::move(jobs), config, schoolClass, term, subFolder));
}

void ReportBatch::done() {
    m_running = false;
    int saved = 0;
    QString error;
    const QFuture<Outcome> future = m_watcher->future();
    for (int i = 0; i < future.resultCount(); ++i) {
        const Outcome& outcome = future.resultAt(i);
        if (outcome.kind == Outcome::Kind::Written) ++saved;
        if (outcome.kind == Outcome::Kind::Failed && error.isEmpty()) error = outcome.error;
    }
    if (saved < m_total && error.isEmpty()) error = QStringLiteral("La génération des bulletins a été interrompue.");
    emit finished(saved, m_total, error);
}

}  // namespace tav

#include "moc_report_batch.cpp"
