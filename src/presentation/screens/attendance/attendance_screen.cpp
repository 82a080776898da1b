#include "presentation/screens/attendance/attendance_screen.h"

#include "core/export/excel_export.h"
#include "core/messaging/whatsapp.h"
#include "core/pdf/roll_call_pdf.h"
#include "data/repositories/identifiers.h"
#include "platform/error/error.h"
#include "presentation/documents/show_pdf_options.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/providers/when_read.h"
#include "presentation/screens/attendance/attendance_look.h"
#include "presentation/screens/attendance/day_stepper.h"
#include "presentation/screens/attendance/roll_call_list.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/export_button.h"
#include "presentation/widgets/charts/stat_card.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/keyboard/keyboard_habits.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/widgets/messages/message_bars.h"
#include "presentation/widgets/messages/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace tav {
namespace {

QPushButton* toolbarButton(const QString& text, const QString& name, theme::ButtonVariant variant, const QIcon& icon) {
    auto* button = new QPushButton(icon, text);
    button->setObjectName(name);
    button->setIconSize(QSize(18, 18));
    button->setAutoDefault(false);
    theme::setVariant(button, variant);
    return button;
}

QString messageOf(std::exception_ptr error) {
    return state::AsyncError(std::move(error)).message();
}

// The place of a painted text in a layout: unlike a spacer it counts as content, so the layout's spacing goes
// around it as around a label.
class TextBox : public QSpacerItem {
public:
    TextBox(const QFont& font, const QString& text)
        : QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), m_size(labelTextSize(font, text)) {
        changeSize(m_size.width(), m_size.height(), QSizePolicy::Minimum, QSizePolicy::Minimum);
    }
    bool isEmpty() const override { return false; }

private:
    QSize m_size;
};

// A control with its small grey caption above it ("Classe", "Date"), as a LabeledControl shows them, the
// caption painted rather than a label of its own.
class Captioned : public QWidget {
public:
    Captioned(const QString& caption, QWidget* control, QWidget* parent)
        : QWidget(parent), m_caption(caption), m_box(new TextBox(captionFont(), caption)) {
        setObjectName(QStringLiteral("captionedControl"));
        // What the caption said to a screen reader as the control's label.
        if (control->accessibleName().isEmpty()) control->setAccessibleName(caption);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        layout->addItem(m_box);
        layout->addWidget(control);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setClipRect(m_box->geometry());
        painter.setFont(captionFont());
        painter.setPen(theme::muted);
        painter.drawText(m_box->geometry(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs, m_caption);
    }

private:
    static QFont captionFont() { return theme::font(theme::TextStyle::FieldLabel); }

    QString m_caption;
    TextBox* m_box;
};

}  // namespace

