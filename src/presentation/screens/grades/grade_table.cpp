/*
 * Shows and edits the devoir and composition marks of one class's pupils in one subject and term,
 * and writes each confirmed mark straight to the grade repository. show() sets the class, subject
 * and term. refresh() runs again through the watcher whenever the school year or the class's
 * pupils change; it keeps the pupil list and calls load() when the year differs from the one last
 * asked for. load() reads the marks on a worker, and takeMarks() files them into two maps keyed by
 * pupil id, one per type. syncRows() turns pupils and maps into list lines and the class average,
 * and showState() picks which of spinner, error, empty note or rows is seen. Every write goes
 * through write(), which saveGrade() uses for one field and flushPending() uses for every
 * unconfirmed field.
 */
#include "presentation/screens/grades/grade_table.h"

#include "data/repositories/identifiers.h"
#include "presentation/providers/background_reads.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/grades/grade_field.h"
#include "presentation/screens/grades/grade_list.h"
#include "presentation/screens/grades/mark_rules.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/messages/message_bar_host.h"
#include "presentation/widgets/messages/message_bars.h"
#include "presentation/widgets/messages/spinner.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav {
namespace {

// Turns any caught exception into the text shown after "Erreur : ", by way of state::AsyncError's
// message().
QString errorText(std::exception_ptr error) {
    return state::AsyncError(std::move(error)).message();
}

// Any type other than composition is named "devoir"; the flush messages use it to tell a pupil's
// two fields apart.
QString typeLabel(GradeType type) {
    return type == GradeType::composition ? QStringLiteral("composition") : QStringLiteral("devoir");
}

}  // namespace

// m_look is passed by address to the GradeList; the header declares it before m_list, so it is
// already built. The watcher's callback is refresh(), so every change to what refresh() watches
// comes back through it.
GradeTable::GradeTable(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_subjectName(new QLabel(this)),
      m_coefficient(new Pill(QString(), Pill::Tone::Grey, this)),
      m_classAverageLabel(new QLabel(this)),
      m_look(this),
      m_list(new GradeList(&m_look, this)) {
    setObjectName(QStringLiteral("gradeTable"));
    m_subjectName->setObjectName(QStringLiteral("gradeTableSubject"));
    m_subjectName->setTextFormat(Qt::PlainText);
    m_subjectName->setFont(theme::font(theme::TextStyle::LargeFigure));
    m_coefficient->setObjectName(QStringLiteral("gradeTableCoefficient"));
    m_classAverageLabel->setObjectName(QStringLiteral("gradeTableClassAverage"));
    m_classAverageLabel->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_classAverageLabel, theme::TextStyle::Heading);
    // Hidden until syncRows() has a class average to show.
    m_classAverageLabel->hide();

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    header->addWidget(m_subjectName);
    header->addWidget(m_coefficient, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(m_classAverageLabel);

    auto* note = new QLabel(QStringLiteral("La composition compte double dans le calcul de la moyenne."), this);
    note->setObjectName(QStringLiteral("gradeTableNote"));
    note->setTextFormat(Qt::PlainText);
    theme::setTextStyle(note, theme::TextStyle::Caption);

    // Every field's confirmation ends in saveGrade(). The outcome is ignored here because
    // saveGrade() already puts any refusal or failure in a message bar.
    connect(m_list, &GradeList::markSubmitted, this,
            [this](const QString& id, GradeType type, const QString& text) { saveGrade(id, type, text); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addSpacing(4);
    layout->addWidget(note);
    layout->addSpacing(14);
    layout->addWidget(m_list);
    layout->addStretch(1);

    // With no class or subject yet this only starts watching the school year, and showState()
    // keeps the list hidden until show() gives a subject.
    refresh();
}

GradeTable::~GradeTable() {
    // Gone without being hidden first (the screen hides it on leaving): what was typed is written now.
    if (isVisible()) flushPending();
}

// Example: the same subject and term in another class gives reload false, so nothing is flushed,
// and load() runs only if refresh() meets a new year. A new term in the same class gives reload
// true: the old fields are flushed and the marks are read again.
void GradeTable::show(const QString& classId, const SubjectModel& subject, int term) {
    const bool reload = !m_subject || m_subject->id != subject.id || m_term != term;
    // The flush happens before m_subject and m_term change, so typed text is written under the
    // subject and term it was typed for.
    if (reload) flushPending();
    const bool otherClass = classId != m_classId;
    m_classId = classId;
    m_subject = subject;
    m_term = term;
    m_subjectName->setText(subject.name);
    m_coefficient->setText(QStringLiteral("Coefficient %1").arg(subject.coefficient));
    // Snapshot of the read counter. If the refresh() below calls load(), m_loads moves past it and
    // the second read further down is skipped.
    const int loads = m_loads;
    if (otherClass) {
        // The old class's pupils are dropped at once so its rows never stand against the new
        // class's marks. If the new list is not read yet, the rows stay empty until the watcher
        // reruns refresh().
        m_pupils.clear();
        refresh();  // watches the new class's pupils (and reads the marks if the year is new)
    }
    // Read once: a refresh that has just read them leaves nothing to read again.
    if (reload && m_loads == loads) load();
    syncRows();
    showState();
}

// Watching both providers here is what brings later year and pupil changes back through this
// method.
void GradeTable::refresh() {
    const std::optional<QString> year = m_watch.watch(currentAcademicYearProvider);
    if (!m_classId.isEmpty()) {
        // While the pupils reload, the rows shown stay as they are.
        if (const auto* list = m_watch.watch(classStudentsProvider(m_classId)).valueOrNull()) m_pupils = *list;
    }
    // m_loadedYear is set only when a read really starts. So a year that was unknown at load()
    // time makes the read happen as soon as the year appears, and a refresh for the same year
    // leaves the marks alone.
    if (m_subject && year != m_loadedYear) load();
    syncRows();
    showState();
}

// Each call gives its read a new round number in m_loads. A read that was started earlier and
// finishes later sees a different number and drops its result, so only the latest subject, term
// and year fill the maps.
void GradeTable::load() {
    const int round = ++m_loads;
    m_loading = true;
    m_loadError.reset();
    // The maps are emptied before the read, so rows drawn in the meantime show no marks from the
    // previous subject or term.
    m_devoirs.clear();
    m_compositions.clear();
    m_loadedYear.reset();
    // Read rather than watched: changes of the year reach refresh(), which decides whether to load
    // again.
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || !m_subject) {
        // Nothing to read before the school's year is known: the table waits.
        showState();
        return;
    }
    // Asked for that year: a refresh while the marks are read does not ask again.
    m_loadedYear = year;
    // On a worker: the rows show their frame and the table its spinner at once, the marks when read.
    auto* watcher = new QFutureWatcher<std::vector<GradeModel>>(this);  // goes with the table
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, round] {
        watcher->deleteLater();
        if (round != m_loads) return;  // another subject, term or year asked for since
        // If result() rethrows the worker's exception, the error text is kept and takeMarks({})
        // still ends the loading state. showState() then shows the error instead of the spinner.
        try {
            takeMarks(watcher->future().result());
        } catch (...) {
            m_loadError = errorText(std::current_exception());
            takeMarks({});
        }
    });
    watcher->setFuture(
        readOnWorker(m_container, [year = *year, subjectId = m_subject->id, term = m_term](AppDatabase& db) {
            return GradeRepository(db).gradesOfSubject(year, subjectId, term);
        }));
    showState();
}

