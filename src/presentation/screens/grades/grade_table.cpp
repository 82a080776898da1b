#include "presentation/screens/grades/grade_table.h"

#include "data/repositories/identifiers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/grades/grade_field.h"
#include "presentation/screens/grades/grade_row.h"
#include "presentation/screens/grades/mark_rules.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/message_bar_host.h"
#include "presentation/widgets/message_bars.h"
#include "presentation/widgets/pill.h"
#include "presentation/widgets/row_widget_list.h"
#include "presentation/widgets/spinner.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tav {
namespace {

QString errorText(std::exception_ptr error) {
    return state::AsyncError(std::move(error)).message();
}

QString typeLabel(GradeType type) {
    return type == GradeType::composition ? QStringLiteral("composition") : QStringLiteral("devoir");
}

}  // namespace

GradeTable::GradeTable(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_subjectName(new QLabel(this)),
      m_coefficient(new Pill(QString(), Pill::Tone::Grey, this)),
      m_classAverageLabel(new QLabel(this)),
      m_list(new RowWidgetList(this)),
      m_look(this) {
    setObjectName(QStringLiteral("gradeTable"));
    m_subjectName->setObjectName(QStringLiteral("gradeTableSubject"));
    m_subjectName->setTextFormat(Qt::PlainText);
    m_subjectName->setFont(theme::font(16, QFont::Bold));
    m_coefficient->setObjectName(QStringLiteral("gradeTableCoefficient"));
    m_classAverageLabel->setObjectName(QStringLiteral("gradeTableClassAverage"));
    m_classAverageLabel->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_classAverageLabel, theme::TextStyle::Heading);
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

    m_list->setObjectName(QStringLiteral("gradeList"));
    m_list->setColumns(GradeRow::columnSpecs(), RowWidgetList::Header::Painted);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addSpacing(4);
    layout->addWidget(note);
    layout->addSpacing(14);
    layout->addWidget(m_list);
    layout->addStretch(1);

    refresh();
}

GradeTable::~GradeTable() {
    // Gone without being hidden first (the screen hides it on leaving): what was typed is written now.
    if (isVisible()) flushPending();
}

void GradeTable::show(const QString& classId, const SubjectModel& subject, int term) {
    const bool reload = !m_subject || m_subject->id != subject.id || m_term != term;
    if (reload) flushPending();
    const bool otherClass = classId != m_classId;
    m_classId = classId;
    m_subject = subject;
    m_term = term;
    m_subjectName->setText(subject.name);
    m_coefficient->setText(QStringLiteral("Coefficient %1").arg(subject.coefficient));
    const int loads = m_loads;
    if (otherClass) {
        m_pupils.clear();
        refresh();  // watches the new class's pupils (and reads the marks if the year is new)
    }
    // Read once: a refresh that has just read them leaves nothing to read again.
    if (reload && m_loads == loads) load();
    syncRows();
    showState();
}

void GradeTable::refresh() {
    const std::optional<QString> year = m_watch.watch(currentAcademicYearProvider);
    if (!m_classId.isEmpty()) {
        // While the pupils reload, the rows shown stay as they are.
        if (const auto* list = m_watch.watch(classStudentsProvider(m_classId)).valueOrNull()) m_pupils = *list;
    }
    if (m_subject && year != m_loadedYear) load();
    syncRows();
    showState();
}

void GradeTable::load() {
    ++m_loads;
    m_loading = true;
    m_loadError.reset();
    m_devoirs.clear();
    m_compositions.clear();
    m_loadedYear.reset();
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || !m_subject) {
        // Nothing to read before the school's year is known: the table waits.
        showState();
        return;
    }
    try {
        const std::vector<GradeModel> grades =
            m_container.read(gradeRepositoryProvider).gradesOfSubject(*year, m_subject->id, m_term);
        // A later mark of the same pupil and type replaces an earlier one.
        for (const GradeModel& grade : grades) marksOf(grade.type).insert(grade.studentId, grade);
    } catch (...) {
        m_loadError = errorText(std::current_exception());
    }
    m_loadedYear = year;
    m_loading = false;
    // Another subject or term: every field shows its new mark, whatever it held.
    for (const QString& id : m_list->keys()) {
        if (GradeRow* r = row(id)) {
            for (const GradeType type : {GradeType::devoir, GradeType::composition}) {
                const auto it = marksOf(type).constFind(id);
                r->showSaved(type, it == marksOf(type).cend() ? std::nullopt : std::optional(it->score));
            }
            showRow(r);
        }
    }
    updateClassAverage();
    showState();
}