AttendanceScreen::AttendanceScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("attendanceScreen"));

    // Each part is made in the widget that keeps it, containers put in place before they are filled: a widget
    // moved to another parent is styled again, with all it holds.
    // What shows only in some states (no class, a strip, loading, an error, no pupil) is made when first shown.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_page = new PageScaffold(QStringLiteral("Présences"), this);
    m_layout->addWidget(m_page);

    m_classCombo = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder);
    m_classCombo->setObjectName(QStringLiteral("classCombo"));
    m_classCombo->setPlaceholder(QStringLiteral("Choisir une classe"));
    m_classCombo->setMinimumWidth(180);
    connect(m_classCombo, &ChoiceCombo::valueChosen, this, [this](const QVariant& id) { chooseClass(id.toString()); });

    m_dayStepper = new DayStepper;
    connect(m_dayStepper, &DayStepper::dayChosen, this, &AttendanceScreen::changeDate);
    // The class and the day take a second line of the bar, so that the actions fit beside the title at
    // 1366 pixels.
    auto* selectors = new QWidget;
    m_page->setBarBottom(selectors);
    selectors->setObjectName(QStringLiteral("attendanceSelectors"));
    auto* selectorsLayout = new QHBoxLayout(selectors);
    selectorsLayout->setContentsMargins(24, 0, 24, 14);
    selectorsLayout->setSpacing(16);
    selectorsLayout->addWidget(new Captioned(QStringLiteral("Classe"), m_classCombo, selectors));
    selectorsLayout->addWidget(new Captioned(QStringLiteral("Date"), m_dayStepper, selectors));
    selectorsLayout->addStretch(1);

    m_allPresent = toolbarButton(QStringLiteral("Tous présents"), QStringLiteral("allPresentButton"),
                                 theme::ButtonVariant::Outlined, theme::icon(u"all-done", theme::primary));
    connect(m_allPresent, &QPushButton::clicked, this, [this] { markAll(classPupils()); });
    m_print = toolbarButton(QStringLiteral("Liste d'appel"), QStringLiteral("rollCallButton"),
                            theme::ButtonVariant::Outlined, theme::icon(u"printer", theme::primary, 18));
    connect(m_print, &QPushButton::clicked, this, &AttendanceScreen::printRollCall);
    m_export =
        new ExportButton(QStringLiteral("Historique"), QStringLiteral("Presences"), [this] { return history(); });
    m_export->setObjectName(QStringLiteral("historyExportButton"));
    m_save = toolbarButton(QStringLiteral("Enregistrer l'appel"), QStringLiteral("saveRollCallButton"),
                           theme::ButtonVariant::Primary, theme::icon(u"save", theme::surface, 18));
    connect(m_save, &QPushButton::clicked, this, &AttendanceScreen::save);
    for (QWidget* action : {static_cast<QWidget*>(m_allPresent), static_cast<QWidget*>(m_print),
                            static_cast<QWidget*>(m_export), static_cast<QWidget*>(m_save)})
        m_page->addAction(action);

    // The body goes into its scroll area before it is filled: each widget then takes its style once, where
    // it stays, rather than again when the filled body moves into the scroll area.
    auto* body = new QWidget;
    m_page->setBody(body, PageScaffold::Body::Scroll, 1180);
    m_bodyLayout = new QVBoxLayout(body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(16);

    m_content = new QWidget(body);
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(16);
    // The strip of an unsaved roll call keeps its room above the counters whether it shows or not: coming with the
    // first mark after a save, it would push the pupils down under the pointer, and the next click would mark the
    // pupil above.
    m_strip = new InfoStrip(InfoStrip::Tone::Warning,
                            QStringLiteral("Tous les élèves sont marqués présents. Cliquez sur A, R ou E pour les "
                                           "exceptions, puis enregistrez l'appel."),
                            m_content);
    m_strip->setObjectName(QStringLiteral("unsavedStrip"));
    m_strip->setIcon(theme::icon(u"edit", theme::warning, 18));
    QSizePolicy stripPolicy = m_strip->sizePolicy();
    stripPolicy.setRetainSizeWhenHidden(true);
    m_strip->setSizePolicy(stripPolicy);
    m_strip->hide();
    contentLayout->addWidget(m_strip);
    auto* counters = new QHBoxLayout;
    counters->setSpacing(12);
    for (const AttendanceLook& look : attendanceLooks()) {
        auto* counter = new StatCard(look.counterLabel, QStringLiteral("0"), {}, m_content);
        counter->setObjectName(QStringLiteral("counter_") + look.letter);
        counter->setColours(look.background, look.colour);
        counters->addWidget(counter, 1);
        m_counters << counter;
    }
    contentLayout->addLayout(counters);
    m_list = new RollCallList(m_content);
    m_list->setObjectName(QStringLiteral("attendanceList"));
    connect(m_list, &RollCallList::statusTapped, this, [this](const QString& id, AttendanceStatus status) {
        if (const auto p = pupilById(id); p && mark(*p, status, m_day)) {
            m_edited = true;
            render();
        }
    });
    connect(m_list, &RollCallList::noticeTapped, this, [this](const QString& id) { prevenir(id, m_day); });
    connect(m_list, &RollCallList::minutesEdited, this, &AttendanceScreen::setLate);
    connect(m_list, &RollCallList::reasonEdited, this, &AttendanceScreen::setReason);
    contentLayout->addWidget(m_list);
    m_bodyLayout->addWidget(m_content);
    m_bodyLayout->addStretch(1);

    // Tab follows the bar as it reads: the actions on the first line, then the class and the day.
    QWidget* order[] = {m_allPresent,
                        m_print,
                        m_export,
                        m_save,
                        m_classCombo,
                        m_dayStepper->previousButton(),
                        m_dayStepper->dayField(),
                        m_dayStepper->nextButton()};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    // Once saved, the keyboard goes on in the roll call rather than on a button of the bar ("Tous présents").
    KeyboardHabits::setFocusSuccessor(m_save, m_list);

    // A class's day is one small statement: read at once, the section opens on the roll call rather than
    // on a spinner for a frame, and is laid out once, with its marks.
    m_holdRender = true;
    refresh();
    m_holdRender = false;
    if (m_loadScheduled) {
        m_loadScheduled = false;
        load();
    } else {
        render();
    }
}

