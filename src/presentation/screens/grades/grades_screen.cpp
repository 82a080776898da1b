/*
 * Builds the marks section: the page's class and term choosers, a subject chooser, export and
 * subject-management buttons, and one GradeTable for the chosen class, subject and term. refresh()
 * watches the user, the visible classes, the selected term and the class's subjects. From them it
 * picks the pane given to showPane() (spinner, error, no-subjects state or the table) and passes
 * the choice to GradeTable::show(). The chosen class and subject are kept here, while the term
 * lives in selectedTermProvider. Typed but unconfirmed marks are written through flushPending()
 * when the screen is hidden, is destroyed or exports.
 */
#include "presentation/screens/grades/grades_screen.h"

#include "core/export/excel_export.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/providers/when_read.h"
#include "presentation/screens/grades/grade_table.h"
#include "presentation/screens/grades/mark_rules.h"
#include "presentation/screens/grades/mark_selectors.h"
#include "presentation/screens/grades/subjects_manager.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/export_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/empty_state.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tav {

GradesScreen::GradesScreen(state::Container& container, QWidget* parent)
    : ClassTermPage(QStringLiteral("Notes"), parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_subjectChoice(new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry)),
      m_subjectControl(new LabeledControl(QStringLiteral("Matière"), m_subjectChoice)),
      m_export(new ExportButton(QStringLiteral("Exporter les notes"), QStringLiteral("Notes"),
                                [this] { return buildExport(); })),
      m_manage(new QPushButton(theme::icon(u"list", theme::primary, 16), QStringLiteral("Matières"))),
      // Placed by addPane() once the top bar is filled: the marks come after its controls in the Tab chain.
      m_table(new GradeTable(container)) {
    setObjectName(QStringLiteral("gradesScreen"));
    page()->setObjectName(QStringLiteral("gradesPage"));
    m_subjectChoice->setObjectName(QStringLiteral("subjectChoice"));
    m_subjectControl->setObjectName(QStringLiteral("subjectControl"));
    m_subjectChoice->setMaximumWidth(320);
    m_manage->setObjectName(QStringLiteral("manageSubjectsButton"));

    page()->addTool(m_subjectControl);
    page()->addAction(m_export);
    page()->addAction(m_manage);
    addPane(m_table);

    // Choosing the class already shown does nothing, so the table keeps its rows and focus.
    connect(classChoice(), &ChoiceCombo::valueChosen, this, [this](const QVariant& id) {
        if (id.toString() == m_classId) return;
        m_classId = id.toString();
        m_subjectId.reset();  // the new class shows its first subject
        refresh();
    });
    connect(termChoice(), &ChoiceCombo::valueChosen, this, [this](const QVariant& term) {
        // Only the shared term state changes here; refresh() watches selectedTermProvider and
        // follows it.
        m_container.notifier(selectedTermProvider).setState(MarkSelectors::termOf(term));
    });
    connect(m_subjectChoice, &ChoiceCombo::valueChosen, this, [this](const QVariant& id) {
        m_subjectId = id.toString();
        refresh();
    });
    connect(m_manage, &QPushButton::clicked, this, &GradesScreen::manageSubjects);
    refresh();
}

GradesScreen::~GradesScreen() {
    // Gone without being hidden first: what was typed is written while the whole screen still stands (its
    // watchers and the message bar's host), and the table, hidden, has nothing left to write on its way out.
    if (m_table->isVisible()) {
        m_table->flushPending();
        m_table->hide();
    }
}

void GradesScreen::hideEvent(QHideEvent* event) {
    // Leaving the section (not a window minimised): what is typed and not yet confirmed is written now.
    if (!event->spontaneous()) m_table->flushPending();
    ClassTermPage::hideEvent(event);
}

// Falls back to the first subject when none was chosen or the chosen id is no longer listed; for
// example, once the chosen subject is deleted, the first one is shown.
std::optional<SubjectModel> GradesScreen::shownSubject() const {
    if (m_subjects.empty()) return std::nullopt;
    if (m_subjectId) {
        for (const SubjectModel& s : m_subjects)
            if (s.id == *m_subjectId) return s;
    }
    return m_subjects.front();
}

// The role is read before any early return, so the manage button and the no-subjects action follow
// role changes even while classes are still being read.
void GradesScreen::refresh() {
    const auto& user = m_watch.watch(currentUserProvider);
    m_director = user && user->role == UserRole::directeur;
    m_manage->setVisible(m_director);
    if (m_noSubjects) offerSubjectsManager();

    const ClassTermPage::Classes classes = showClasses(m_watch.watch(visibleClassesProvider), m_classId);
    // No class list yet: the panes stay as they are until the watcher reruns this method.
    if (!classes.list) return;
    if (classes.selectionChanged) m_subjectId.reset();
    const int term = m_watch.watch(selectedTermProvider);
    showTerm(term);

    // Only the current class's subjects are watched, so a class change switches the watch to the
    // new class.
    const auto& subjects = m_watch.watch(visibleSubjectsProvider(*m_classId));
    const auto withoutSubjects = [this](QWidget* pane) {
        m_subjects.clear();
        m_subjectControl->hide();
        m_export->setExportEnabled(false);
        showPane(pane);
    };
    // While the subjects are read again the table stays: a field being typed in keeps its focus.
    if (subjects.display() == state::Phase::Loading && !subjects.valueOrNull()) return withoutSubjects(loadingPane());
    // An error hides the subject chooser, turns export off and shows the message in place of the
    // table.
    if (subjects.display() == state::Phase::Error) {
        errorPane()->setText(QStringLiteral("Erreur : ") + subjects.error()->message());
        return withoutSubjects(m_error);
    }
    m_subjects = subjects.valueOr({});
    if (m_subjectId && std::none_of(m_subjects.begin(), m_subjects.end(),
                                    [this](const SubjectModel& s) { return s.id == *m_subjectId; }))
        m_subjectId.reset();  // another class, or the subject was deleted

    QList<ChoiceCombo::Entry> entries;
    for (const SubjectModel& s : m_subjects)
        entries.append({s.name + QStringLiteral(" (coef %1)").arg(s.coefficient), s.id});
    MarkSelectors::setEntries(m_subjectChoice, entries);
    m_subjectControl->setVisible(!m_subjects.empty());
    m_export->setExportEnabled(!m_subjects.empty());

    const std::optional<SubjectModel> subject = shownSubject();
    if (!subject) {
        showPane(noSubjectsPane());
        return;
    }
    m_subjectChoice->setValue(subject->id);
    m_subjectChoice->setToolTip(m_subjectChoice->currentText());
    // Compared before show() changes the table's class, subject and term, so the scroll goes back
    // to the top only when one of them really changed.
    const bool otherTable = m_table->classId() != *m_classId || !m_table->subject() ||
                            m_table->subject()->id != subject->id || m_table->term() != term;
    m_table->show(*m_classId, *subject, term);
    showPane(m_table);
    if (otherTable) page()->scrollArea()->verticalScrollBar()->setValue(0);  // a new table starts at its top
}

