/*
 * Shows the timetable of one class, or of one teacher, and lets a director edit a class's lessons.
 * A stacked widget holds a note for when no class is visible and a page with the mode toggle, the
 * class and teacher choices, the Print, Copy and Add buttons and the grid. refresh() is the one
 * path that fills all of these: m_watch re-runs it whenever a provider it watched changes, and it
 * hands the grid a Describe built from the subjects, staff and classes it read. Clicks on the grid
 * or on Add open the slot form: saving reloads the class's timetable, and dismissing an existing
 * lesson's form asks whether to delete it. copy() picks a source class for copyFrom(), and print()
 * turns the lessons last loaded into a PDF.
 */
#include "presentation/screens/timetable/timetable_screen.h"

#include "core/pdf/timetable_pdf.h"
#include "platform/error/error.h"
#include "presentation/documents/show_pdf_options.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/timetable/slot_form_dialog.h"
#include "presentation/screens/timetable/timetable_grid.h"
#include "presentation/screens/timetable/timetable_week.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/dialogs/choice_list_dialog.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/segmented_toggle.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {
namespace {

// A linear search by id that returns null when `id` is absent or no record matches. The pointer
// points into `records`, so it stays valid only while that vector lives unchanged.
template <class T>
const T* findById(const std::vector<T>& records, const std::optional<QString>& id) {
    if (!id) return nullptr;
    const auto it = std::find_if(records.begin(), records.end(), [&](const T& r) { return r.id == *id; });
    return it == records.end() ? nullptr : &*it;
}

// A drop-down with its title at its left ("Classe", "Enseignant").
QWidget* titledChoice(const QString& title, ChoiceCombo* choice, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* label = new QLabel(title, box);
    // The buddy links the label to its drop-down, so the label stands for that control.
    label->setBuddy(choice);
    theme::setTextStyle(label, theme::TextStyle::FieldLabel);
    row->addWidget(label);
    row->addWidget(choice);
    return box;
}

QPushButton* actionButton(const QString& text, const QString& name, theme::ButtonVariant variant, const QIcon& icon,
                          QWidget* parent) {
    // The objectName given here names the button, as every widget of this screen is named.
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setIcon(icon);
    theme::setVariant(button, variant);
    return button;
}

}  // namespace

TimetableScreen::TimetableScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("timetableScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Page 0 is the "no class" note and page 1 the timetable page; refresh() switches pages by
    // these indexes, so the order of the addWidget calls matters.
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    QLabel* noClass = EmptyState::note(QStringLiteral("Créez d'abord une classe"), m_pages);
    noClass->setObjectName(QStringLiteral("timetableNoClass"));
    noClass->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(noClass);

    m_page = new PageScaffold(QStringLiteral("Emploi du temps"), m_pages);
    m_pages->addWidget(m_page);

    // The choices go on a line of their own under the title, so that the bar fits 1366 pixels.
    auto* choices = new QWidget(m_page);
    choices->setObjectName(QStringLiteral("timetableChoices"));
    auto* choiceRow = new QHBoxLayout(choices);
    choiceRow->setContentsMargins(24, 0, 24, 12);
    choiceRow->setSpacing(16);
    // Index 1 is "Par enseignant": the handler below and refresh() treat index 1 as teacher mode.
    m_modes = new SegmentedToggle({QStringLiteral("Par classe"), QStringLiteral("Par enseignant")}, choices);
    m_modes->setObjectName(QStringLiteral("timetableModes"));
    choiceRow->addWidget(m_modes);
    m_classChoice = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry, choices);
    m_classChoice->setObjectName(QStringLiteral("timetableClass"));
    m_classChoice->setMinimumWidth(180);
    m_classControl = titledChoice(QStringLiteral("Classe"), m_classChoice, choices);
    choiceRow->addWidget(m_classControl);
    m_teacherChoice = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry, choices);
    m_teacherChoice->setObjectName(QStringLiteral("timetableTeacher"));
    m_teacherChoice->setMinimumWidth(220);
    m_teacherControl = titledChoice(QStringLiteral("Enseignant"), m_teacherChoice, choices);
    choiceRow->addWidget(m_teacherControl);
    choiceRow->addStretch(1);
    m_page->setBarBottom(choices);

    m_print = actionButton(QStringLiteral("Imprimer"), QStringLiteral("timetablePrint"), theme::ButtonVariant::Outlined,
                           theme::icon(u"printer", theme::primary, 16), m_page);
    m_copy = actionButton(QStringLiteral("Copier depuis…"), QStringLiteral("timetableCopy"),
                          theme::ButtonVariant::Outlined, theme::icon(u"copy", theme::primary, 16), m_page);
    m_add = actionButton(QStringLiteral("Ajouter un cours"), QStringLiteral("timetableAdd"),
                         theme::ButtonVariant::Primary, theme::icon(u"plus", theme::surface, 16), m_page);
    m_page->addAction(m_print);
    m_page->addAction(m_copy);
    m_page->addAction(m_add);

    m_grid = new TimetableGrid(m_page);
    m_page->setBody(m_grid, PageScaffold::Body::Scroll);

    // The mode and the chosen ids live in this screen; each change only stores the new value and
    // redraws through refresh().
    connect(m_modes, &SegmentedToggle::currentChanged, this, [this](int index) {
        m_teacherMode = index == 1;
        refresh();
    });
    connect(m_classChoice, &ChoiceCombo::valueChosen, this, [this](const QVariant& id) {
        m_classId = id.toString();
        refresh();
    });
    connect(m_teacherChoice, &ChoiceCombo::valueChosen, this, [this](const QVariant& id) {
        m_teacherId = id.toString();
        refresh();
    });
    connect(m_print, &QPushButton::clicked, this, &TimetableScreen::print);
    connect(m_copy, &QPushButton::clicked, this, &TimetableScreen::copy);
    // Add opens an empty form, a lesson's card opens the form of that lesson, and a "+" opens a
    // form preset to its day and start.
    connect(m_add, &QPushButton::clicked, this, [this] { openForm(std::nullopt, std::nullopt, std::nullopt); });
    connect(m_grid, &TimetableGrid::lessonClicked, this,
            [this](const TimetableSlot& slot) { openForm(slot, std::nullopt, std::nullopt); });
    connect(m_grid, &TimetableGrid::addClicked, this,
            [this](int weekday, qint64 start) { openForm(std::nullopt, weekday, start); });

    // This call must stay last, because refresh() uses every widget built above.
    refresh();
}