bool AttendanceScreen::canLeave() const {
    return !m_edited;
}

void AttendanceScreen::confirmLeave(std::function<void()> leave) {
    whenMarksMayGo(std::move(leave));
}

QString AttendanceScreen::rollCallFileName(const QString& className, const QDate& day) {
    return QStringLiteral("Appel_%1_%2-%3-%4").arg(className).arg(day.day()).arg(day.month()).arg(day.year());
}

void AttendanceScreen::refresh() {
    const auto& classes = m_watch.watch(visibleClassesProvider);
    m_classes = classes.hasValue() ? classes.value() : std::vector<ClassModel>{};
    m_day = m_watch.watch(attendanceDateProvider);

    if (m_classes.empty()) {
        m_selected.reset();
    } else if (!selectedClass()) {
        // The first visible class, also when the one chosen went away.
        m_selected = m_classes.front().id;
    }
    // The class's own pupils and their absences, each read for the class alone.
    m_absences.clear();
    if (m_selected) {
        m_watch.watch(classStudentsProvider(*m_selected));
        const auto& absences = m_watch.watch(classAbsencesProvider(*m_selected));
        if (absences.hasValue()) m_absences = absences.value();
    }
    if (m_selected && (m_loadedClass != m_selected || m_loadedDay != m_day) && !m_loadScheduled) scheduleLoad();
    if (!m_holdRender) render();
}

void AttendanceScreen::render() {
    // The note in place of the page, across the whole screen.
    if (m_classes.empty() && !m_noClass) {
        m_noClass = EmptyState::note(QStringLiteral("Créez d'abord une classe"), this);
        m_noClass->setObjectName(QStringLiteral("noClassNote"));
        m_layout->addWidget(m_noClass);
    }
    if (m_noClass) m_noClass->setVisible(m_classes.empty());
    // Only when it changes: shown early, the page would take its styles before the screen is shown.
    if (m_page->isHidden() != m_classes.empty()) m_page->setVisible(!m_classes.empty());
    if (m_classes.empty()) return;

    QList<ChoiceCombo::Entry> entries;
    for (const ClassModel& c : m_classes) entries.append({c.name, c.id});
    m_classCombo->setEntries(entries);
    m_classCombo->setValue(m_selected ? QVariant(*m_selected) : QVariant());
    m_dayStepper->setDay(m_day.date(), QDate::currentDate());

    const std::vector<StudentModel> pupils = classPupils();
    m_page->setSubtitle(
        pupils.empty() ? QString() : QStringLiteral("%1 / %2 élèves pointés").arg(m_records.size()).arg(pupils.size()));
    m_allPresent->setEnabled(!pupils.empty());
    m_print->setEnabled(!pupils.empty());
    m_save->setEnabled(m_unsaved);
    showStrip(m_unsaved && m_statusesUnsaved);

    showSpinner(m_loading);
    showLoadError(!m_loading && m_loadError ? std::optional<QString>(*m_loadError) : std::nullopt);
    const bool body = !m_loading && !m_loadError;
    showNoPupils(body && pupils.empty());
    m_content->setVisible(body && !pupils.empty());
    renderRows(pupils);
}

void AttendanceScreen::showStrip(bool shown) {
    m_strip->setVisible(shown);
}