void GradeTable::takeMarks(const std::vector<GradeModel>& grades) {
    // A later mark of the same pupil and type replaces an earlier one.
    for (const GradeModel& grade : grades) marksOf(grade.type).insert(grade.studentId, grade);
    m_loading = false;
    syncRows();
    // Another subject or term: every field shows its new mark, whatever it held.
    m_list->showAllSaved();
    showState();
}

// Lines follow the order of m_pupils, and a pupil with no mark of a type gets no value for it.
// Only pupils for whom MarkRules::pupilAverage() yields a value are passed to
// MarkRules::classAverage().
void GradeTable::syncRows() {
    // Without a class there are no pupils to line up, so the rows and the average label stay as
    // they were.
    if (m_classId.isEmpty()) return;
    // Painted rows: the whole class at once, whatever its size.
    std::vector<GradeLine> lines;
    lines.reserve(m_pupils.size());
    std::vector<double> averages;
    for (const StudentModel& pupil : m_pupils) {
        const auto devoir = m_devoirs.constFind(pupil.id);
        const auto composition = m_compositions.constFind(pupil.id);
        // These pointers into the maps are used only within this iteration, before anything can
        // change the maps.
        const GradeModel* d = devoir == m_devoirs.cend() ? nullptr : &*devoir;
        const GradeModel* c = composition == m_compositions.cend() ? nullptr : &*composition;
        GradeLine line{.pupilId = pupil.id,
                       .name = pupil.fullName(),
                       .devoir = d ? std::optional(d->score) : std::nullopt,
                       .composition = c ? std::optional(c->score) : std::nullopt,
                       .average = MarkRules::pupilAverage(d, c)};
        if (line.average) averages.push_back(*line.average);
        lines.push_back(std::move(line));
    }
    m_list->setLines(std::move(lines));
    m_classAverage = MarkRules::classAverage(averages);
    // The label follows whether MarkRules::classAverage() gave a value.
    m_classAverageLabel->setVisible(m_classAverage.has_value());
    if (m_classAverage) m_classAverageLabel->setText(classAverageText());
}