// `read` maps a class id to a result that has valueOr(); a list that is loading or failed adds no
// subjects. In class mode only the current class is read. In teacher mode each class of the shown
// lessons is read once: lessons in classes A, B, A read A, then B.
template <class Read>
std::vector<SubjectModel> TimetableScreen::subjectsOfLessons(const Read& read) const {
    // A teacher's lessons lie in several classes: their subjects come from each of those classes, so that
    // a lesson shows its subject rather than "Créneau libre".
    QStringList classIds;
    if (m_teacherMode) {
        for (const TimetableSlot& slot : m_slots)
            if (!classIds.contains(slot.classId)) classIds << slot.classId;
    } else {
        classIds << m_classId;
    }
    std::vector<SubjectModel> subjects;
    for (const QString& classId : classIds) {
        const std::vector<SubjectModel> ofClass = read(classId).valueOr({});
        subjects.insert(subjects.end(), ofClass.begin(), ofClass.end());
    }
    return subjects;
}

// Only a director may edit, and only by class: the form, Copy and Add all work on m_classId, which
// teacher mode doesn't show.
bool TimetableScreen::canEdit() const {
    return m_director && !m_teacherMode;
}

// Dialog callbacks and the end of long steps check this, so that nothing pops up over a screen
// that is no longer visible.
bool TimetableScreen::stillShown() const {
    return isVisible();
}