void AttendanceScreen::showSpinner(bool shown) {
    if (shown && !m_spinnerBox) {
        m_spinnerBox = new QWidget(m_bodyLayout->parentWidget());
        auto* spinnerLayout = new QHBoxLayout(m_spinnerBox);
        spinnerLayout->setContentsMargins(0, 48, 0, 48);
        spinnerLayout->addWidget(new Spinner(28, m_spinnerBox), 0, Qt::AlignCenter);
        m_bodyLayout->insertWidget(m_bodyLayout->indexOf(m_content), m_spinnerBox);
    }
    if (m_spinnerBox) m_spinnerBox->setVisible(shown);
}

void AttendanceScreen::showLoadError(const std::optional<QString>& error) {
    if (error && !m_loadErrorLabel) {
        m_loadErrorLabel = EmptyState::note(QString(), m_bodyLayout->parentWidget());
        m_loadErrorLabel->setObjectName(QStringLiteral("loadErrorNote"));
        m_bodyLayout->insertWidget(m_bodyLayout->indexOf(m_content), m_loadErrorLabel);
    }
    if (!m_loadErrorLabel) return;
    m_loadErrorLabel->setVisible(error.has_value());
    m_loadErrorLabel->setText(QStringLiteral("Erreur : ") + error.value_or(QString()));
}

void AttendanceScreen::showNoPupils(bool shown) {
    if (shown && !m_noPupils) {
        m_noPupils = EmptyState::note(QStringLiteral("Aucun élève dans cette classe"), m_bodyLayout->parentWidget());
        m_noPupils->setObjectName(QStringLiteral("noPupilNote"));
        m_bodyLayout->insertWidget(m_bodyLayout->indexOf(m_content), m_noPupils);
    }
    if (m_noPupils) m_noPupils->setVisible(shown);
}

void AttendanceScreen::renderRows(const std::vector<StudentModel>& pupils) {
    for (int i = 0; i < m_counters.size(); ++i) {
        const AttendanceStatus status = attendanceLooks()[size_t(i)].status;
        int count = 0;
        for (const StudentModel& pupil : pupils) {
            const auto it = m_records.constFind(pupil.id);
            if (it != m_records.cend() && it->status == status) ++count;
        }
        m_counters[i]->setValue(QString::number(count));
    }

    std::vector<RollCallLine> lines;
    lines.reserve(pupils.size());
    for (const StudentModel& pupil : pupils) {
        RollCallLine line{.pupilId = pupil.id,
                          .name = pupil.fullName(),
                          .initials = pupil.initials(),
                          .female = pupil.gender == Gender::f,
                          .hasGuardian = pupil.parentId && !pupil.parentId->isEmpty()};
        if (const auto record = m_records.constFind(pupil.id); record != m_records.cend()) {
            line.status = record->status;
            line.lateMinutes = record->status == AttendanceStatus::retard ? record->lateMinutes : std::nullopt;
            if (record->status != AttendanceStatus::present) line.reason = record->reason;
        }
        if (const auto absences = m_absences.constFind(pupil.id); absences != m_absences.cend())
            line.absences = *absences;
        lines.push_back(std::move(line));
    }
    m_list->setLines(std::move(lines));
}

void AttendanceScreen::scheduleLoad() {
    m_loading = true;
    if (m_loadScheduled) return;
    m_loadScheduled = true;
    // After the frame that shows the class.
    QTimer::singleShot(0, this, [this] {
        if (!m_loadScheduled) return;  // read meanwhile
        m_loadScheduled = false;
        load();
    });
}

void AttendanceScreen::load() {
    if (!m_selected) {
        m_loading = false;
        render();
        return;
    }
    m_loading = true;
    m_day = m_container.read(attendanceDateProvider);
    m_loadedClass = m_selected;
    m_loadedDay = m_day;
    std::vector<AttendanceModel> fetched;
    try {
        fetched = m_container.read(attendanceRepositoryProvider).ofDay(*m_selected, m_day);
        m_loadError.reset();
    } catch (...) {
        m_loadError = messageOf(std::current_exception());
    }
    m_records.clear();
    // A later record of the same pupil replaces an earlier one.
    for (const AttendanceModel& record : fetched) m_records.insert(record.studentId, record);
    m_loading = false;
    m_unsaved = false;
    m_statusesUnsaved = false;
    m_edited = false;
    if (!m_loadError && fetched.empty()) prefillPresent();
    refresh();  // also follows the absences of another class's pupils
}

