#pragma once

#include "data/models/class_model.h"
#include "data/models/grade_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <atomic>
#include <memory>
#include <vector>

namespace tav {

// The report cards of a whole class written into one folder ("Bulletins/<class>_T<term>"), built and
// saved on worker threads while the window stays responsive. Each card has a file of its own: a second
// pupil of the class with the same names gets the matricule in the file name, so no card replaces another.
// After a card fails, the cards not yet started are not written; those written stay.
class ReportBatch : public QObject {
    Q_OBJECT
public:
    struct Job {
        ReportCard card;
        StudentModel pupil;
        QString fileName;  // cleaned, with ".pdf"
    };

    // What became of one job.
    struct Outcome {
        enum class Kind { Written, Failed, Skipped };
        Kind kind = Kind::Skipped;
        QString error = {};
        // The job that ended last puts every card made in place: how many it could not.
        int unplaced = 0;
    };

    explicit ReportBatch(QObject* parent = nullptr);
    // Stops a batch under way: the cards not yet started stay unwritten, and it waits for those being made,
    // which are put in place.
    ~ReportBatch() override;

    // "Bulletin_<last name>_<first name>_T<term>" (the one-card file name).
    static QString cardName(const StudentModel& pupil, int term);
    // One job per card, in the cards' order, with distinct file names (compared as a Windows folder
    // does, without regard to case); a card whose pupil is not among `pupils` fails when run.
    static std::vector<Job> plan(const std::vector<ReportCard>& cards, const std::vector<StudentModel>& pupils,
                                 int term);
    // The work itself, one outcome per job, on the batches' workers. Each card is written beside its name, and
    // all are put in place once made: a quit or a power cut midway leaves no card half-written under its name.
    // Once `stop` is set, the cards not yet started are not made.
    static QFuture<Outcome> launch(std::vector<Job> jobs, const SchoolConfigModel& config,
                                   const ClassModel& schoolClass, int term, const QString& subFolder,
                                   std::shared_ptr<std::atomic<bool>> stop = nullptr);

    // Starts a batch (one at a time); progress and finished follow on the UI thread.
    void start(std::vector<Job> jobs, const SchoolConfigModel& config, const ClassModel& schoolClass, int term,
               const QString& subFolder);
    bool isRunning() const { return m_running; }

signals:
    void progress(int done, int total);
    // `error` is empty when every card was written.
    void finished(int saved, int total, const QString& error);

private:
    void done();

    QFutureWatcher<Outcome>* m_watcher;
    std::shared_ptr<std::atomic<bool>> m_stop;
    int m_total = 0;
    bool m_running = false;
};

}  // namespace tav