void TimetableScreen::refresh() {
    // A list that loads or failed shows what it held before, or nothing.
    const std::vector<ClassModel> classes = m_watch.watch(visibleClassesProvider).valueOr({});
    const std::vector<TeacherModel> staff = m_watch.watch(teacherListProvider).valueOr({});
    const auto& user = m_watch.watch(currentUserProvider);
    m_director = user && user->role == UserRole::directeur;

    // With no visible class the lessons are dropped and the note page is shown; nothing else is
    // updated.
    if (classes.empty()) {
        m_slots.clear();
        m_pages->setCurrentIndex(0);
        return;
    }
    m_pages->setCurrentIndex(1);

    std::vector<TeacherModel> teachers;
    // Only staff with the teaching role are offered as teachers, while `staff` keeps everyone so
    // that any lesson's teacher can still be named.
    std::copy_if(staff.begin(), staff.end(), std::back_inserter(teachers),
                 [](const TeacherModel& t) { return t.role == StaffRole::enseignant; });
    // Only an empty id gets a default, the first class or teacher; an id that was already chosen
    // is kept as it is.
    if (m_classId.isEmpty()) m_classId = classes.front().id;
    if (m_teacherId.isEmpty() && !teachers.empty()) m_teacherId = teachers.front().id;

    if (m_teacherMode) {
        m_slots.clear();
        if (!m_teacherId.isEmpty()) {
            // With no teacher to choose, teacher mode shows an empty week.
            const auto lessons = m_watch.watch(teacherTimetableProvider(m_teacherId)).valueOr({}).timetableSlots;
            m_slots.assign(lessons.begin(), lessons.end());
        }
    } else {
        m_slots = m_watch.watch(classTimetableProvider(m_classId)).valueOr({});
    }
    // The subjects are read through m_watch, so a change to any class's subjects also triggers
    // refresh().
    const std::vector<SubjectModel> subjects = subjectsOfLessons([this](const QString& classId) -> const auto& {
        return m_watch.watch(subjectsOfClassProvider(classId));
    });

    m_page->setSubtitle(timetable::barText(m_slots));
    m_modes->setCurrentIndex(m_teacherMode ? 1 : 0);

    QList<ChoiceCombo::Entry> classEntries;
    for (const ClassModel& c : classes) classEntries.append({c.name, c.id});
    m_classChoice->setEntries(classEntries);
    m_classChoice->setValue(m_classId);
    m_classControl->setVisible(!m_teacherMode);

    QList<ChoiceCombo::Entry> teacherEntries;
    for (const TeacherModel& t : teachers) teacherEntries.append({t.fullName(), t.id});
    m_teacherChoice->setEntries(teacherEntries);
    m_teacherChoice->setValue(m_teacherId);
    // The teacher drop-down stays hidden when no one teaches, even in teacher mode.
    m_teacherControl->setVisible(m_teacherMode && !teachers.empty());

    m_print->setEnabled(!m_slots.empty());
    m_copy->setVisible(canEdit());
    m_add->setVisible(canEdit());

    // The Describe below captures these locals and the lists above by reference, so it must only
    // be called while refresh() is running.
    const bool editable = canEdit();
    const bool teacherMode = m_teacherMode;
    // A teacher's lessons name their class, also one outside the classes the user works with.
    const std::vector<ClassModel> allClasses =
        teacherMode ? m_watch.watch(classListProvider).valueOr({}) : std::vector<ClassModel>();
    m_grid->setLessons(
        m_slots,
        [&](const TimetableSlot& slot) {
            const SubjectModel* subject = findById(subjects, slot.subjectId);
            const TeacherModel* teacher = findById(staff, slot.teacherId);
            // In teacher mode the class is looked up among all classes, since the teacher may
            // teach a class the user cannot see.
            const ClassModel* klass =
                findById(teacherMode ? allClasses : classes, std::optional<QString>(slot.classId));
            TimetableGrid::Look look;
            look.slotId = slot.id;
            // The title is the subject's name, else the slot's label, else "Créneau libre". A
            // lesson with no subject and the label "Étude" shows "Étude".
            look.title = subject ? subject->name : slot.label ? *slot.label : QStringLiteral("Créneau libre");
            look.time = slot.timeRange();
            // The who line names the class in teacher mode and the teacher otherwise; when the
            // class isn't found, a teacher-mode lesson falls back to its teacher's name.
            if (teacherMode && klass)
                look.who = klass->name;
            else if (teacher)
                look.who = teacher->displayName();
            // An empty room string gives no room line, as an absent one does: room "B12" shows
            // "Salle B12".
            if (slot.room && !slot.room->isEmpty()) look.room = QStringLiteral("Salle ") + *slot.room;
            // Only a non-empty subject id counts as assigned, and the grid colours a card by this.
            look.assigned = slot.subjectId && !slot.subjectId->isEmpty();
            look.editable = editable;
            return look;
        },
        editable);
}

void TimetableScreen::openForm(const std::optional<TimetableSlot>& slot, std::optional<int> weekday,
                               std::optional<qint64> start) {
    // The form needs the academic year and a class, and it opens only for someone who may edit;
    // otherwise the call does nothing.
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || m_classId.isEmpty() || !canEdit()) return;
    auto* form = new SlotFormDialog(
        m_container, {.classId = m_classId, .academicYear = *year, .slot = slot, .weekday = weekday, .start = start},
        this);
    // `slot` is captured by value, so the callback keeps its own copy after openForm() has
    // returned.
    form->openFor(this, [this, slot](const DialogResult& result) {
        if (result.hasValue()) {
            // A saved form reloads the class's timetable, which in turn reaches refresh() through
            // the watched providers.
            refresh::timetable(m_container, m_classId);
            return;
        }
        // Dismissing the form of a lesson (Escape, a click outside) is how a lesson is deleted.
        if (result.isDismissed() && slot && stillShown()) confirmDelete(*slot);
    });
}