void AttendanceScreen::prefillPresent() {
    if (!m_container.read(currentAcademicYearProvider) || !m_selected ||
        !m_container.read(classStudentsProvider(*m_selected)).hasValue())
        return;
    const QDateTime day = m_container.read(attendanceDateProvider);
    for (const StudentModel& pupil : classPupils()) mark(pupil, AttendanceStatus::present, day);
}

bool AttendanceScreen::mark(const StudentModel& pupil, AttendanceStatus status, const QDateTime& day) {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || !m_selected) return false;
    const auto existing = m_records.constFind(pupil.id);
    const bool known = existing != m_records.cend();
    // A new status starts a clean record: minutes late and a reason held before are dropped.
    AttendanceModel record{
        .id = known ? existing->id : QStringLiteral("att_%1_%2").arg(identifierMicros()).arg(pupil.id),
        .studentId = pupil.id,
        .classId = *m_selected,
        .date = day,
        .status = status,
        .lateMinutes = std::nullopt,
        .reason = std::nullopt,
        .academicYear = *year,
        .recordedBy = m_container.read(currentUserNameProvider),
        .createdAt = known ? existing->createdAt : QDateTime::currentDateTime(),
    };
    m_records.insert(pupil.id, std::move(record));
    m_unsaved = true;
    m_statusesUnsaved = true;
    return true;
}

void AttendanceScreen::markAll(const std::vector<StudentModel>& pupils) {
    const QDateTime day = m_container.read(attendanceDateProvider);
    bool marked = false;
    for (const StudentModel& pupil : pupils) marked = mark(pupil, AttendanceStatus::present, day) || marked;
    if (marked) m_edited = true;
    render();
}

void AttendanceScreen::setLate(const QString& pupilId, std::optional<qint64> minutes) {
    const auto it = m_records.find(pupilId);
    if (it == m_records.end() || it->lateMinutes == minutes) return;
    it->lateMinutes = minutes;
    m_unsaved = m_edited = true;
    render();
}

void AttendanceScreen::setReason(const QString& pupilId, const QString& reason) {
    const auto it = m_records.find(pupilId);
    if (it == m_records.end()) return;
    const QString trimmed = reason.trimmed();
    const std::optional<QString> value = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    if (it->reason == value) return;
    it->reason = value;
    m_unsaved = m_edited = true;
    render();
}

void AttendanceScreen::whenMarksMayGo(std::function<void()> then) {
    if (canLeave()) {
        then();
        return;
    }
    ConfirmDialog::ask(this,
                       {.title = QStringLiteral("Appel non enregistré"),
                        .text = QStringLiteral("Les présences modifiées n'ont pas été enregistrées. "
                                               "Les abandonner ?"),
                        .confirmLabel = QStringLiteral("Abandonner"),
                        .destructive = true},
                       [then = std::move(then)](bool yes) {
                           if (yes) then();
                       });
}

void AttendanceScreen::chooseClass(const QString& classId) {
    if (m_selected == classId) return;
    whenMarksMayGo([self = QPointer<AttendanceScreen>(this), classId] {
        if (!self) return;
        self->m_selected = classId;
        self->load();
    });
    render();  // until answered, the drop-down keeps showing the class on screen
}

void AttendanceScreen::changeDate(const QDate& day) {
    whenMarksMayGo([self = QPointer<AttendanceScreen>(this), day] {
        if (!self) return;
        // The notifier keeps the local midnight of that calendar day.
        self->m_container.notifier(attendanceDateProvider).set(day.startOfDay(Qt::LocalTime));
        self->load();
    });
    render();
}