// The progress, error and empty panes are made the first time they are shown, where they stay: most
// openings never need them.
QWidget* GradesScreen::loadingPane() {
    if (!m_loading) {
        m_loading = ClassTermPage::spinnerPane(QStringLiteral("gradesLoading"), body());
        addPane(m_loading, 1);
    }
    return m_loading;
}

QLabel* GradesScreen::errorPane() {
    // Only created here; refresh() sets its text each time it is shown.
    if (!m_error) {
        m_error = new QLabel(body());
        m_error->setObjectName(QStringLiteral("gradesError"));
        m_error->setTextFormat(Qt::PlainText);
        m_error->setAlignment(Qt::AlignCenter);
        m_error->setWordWrap(true);
        theme::setTextStyle(m_error, theme::TextStyle::Muted);
        addPane(m_error, 1);
    }
    return m_error;
}

EmptyState* GradesScreen::noSubjectsPane() {
    if (!m_noSubjects) {
        m_noSubjects =
            new EmptyState(theme::icon(u"marks", theme::hint, 56), QStringLiteral("Aucune matière pour cette classe"),
                           QStringLiteral("Ajoutez les matières avant de saisir les notes."), body());
        m_noSubjects->setObjectName(QStringLiteral("noSubjects"));
        addPane(m_noSubjects, 1);
        // A new pane gets its action at once; later role changes reach it through refresh().
        offerSubjectsManager();
    }
    return m_noSubjects;
}

// Needs m_noSubjects to exist, and both callers check for it or have just made it. Adds the button
// once for a director and removes it when the user is no longer one.
void GradesScreen::offerSubjectsManager() {
    if (m_director && !m_noSubjects->action()) {
        connect(m_noSubjects->setAction(QStringLiteral("Gérer les matières"), theme::icon(u"plus", Qt::white, 16)),
                &QPushButton::clicked, this, &GradesScreen::manageSubjects);
    } else if (!m_director && m_noSubjects->action()) {
        m_noSubjects->removeAction();
    }
}

void GradesScreen::manageSubjects() {
    if (!m_classId) return;
    // Copied so that closing the dialog refreshes the subjects of the class it was opened for,
    // even if another class is chosen meanwhile.
    const QString classId = *m_classId;
    auto* manager = new SubjectsManager(m_container, classId, this);
    manager->openFor(this, [this, classId](const DialogResult&) { refresh::subjects(m_container, classId); });
}

// Flushes first so marks typed but not confirmed are in the database before they are read. Every
// listed subject's grades for the current year and selected term are read here on the calling
// thread; only the join with the class's pupils waits.
QFuture<QByteArray> GradesScreen::buildExport() {
    m_table->flushPending();
    const QString year = m_container.read(currentAcademicYearProvider).value_or(QString());
    const int term = m_container.read(selectedTermProvider);
    std::vector<SubjectModel> subjects = m_subjects;
    // Each subject's averages by pupil, read now; the class's pupils once read (waited for while a class just
    // chosen is read).
    std::vector<QHash<QString, double>> bySubject;
    auto& grades = m_container.read(gradeRepositoryProvider);
    // Example: with subjects A and B, a pupil who has an average only in A gets an entry holding A
    // alone, and a pupil with no average anywhere gets no entry.
    for (const SubjectModel& subject : subjects)
        bySubject.push_back(MarkRules::averagesByPupil(grades.gradesOfSubject(year, subject.id, term)));
    const auto build = [subjects = std::move(subjects),
                        bySubject = std::move(bySubject)](const std::vector<StudentModel>& pupils) {
        ExcelExport::Averages averages;
        for (std::size_t s = 0; s < subjects.size(); ++s)
            for (const StudentModel& pupil : pupils) {
                const auto it = bySubject[s].constFind(pupil.id);
                if (it != bySubject[s].cend()) averages[pupil.id].insert(subjects[s].id, *it);
            }
        return ExcelExport::grades(averages, pupils, subjects);
    };
    // Without a class the workbook is built in the background with no pupils.
    if (!m_classId) return ExportButton::inBackground([build] { return build({}); });
    // Otherwise the build waits for the class's pupils to be read and runs with them.
    return runWhenRead(m_container, this, build, classStudentsProvider(*m_classId));
}

}  // namespace tav

#include "moc_grades_screen.cpp"