// At most one of spinner, error, empty note and rows is visible. Loading excludes an error, the
// error needs loading to be over, the empty note needs neither and zero rows, and the list needs
// rows. Example: a subject is shown, its marks are read, there is no error and the class has no
// pupils, so empty is true and the list is hidden.
void GradeTable::showState() {
    // Before its first subject the table shows nothing (the screen does not show it either).
    const bool shown = m_subject.has_value();
    const bool rows = m_list->count() > 0;
    const bool loading = shown && m_loading && !m_loadError;
    const bool error = shown && !loading && m_loadError.has_value();
    const bool empty = shown && !loading && !m_loadError && !rows;
    if (loading)
        loadingPane()->show();
    else if (m_loadingPane)
        m_loadingPane->hide();
    // noteLabel() sets the label's text only when it first makes it, so the error text is set here
    // on every showing.
    if (error) {
        noteLabel(m_error, QStringLiteral("gradeTableError"), QString())
            ->setText(QStringLiteral("Erreur : ") + *m_loadError);
        m_error->show();
    } else if (m_error) {
        m_error->hide();
    }
    if (empty)
        noteLabel(m_noPupils, QStringLiteral("gradeTableNoPupils"),
                  QStringLiteral("Aucun élève inscrit dans cette classe"))
            ->show();
    else if (m_noPupils)
        m_noPupils->hide();
    m_list->setVisible(shown && !loading && !m_loadError && rows);
}

// The progress, error and empty panes are made the first time they show, above the rows, where they stay:
// an opening that reads its marks at once needs none of them.
void GradeTable::addPane(QWidget* pane) {
    // Relies on the constructor's QVBoxLayout being this widget's layout. Inserting at m_list's
    // index puts each pane just above the rows and below the note.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertWidget(column->indexOf(m_list), pane);
}

QWidget* GradeTable::loadingPane() {
    if (m_loadingPane) return m_loadingPane;
    m_loadingPane = new QWidget(this);
    m_loadingPane->setObjectName(QStringLiteral("gradeTableLoading"));
    auto* spinner = new Spinner(28, m_loadingPane);
    auto* loadingLayout = new QVBoxLayout(m_loadingPane);
    loadingLayout->setContentsMargins(0, 48, 0, 48);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    addPane(m_loadingPane);
    return m_loadingPane;
}

// slot is the member pointer to fill, which lets one helper make both the error label and the
// no-pupils label; text is used only on creation.
QLabel* GradeTable::noteLabel(QLabel*& slot, const QString& name, const QString& text) {
    if (slot) return slot;
    slot = new QLabel(text, this);
    slot->setObjectName(name);
    slot->setTextFormat(Qt::PlainText);
    slot->setWordWrap(true);
    slot->setAlignment(Qt::AlignCenter);
    slot->setContentsMargins(0, 40, 0, 40);
    theme::setTextStyle(slot, theme::TextStyle::Muted);
    addPane(slot);
    return slot;
}

QString GradeTable::classAverageText() const {
    if (!m_classAverage) return {};
    return QStringLiteral("Moyenne de la classe : ") + MarkRules::twoDecimals(*m_classAverage) +
           QStringLiteral(" / 20");
}

QStringList GradeTable::pupilIds() const {
    return m_list->keys();
}

// The only path where a single write is followed by a message to the user; Unchanged, Saved and
// Deleted pass silently.
GradeTable::SaveOutcome GradeTable::saveGrade(const QString& pupilId, GradeType type, const QString& text) {
    const Written written = write(pupilId, type, text);
    if (written.outcome == SaveOutcome::Refused) say(MarkRules::rangeMessage());
    if (written.outcome == SaveOutcome::Failed) say(QStringLiteral("Erreur : ") + written.error);
    return written.outcome;
}