void GradeTable::syncRows() {
    if (m_classId.isEmpty()) return;
    QStringList ids;
    QHash<QString, QString> names;
    for (const StudentModel& pupil : m_pupils) {
        ids << pupil.id;
        names.insert(pupil.id, pupil.fullName());
    }
    const QStringList before = m_list->keys();
    m_list->sync(
        ids,
        [this, &names](const QString& id) -> QWidget* {
            // Made in the list: a row that changes parent is styled a second time.
            auto* r = new GradeRow(id, m_list->columns(), &m_look, m_list);
            r->setName(names.value(id));
            connect(r, &GradeRow::fieldsOpened, this, [this, r, id] {
                for (const GradeType type : {GradeType::devoir, GradeType::composition}) {
                    GradeField* field = r->openedField(type);
                    connect(field, &GradeField::submitted, this,
                            [this, id, type](const QString& text) { saveGrade(id, type, text); });
                    connect(field, &GradeField::moveRequested, this,
                            [this, field, type](int rows) { moveFrom(field, type, rows); });
                }
            });
            showRow(r);
            return r;
        },
        [&names](QWidget* widget, const QString& id) { static_cast<GradeRow*>(widget)->setName(names.value(id)); });
    if (m_list->keys() != before) {
        // Tab goes along each pupil's two fields, then down to the next pupil (a row without fields
        // stands for them).
        QWidget* previous = nullptr;
        for (const QString& id : m_list->keys()) {
            GradeRow* r = row(id);
            const QList<QWidget*> stops = r->hasFields() ? QList<QWidget*>{r->openedField(GradeType::devoir),
                                                                           r->openedField(GradeType::composition)}
                                                         : QList<QWidget*>{r};
            for (QWidget* stop : stops) {
                if (previous) QWidget::setTabOrder(previous, stop);
                previous = stop;
            }
        }
        updateClassAverage();
    }
}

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

void GradeTable::showRow(GradeRow* r) {
    const auto devoir = m_devoirs.constFind(r->pupilId());
    const auto composition = m_compositions.constFind(r->pupilId());
    r->showMarks(devoir == m_devoirs.cend() ? nullptr : &*devoir,
                 composition == m_compositions.cend() ? nullptr : &*composition);
}

void GradeTable::updateClassAverage() {
    std::vector<double> averages;
    for (const QString& id : m_list->keys()) {
        if (const GradeRow* r = row(id); r && r->average()) averages.push_back(*r->average());
    }
    m_classAverage = MarkRules::classAverage(averages);
    m_classAverageLabel->setVisible(m_classAverage.has_value());
    if (m_classAverage) m_classAverageLabel->setText(classAverageText());
}

QString GradeTable::classAverageText() const {
    if (!m_classAverage) return {};
    return QStringLiteral("Moyenne de la classe : ") + MarkRules::twoDecimals(*m_classAverage) +
           QStringLiteral(" / 20");
}

GradeRow* GradeTable::row(const QString& pupilId) const {
    return m_list->row<GradeRow>(pupilId);
}

QStringList GradeTable::pupilIds() const {
    return m_list->keys();
}

GradeTable::SaveOutcome GradeTable::saveGrade(const QString& pupilId, GradeType type, const QString& text) {
    const Written written = write(pupilId, type, text);
    if (written.outcome == SaveOutcome::Refused) say(MarkRules::rangeMessage());
    if (written.outcome == SaveOutcome::Failed) say(QStringLiteral("Erreur : ") + written.error);
    return written.outcome;
}

