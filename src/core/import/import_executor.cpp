#include "core/import/import_executor.h"

#include "core/import/import_keys.h"
#include "data/repositories/identifiers.h"

#include <QElapsedTimer>

#include <algorithm>
#include <exception>
#include <new>

namespace tav {

namespace {

QString messageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("mémoire insuffisante");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("erreur inconnue");
    }
}

// The matricule that StudentRepository::nextMatricule gives once `saved` is stored, when it was the
// year's highest: its sequence number plus one, on at least four digits.
QString matriculeAfter(const QString& saved) {
    const qsizetype dash = saved.lastIndexOf(u'-');
    const qint64 n = saved.mid(dash + 1).toLongLong();
    return saved.left(dash + 1) + QString::number(n + 1).rightJustified(4, QLatin1Char('0'));
}

// The instant of an identifier's clock reading. Only the instant is stored; held as UTC, it spares the
// look-up of the local time zone that every conversion of a local time costs, twice per record.
QDateTime instantOf(qint64 micros) {
    return QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC);
}

}  // namespace

ImportExecutor::ImportExecutor(StudentRepository students, ParentRepository parents, AppDatabase& database)
    : m_students(std::move(students)), m_parents(std::move(parents)), m_database(database) {}

ImportSummary ImportExecutor::run(const QString& academicYear, const std::vector<ClassModel>& classes,
                                  const Progress& progress, const std::vector<ImportRow>& rows) {
    start(academicYear, classes, rows);
    while (step(progress, kStepBudget)) {
    }
    return summary();
}

void ImportExecutor::start(const QString& academicYear, const std::vector<ClassModel>& classes,
                           const std::vector<ImportRow>& rows) {
    m_year = academicYear;
    m_guardians.clear();
    m_classIds.clear();
    m_rows.clear();
    m_invalid = 0;
    m_next = 0;
    m_reported = 0;
    m_done = Tally{};
    m_matricule.clear();
    m_commitNs = -1;

    // By last name; of several guardians with one phone, the last is the one found.
    for (const ParentModel& parent : m_parents.getAll()) {
        const QString key = importPhoneKey(parent.phone);
        if (!key.isEmpty()) m_guardians.insert(key, parent.id);
    }
    for (const ClassModel& c : classes) m_classIds.insert(importClassKey(c.name), c.id);
    for (const ImportRow& row : rows) {
        if (row.isValid())
            m_rows.push_back(row);
        else
            ++m_invalid;
    }
    // The year's next matricule is read once: the run's own pupils follow it one by one. Read at each step,
    // it would cost a look at the whole year's pupils every few lines.
    if (!m_rows.empty()) m_matricule = m_students.nextMatricule(m_year);
}

bool ImportExecutor::step(const Progress& progress, std::chrono::milliseconds budget) {
    if (isFinished()) return false;
    const size_t first = m_next;
    size_t end = first;
    bool lineFailed = false;
    Tally tally;
    // The guardians this step makes, forgotten again if it is rolled back (a copy of all those known, taken at
    // every step, cost a large school a look at each of its families every few lines).
    QStringList added;
    QElapsedTimer clock;
    clock.start();
    QString matricule = m_matricule;
    // The commit ends the step and writes to the disk: the lines stop early enough that it fits in the
    // budget as the previous one took (a third of it before the first), yet always get five sixths of it: in a
    // large school a commit costs more, and steps of a few lines each would make the import several times slower.
    const qint64 budgetNs = std::chrono::nanoseconds(budget).count();
    const qint64 commitNs = m_commitNs < 0 ? budgetNs / 3 : m_commitNs;
    const qint64 linesNs = std::max(budgetNs - commitNs, budgetNs * 5 / 6);
    qint64 linesDone = 0;
    try {
        m_database.transaction([&] {
            while (end < m_rows.size() && (end == first || clock.nsecsElapsed() < linesNs)) {
                report(progress, end);
                lineFailed = true;
                writeLine(end, tally, &added, matricule);
                lineFailed = false;
                matricule = matriculeAfter(matricule);
                ++end;
            }
            linesDone = clock.nsecsElapsed();
        });
        m_commitNs = clock.nsecsElapsed() - linesDone;
    } catch (...) {
        for (const QString& key : added) m_guardians.remove(key);
        // Rolled back: nothing of this step is stored. Its lines up to the failing one (all of them when
        // the commit failed) are written again one statement at a time.
        // A step that failed before its first line (the transaction could not begin) still moves on by one.
        replay(first, std::max(lineFailed ? end + 1 : end, first + 1), progress);
        return !isFinished();
    }
    m_done.imported += tally.imported;
    m_done.parentsCreated += tally.parentsCreated;
    m_done.parentsLinked += tally.parentsLinked;
    m_matricule = matricule;
    m_next = end;
    return !isFinished();
}