void AttendanceScreen::save() {
    if (!m_unsaved || m_records.isEmpty()) return;
    std::vector<AttendanceModel> records(m_records.cbegin(), m_records.cend());
    try {
        m_container.read(attendanceRepositoryProvider).saveAll(records);
    } catch (...) {
        // Nothing was written (one transaction): the marks stay on screen, ready to be saved again.
        MessageBars::showError(this, messageOf(std::current_exception()));
        return;
    }
    m_unsaved = false;
    m_statusesUnsaved = false;
    m_edited = false;
    QStringList pupils;
    for (const AttendanceModel& record : records) pupils << record.studentId;
    refresh::rollCall(m_container, pupils);
    MessageBars::show(this, QStringLiteral("Appel enregistré"));
    render();
}

void AttendanceScreen::prevenir(const QString& pupilId, const QDateTime& day) {
    const std::optional<StudentModel> pupil = pupilById(pupilId);
    const auto& config = m_container.read(schoolConfigProvider);
    if (!pupil || !config.hasValue() || !config.value() || !pupil->parentId || pupil->parentId->isEmpty()) return;
    std::optional<ParentModel> guardian;
    try {
        guardian = m_container.read(parentRepositoryProvider).getById(*pupil->parentId);
    } catch (...) {
        MessageBars::showError(this, messageOf(std::current_exception()));
        return;
    }
    if (!guardian || guardian->phone.trimmed().isEmpty()) {
        MessageBars::show(this, QStringLiteral("Aucun numéro pour ce tuteur"));
        return;
    }
    std::optional<QString> className;
    for (const ClassModel& c : m_classes)
        if (pupil->classId && c.id == *pupil->classId) className = c.name;
    const QString text = WhatsApp::absenceDuJour(className, *config.value(), day.date(), *pupil);
    if (!WhatsApp::ouvrir(text, guardian->phone))
        MessageBars::show(this, QStringLiteral("WhatsApp n'a pas pu être ouvert."));
}

void AttendanceScreen::printRollCall() {
    try {
        const auto& config = m_container.read(schoolConfigProvider);
        if (!config.hasValue() || !config.value()) throw Error(QStringLiteral("Configuration introuvable"));
        const std::optional<ClassModel> schoolClass = selectedClass();
        if (!schoolClass) throw Error(QStringLiteral("Classe introuvable"));
        const pdf::BuiltDocument document =
            RollCallPdf::build(*config.value(), m_day, *schoolClass, m_records, classPupils());
        // The options dialog waits for the user; nothing of this screen is used after it.
        showPdfOptions(this, document, rollCallFileName(schoolClass->name, m_day.date()), QStringLiteral("Appels"),
                       QStringLiteral("Liste d'appel — ") + schoolClass->name);
    } catch (...) {
        MessageBars::showError(this, messageOf(std::current_exception()));
    }
}

QFuture<QByteArray> AttendanceScreen::history() {
    const QString year = m_container.read(currentAcademicYearProvider).value_or(QString());
    // The class's pupils' records in one statement, pupil after pupil.
    QStringList ids;
    for (const StudentModel& pupil : classPupils()) ids.append(pupil.id);
    std::vector<AttendanceModel> records = m_container.read(attendanceRepositoryProvider).ofStudents(year, ids);
    // Every pupil of the year names the records, read now rather than with each roll call (waited for while read).
    return runWhenRead(
        m_container, this,
        [classes = m_classes, records = std::move(records)](const StudentRoll& pupils) {
            return ExcelExport::attendance(classes, records, pupils);
        },
        yearStudentsProvider);
}

std::vector<StudentModel> AttendanceScreen::classPupils() const {
    if (!m_selected) return {};
    // As it stands: the screen shows the class's pupils once read, and never waits for them.
    return m_container.peek(classStudentsProvider(*m_selected)).valueOr({});
}

std::optional<StudentModel> AttendanceScreen::pupilById(const QString& id) const {
    for (StudentModel& pupil : classPupils())
        if (pupil.id == id) return std::move(pupil);
    return std::nullopt;
}

std::optional<ClassModel> AttendanceScreen::selectedClass() const {
    if (!m_selected) return std::nullopt;
    for (const ClassModel& c : m_classes)
        if (c.id == *m_selected) return c;
    return std::nullopt;
}

}  // namespace tav

#include "moc_attendance_screen.cpp"
