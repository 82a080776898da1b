#pragma once

#include "core/import/import_result.h"
#include "data/models/class_model.h"
#include "data/repositories/parent_repository.h"
#include "data/repositories/student_repository.h"
#include "database/app_database.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

namespace tav {

// What an import run did: only what was stored counts.
struct ImportSummary {
    int imported = 0;        // pupils saved
    int parentsCreated = 0;  // guardians created and saved
    int parentsLinked = 0;   // lines attached to a guardian found by phone (stored before, or made by an earlier line)
    int skipped = 0;         // lines not imported: those with errors, and those whose writing failed
    QStringList errors{};    // one text per failed line, in line order
};

// Turns the valid lines of an import into stored guardians and pupils: each line finds its guardian by
// phone or creates one, then gets a pupil with the year's next matricule. A line that fails is reported
// and the run goes on; what a failed line wrote before failing (its guardian) stays.
//
// The run goes in steps so that a window can show its progress between them; each step stores its
// lines in one transaction, which is what makes a run of two thousand lines take a moment rather than
// a minute. A step that meets a failure is rolled back and its lines are written again one statement at
// a time, so that failures keep the effect described above. Lines not reached when the caller stops
// stepping are not written and count nowhere.
class ImportExecutor {
public:
    // Called with the position (from 1) of the line about to be written and the number of lines to write.
    using Progress = std::function<void(int current, int total)>;

    // How long one step writes, the commit at its end (written to the disk) included as long as the previous
    // one took: short enough that a window showing the progress sees it move, and that a run stopped
    // between two steps stops soon, long enough that the commits cost little.
    static constexpr std::chrono::milliseconds kStepBudget{15};

    ImportExecutor(StudentRepository students, ParentRepository parents, AppDatabase& database);

    // The whole run in one call. Throws when the stored guardians cannot be read; nothing is written then.
    ImportSummary run(const QString& academicYear, const std::vector<ClassModel>& classes, const Progress& progress,
                      const std::vector<ImportRow>& rows);

    // The same run step by step. start() reads the stored guardians (and throws when it cannot); each
    // step() writes lines and commits them in about `budget` (at least one line) and tells whether lines
    // remain.
    void start(const QString& academicYear, const std::vector<ClassModel>& classes, const std::vector<ImportRow>& rows);
    bool step(const Progress& progress, std::chrono::milliseconds budget);
    bool isFinished() const { return m_next >= m_rows.size(); }
    // Lines to write (the valid ones) and lines written or failed so far.
    int total() const { return int(m_rows.size()); }
    int processed() const { return int(m_next); }
    // What has been stored so far, with the lines that were not valid among the skipped ones.
    ImportSummary summary() const;

private:
    struct Tally {
        int imported = 0;
        int parentsCreated = 0;
        int parentsLinked = 0;
        int failures = 0;
        QStringList errors;
    };

    // Writes line i with that matricule; counts each write as it succeeds.
    // Writes line `i`; a guardian it makes is added to `m_guardians`, and its key to `added` when given.
    void writeLine(size_t i, Tally& tally, QStringList* added, const QString& matricule);
    void replay(size_t from, size_t to, const Progress& progress);
    void report(const Progress& progress, size_t i);
    QString failureText(const ImportRow& row, const QString& message) const;

    StudentRepository m_students;
    ParentRepository m_parents;
    AppDatabase& m_database;

    QString m_year;
    QHash<QString, QString> m_classIds;   // class name key -> class id
    QHash<QString, QString> m_guardians;  // phone key -> guardian id
    std::vector<ImportRow> m_rows;        // the valid lines, in order
    int m_invalid = 0;
    size_t m_next = 0;
    size_t m_reported = 0;
    QString m_matricule;     // the next line's, read once per run and counted on from there
    qint64 m_commitNs = -1;  // how long the last step's commit took; -1 before the first
    Tally m_done;
};

}  // namespace tav