GradeTable::Written GradeTable::write(const QString& pupilId, GradeType type, const QString& text) {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || !m_subject || m_loading || m_loadError) return {SaveOutcome::Unchanged};
    GradeRow* r = row(pupilId);
    GradeField* field = r ? r->openedField(type) : nullptr;
    QHash<QString, GradeModel>& marks = marksOf(type);
    const auto existing = marks.constFind(pupilId);
    const bool held = existing != marks.cend();
    const MarkRules::Input input = MarkRules::read(text);

    try {
        switch (input.kind) {
            case MarkRules::Input::Kind::Blank:
                if (!held) {
                    if (r) r->showSaved(type, std::nullopt);
                    return {SaveOutcome::Unchanged};
                }
                m_container.read(gradeRepositoryProvider).deleteGrade(existing->id);
                marks.remove(pupilId);
                if (r) r->showSaved(type, std::nullopt);
                if (r) showRow(r);
                updateClassAverage();
                return {SaveOutcome::Deleted};
            case MarkRules::Input::Kind::Refused:
                if (field) field->markRefused();
                return {SaveOutcome::Refused};
            case MarkRules::Input::Kind::Mark:
                break;
        }
        if (held && existing->score == input.score && existing->outOf == 20) {
            if (r) r->showSaved(type, input.score);
            return {SaveOutcome::Unchanged};
        }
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
        marks.insert(pupilId, grade);
        if (r) r->showSaved(type, grade.score);
        if (r) showRow(r);
        updateClassAverage();
        return {SaveOutcome::Saved};
    } catch (...) {
        // Nothing was stored: the maps stay, the field keeps what was typed.
        return {SaveOutcome::Failed, errorText(std::current_exception())};
    }
}

void GradeTable::flushPending() {
    if (!m_subject || m_loading || m_loadError) return;
    QStringList refused;
    QStringList failed;
    QString failure;
    for (const QString& id : m_list->keys()) {
        GradeRow* r = row(id);
        for (const GradeType type : {GradeType::devoir, GradeType::composition}) {
            // A row without fields holds nothing typed.
            GradeField* field = r->openedField(type);
            if (!field || !field->isDirty()) continue;
            const Written written = write(id, type, field->text());
            const QString who = pupilName(id) + QStringLiteral(" (") + typeLabel(type) + QLatin1Char(')');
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
    if (!failed.isEmpty())
        say(QStringLiteral("Erreur : ") + failure + QStringLiteral(" — ") +
            (failed.size() == 1 ? QStringLiteral("note non enregistrée : ")
                                : QStringLiteral("%1 notes non enregistrées : ").arg(failed.size())) +
            failed.join(QStringLiteral(", ")));
}

QString GradeTable::pupilName(const QString& pupilId) const {
    for (const StudentModel& pupil : m_pupils)
        if (pupil.id == pupilId) return pupil.fullName();
    return pupilId;
}

void GradeTable::moveFrom(GradeField* field, GradeType type, int rows) {
    const QStringList ids = m_list->keys();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        GradeRow* r = row(ids[i]);
        if (!r || r->openedField(type) != field) continue;
        const qsizetype target = i + rows;
        if (target < 0 || target >= ids.size()) return;
        GradeField* next = row(ids[target])->field(type);
        next->setFocus(Qt::OtherFocusReason);
        next->selectAll();
        keepInView(next);
        return;
    }
}

void GradeTable::keepInView(QWidget* field) {
    // A row or so stays visible below and above the field, so that the next pupil's name can be read.
    constexpr int kMargin = 72;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(w);
        if (!scroll) continue;
        const QRect at(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        const int height = scroll->viewport()->height();
        QScrollBar* bar = scroll->verticalScrollBar();
        if (at.bottom() > height - kMargin)
            bar->setValue(bar->value() + at.bottom() - (height - kMargin));
        else if (at.top() < kMargin)
            bar->setValue(bar->value() - (kMargin - at.top()));
        return;
    }
}

void GradeTable::say(const QString& text) {
    // The same message already on screen with nothing behind it is not queued again.
    if (const MessageBarHost* host = MessageBarHost::find(this);
        host && host->currentText() == text && host->queuedCount() == 0)
        return;
    MessageBars::show(this, text);
}

}  // namespace tav

#include "moc_grade_table.cpp"