void TimetableScreen::confirmDelete(const TimetableSlot& slot) {
    // The question names the lesson by its day and hours. `slot` is captured by value, since the
    // dialog answers after this call has returned.
    ConfirmDialog::ask(this,
                       {.title = QStringLiteral("Supprimer ce cours"),
                        .text = slot.dayName() + QLatin1Char(' ') + slot.timeRange(),
                        .confirmLabel = QStringLiteral("Supprimer"),
                        .destructive = true},
                       [this, slot](bool yes) {
                           if (!yes) return;
                           try {
                               // A failed delete shows its error only while the screen is visible
                               // and leaves the timetable unreloaded.
                               m_container.read(timetableRepositoryProvider).remove(slot.id);
                           } catch (const std::exception& e) {
                               if (stillShown()) MessageBars::showError(this, QString::fromUtf8(e.what()));
                               return;
                           }
                           refresh::timetable(m_container, m_classId);
                       });
}

void TimetableScreen::copy() {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || !canEdit()) return;
    QList<ChoiceListDialog::Entry> candidates;
    // Every visible class except the current one may be the source; when there is none, no dialog
    // opens.
    for (const ClassModel& c : m_container.read(visibleClassesProvider).valueOr({}))
        if (c.id != m_classId) candidates.append({c.name, c.id});
    if (candidates.isEmpty()) return;
    ChoiceListDialog::choose(
        this,
        {.title = QStringLiteral("Copier l'emploi du temps de…"),
         .entries = candidates,
         .note = QStringLiteral("Les horaires, salles et enseignants sont repris. Les matières devront être "
                                "réattribuées.")},
        [this](const QVariant& sourceId) { copyFrom(sourceId.toString()); });
}

void TimetableScreen::copyFrom(const QString& sourceId) {
    // The visibility check comes first, since the answer to the choice dialog may arrive after the
    // screen has been left.
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || !stillShown()) return;
    QString sourceName;
    // The source's name only fills the message below; it stays empty if the class is no longer
    // visible.
    for (const ClassModel& c : m_container.read(visibleClassesProvider).valueOr({}))
        if (c.id == sourceId) sourceName = c.name;
    int copied = 0;
    try {
        auto& lessons = m_container.read(timetableRepositoryProvider);
        // Copying an empty week would only wipe this class's timetable.
        if (lessons.ofClass(*year, sourceId).empty()) {
            MessageBars::show(this, QStringLiteral("Rien à copier : la classe ") + sourceName +
                                        QStringLiteral(" n'a aucun cours. L'emploi du temps reste inchangé."));
            return;
        }
        // copyTo() returns how many lessons it copied, and that count goes into the message: 12
        // gives "12 créneaux copiés".
        copied = lessons.copyTo(*year, sourceId, m_classId);
    } catch (const std::exception& e) {
        MessageBars::showError(this, QString::fromUtf8(e.what()));
        return;
    }
    refresh::timetable(m_container, m_classId);
    MessageBars::show(this, QString::number(copied) + QStringLiteral(" créneaux copiés"));
}

void TimetableScreen::print() {
    try {
        const auto& config = m_container.read(schoolConfigProvider);
        // A configuration that is missing, or loaded but unset, raises an Error, which the handler
        // at the bottom turns into an error bar; so do a missing teacher or class below.
        if (!config.valueOrNull() || !*config.valueOrNull()) throw Error(QStringLiteral("Configuration introuvable"));
        // The classes come from the full list, as in a teacher's week, which can name classes
        // outside the visible ones.
        const std::vector<ClassModel> classes = m_container.read(classListProvider).valueOr({});
        const std::vector<TeacherModel> staff = m_container.read(teacherListProvider).valueOr({});
        QString name;
        if (m_teacherMode) {
            const TeacherModel* teacher = findById(staff, std::optional<QString>(m_teacherId));
            if (!teacher) throw Error(QStringLiteral("Enseignant introuvable"));
            name = teacher->fullName();
        } else {
            const ClassModel* klass = findById(classes, std::optional<QString>(m_classId));
            if (!klass) throw Error(QStringLiteral("Classe introuvable"));
            name = klass->name;
        }
        // These reads go through m_container, not m_watch, so printing subscribes to nothing and
        // never triggers refresh().
        const std::vector<SubjectModel> subjects = subjectsOfLessons([this](const QString& classId) -> const auto& {
            return m_container.read(subjectsOfClassProvider(classId));
        });
        const pdf::BuiltDocument document =
            TimetablePdf::build(classes, **config.valueOrNull(), m_teacherMode, m_slots, subjects, staff, name);
        // The screen is checked again after building, so that the options dialog never opens on a
        // screen that is no longer visible.
        if (!stillShown()) return;
        showPdfOptions(this, document, timetable::printFileName(name), QStringLiteral("EmploisDuTemps"),
                       QStringLiteral("Emploi du temps — ") + name);
    } catch (const std::exception& e) {
        if (stillShown()) MessageBars::showError(this, QString::fromUtf8(e.what()));
    }
}

}  // namespace tav

#include "moc_timetable_screen.cpp"