void ImportExecutor::replay(size_t from, size_t to, const Progress& progress) {
    for (size_t i = from; i < to; ++i) {
        report(progress, i);
        try {
            writeLine(i, m_done, nullptr, m_matricule);
            // A line that failed used no number: the next line takes it.
            m_matricule = matriculeAfter(m_matricule);
        } catch (...) {
            m_done.errors.append(failureText(m_rows[i], messageOf(std::current_exception())));
            ++m_done.failures;
        }
        m_next = i + 1;
    }
}

void ImportExecutor::writeLine(size_t i, Tally& tally, QStringList* added, const QString& matricule) {
    const ImportRow& row = m_rows[i];
    const QString suffix = QLatin1Char('_') + QString::number(i);

    std::optional<QString> parentId;
    if (row.hasParent()) {
        const QString key = importPhoneKey(*row.parentPhone);
        const auto found = m_guardians.constFind(key);
        if (found != m_guardians.cend()) {
            parentId = *found;
            ++tally.parentsLinked;
        } else {
            const qint64 micros = identifierMicros();
            ParentModel parent{
                .id = QStringLiteral("par_") + QString::number(micros) + suffix,
                .firstName = row.parentFirstName.value_or(QString()),
                .lastName = *row.parentLastName,
                .relationship = ParentRelationship::tuteur,
                .phone = *row.parentPhone,
                .createdAt = instantOf(micros),
            };
            m_parents.save(parent);
            m_guardians.insert(key, parent.id);
            if (added) added->append(key);
            ++tally.parentsCreated;
            parentId = parent.id;
        }
    }

    std::optional<QString> classId;
    if (row.className) {
        const auto found = m_classIds.constFind(importClassKey(*row.className));
        if (found != m_classIds.cend()) classId = *found;
    }

    const qint64 micros = identifierMicros();
    const QDateTime now = instantOf(micros);
    m_students.save(StudentModel{
        .id = QStringLiteral("elv_") + QString::number(micros) + suffix,
        .matricule = matricule,
        .firstName = row.firstName,
        .lastName = row.lastName,
        .gender = row.gender.value_or(Gender::m),
        .birthDate = row.birthDate,
        .birthPlace = row.birthPlace,
        .nationality = QStringLiteral("Sénégalaise"),
        .classId = classId,
        .parentId = parentId,
        .status = StudentStatus::inscrit,
        .enrollmentDate = now,
        .academicYear = m_year,
        .isRepeating = false,
        .scholarshipPercent = 0,
        .notes = row.notes,
        .createdAt = now,
    });
    ++tally.imported;
}

void ImportExecutor::report(const Progress& progress, size_t i) {
    // A replayed line has been announced already.
    if (i < m_reported) return;
    m_reported = i + 1;
    if (progress) progress(int(i + 1), int(m_rows.size()));
}

QString ImportExecutor::failureText(const ImportRow& row, const QString& message) const {
    return QStringLiteral("Ligne %1 (%2) : %3").arg(row.line).arg(row.fullName(), message);
}

ImportSummary ImportExecutor::summary() const {
    return ImportSummary{.imported = m_done.imported,
                         .parentsCreated = m_done.parentsCreated,
                         .parentsLinked = m_done.parentsLinked,
                         .skipped = m_invalid + m_done.failures,
                         .errors = m_done.errors};
}

}  // namespace tav