// Reports Unchanged and writes nothing while the year, the subject or the marks are not available.
// For a delete or a save, the repository call comes first, then refresh::marks, then the map, the
// field and the rows.
GradeTable::Written GradeTable::write(const QString& pupilId, GradeType type, const QString& text) {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || !m_subject || m_loading || m_loadError) return {SaveOutcome::Unchanged};
    // Null when the pupil's field is not open; only the refused case uses it.
    GradeField* field = m_list->openedField(pupilId, type);
    QHash<QString, GradeModel>& marks = marksOf(type);
    const auto existing = marks.constFind(pupilId);
    const bool held = existing != marks.cend();
    // MarkRules::read() sorts the text into blank, refused, or a mark with its score.
    const MarkRules::Input input = MarkRules::read(text);

    try {
        switch (input.kind) {
            case MarkRules::Input::Kind::Blank:
                // A blank field with no stored mark has nothing to delete; the field is just shown
                // empty again.
                if (!held) {
                    m_list->showSaved(pupilId, type, std::nullopt);
                    return {SaveOutcome::Unchanged};
                }
                m_container.read(gradeRepositoryProvider).deleteGrade(existing->id);
                refresh::marks(m_container);
                marks.remove(pupilId);
                m_list->showSaved(pupilId, type, std::nullopt);
                syncRows();
                return {SaveOutcome::Deleted};
            case MarkRules::Input::Kind::Refused:
                if (field) field->markRefused();
                return {SaveOutcome::Refused};
            case MarkRules::Input::Kind::Mark:
                break;
        }
        // The same score is already stored out of 20, so nothing is written and the field only
        // returns to its saved look.
        if (held && existing->score == input.score && existing->outOf == 20) {
            m_list->showSaved(pupilId, type, input.score);
            return {SaveOutcome::Unchanged};
        }
        // One microsecond stamp gives a new mark both its id and its record time: 5000123 µs gives
        // "grd_5000123" and 5000 ms since the epoch. A mark already held keeps its id.
        const qint64 micros = identifierMicros();
        const GradeModel grade{.id = held ? existing->id : QStringLiteral("grd_%1").arg(micros),
                               .studentId = pupilId,
                               .subjectId = m_subject->id,
                               .term = m_term,
                               .type = type,
                               .score = input.score,
                               .outOf = 20,
                               .academicYear = *year,
                               .comment = std::nullopt,
                               .recordedAt = QDateTime::fromMSecsSinceEpoch(micros / 1000)};
        m_container.read(gradeRepositoryProvider).saveGrade(grade);
        refresh::marks(m_container);
        // Overwrites this pupil's previous entry of this type in the map.
        marks.insert(pupilId, grade);
        m_list->showSaved(pupilId, type, grade.score);
        syncRows();
        return {SaveOutcome::Saved};
    } catch (...) {
        // Nothing was stored: the maps stay, the field keeps what was typed.
        return {SaveOutcome::Failed, errorText(std::current_exception())};
    }
}

// Uses the same guards as write(), so while marks are loading or have failed, typed text stays in
// the fields. Each pupil's devoir is tried before the composition. Names are gathered so that a
// whole flush ends in at most two messages, and the failure message quotes only the last error
// text.
void GradeTable::flushPending() {
    if (!m_subject || m_loading || m_loadError) return;
    QStringList refused;
    QStringList failed;
    QString failure;
    // A copy: each mark written sets the list's rows anew.
    const QStringList ids = m_list->keys();
    for (const QString& id : ids) {
        for (const GradeType type : {GradeType::devoir, GradeType::composition}) {
            // A row without fields holds nothing typed.
            GradeField* field = m_list->openedField(id, type);
            if (!field || !field->isDirty()) continue;
            const Written written = write(id, type, field->text());
            const QString who = pupilName(id) + QStringLiteral(" (") + typeLabel(type) + QLatin1Char(')');
            // Example: two refused fields give "2 notes non enregistrées : ", both labels joined
            // by ", ", then the range message.
            if (written.outcome == SaveOutcome::Refused) refused << who;
            if (written.outcome == SaveOutcome::Failed) {
                failed << who;
                failure = written.error;
            }
        }
    }
    // One message for all that could not be written.
    if (!refused.isEmpty())
        say((refused.size() == 1 ? QStringLiteral("Note non enregistrée : ")
                                 : QStringLiteral("%1 notes non enregistrées : ").arg(refused.size())) +
            refused.join(QStringLiteral(", ")) + QStringLiteral(". ") + MarkRules::rangeMessage());
    // Example: one failed field gives "Erreur : ", the error text, " — note non enregistrée : "
    // and that field's label.
    if (!failed.isEmpty())
        say(QStringLiteral("Erreur : ") + failure + QStringLiteral(" — ") +
            (failed.size() == 1 ? QStringLiteral("note non enregistrée : ")
                                : QStringLiteral("%1 notes non enregistrées : ").arg(failed.size())) +
            failed.join(QStringLiteral(", ")));
}

// Linear search over the loaded pupils; returns the id itself when no pupil matches.
QString GradeTable::pupilName(const QString& pupilId) const {
    for (const StudentModel& pupil : m_pupils)
        if (pupil.id == pupilId) return pupil.fullName();
    return pupilId;
}

// Pressing Enter again on the same refused text therefore does not stack identical bars.
void GradeTable::say(const QString& text) {
    // The same message already on screen with nothing behind it is not queued again.
    if (const MessageBarHost* host = MessageBarHost::find(this);
        host && host->currentText() == text && host->queuedCount() == 0)
        return;
    MessageBars::show(this, text);
}

}  // namespace tav

#include "moc_grade_table.cpp"
