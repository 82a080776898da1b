/*
 * Shows one class's end-of-year decisions and lets the council change, save and apply them.
 * refresh() rebuilds buttons, counts and rows from the members and the watched providers, and
 * m_watch is given it as its callback. load() and startLoad() empty every per-pupil map and start
 * two worker reads tagged with a generation number; takeRead() merges them once both have arrived,
 * taking each pupil's decision from its stored record or else from the proposal. Edits from the
 * rows go into m_decisions, m_targets and m_reasons. saveDecisions() writes one record for each id
 * in m_order, and applyPassage() confirms and then hands the stored, unapplied decisions to
 * carryOut().
 */
#include "presentation/screens/promotion/promotion_screen.h"

#include "data/repositories/grade_repository.h"
#include "data/repositories/promotion_repository.h"
#include "data/repositories/student_repository.h"
#include "database/worker_connection.h"
#include "platform/error/error.h"
#include "platform/workers/worker_pool.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/database_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/promotion/promotion_list.h"
#include "presentation/screens/promotion/promotion_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/widgets/messages/message_bars.h"
#include "presentation/widgets/messages/spinner.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <future>

namespace tav {
namespace {

// The marks of a class of at least kSharedReadPupils pupils are read in kMarkShares shares of its subjects, side
// by side.
constexpr int kMarkShares = 3;
// With 299 enrolled pupils the marks are read in one share; with 300 they are read in kMarkShares
// shares.
constexpr qsizetype kSharedReadPupils = 300;

// Rethrowing is the only way to get the type back from an exception_ptr. A std::exception gives
// its what() text, and anything else gives what state::AsyncError makes of it.
QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return state::AsyncError(std::current_exception()).message();
    }
}

}  // namespace

// What a load reads on its workers: the class's pupils and their stored decisions on one, the marks' results
// on the other.
struct PromotionScreen::ClassRead {
    // Each read fills only its own part. The pupils read fills pupils and stored, and the marks
    // read fills results, keyed by student id.
    std::vector<StudentModel> pupils;
    std::vector<PromotionModel> stored;
    QHash<QString, AnnualResult> results;
    // Set instead of a result when the work threw. The finished handler then fails the load and
    // ignores the other fields.
    std::exception_ptr error;
};

PromotionScreen::PromotionScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("promotionScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    // The page first, shown while it is still empty: switching to it once filled would lay the whole page
    // out at the size the screen has before it is placed, and again at its own.
    m_page = new PageScaffold(QStringLiteral("Fin d'année"), m_pages);
    // refresh() picks the page by index: 0 is this page and 1 is the "no class" note, so the order
    // in which they are added must stay.
    m_pages->addWidget(m_page);

    QLabel* noClass = EmptyState::note(QStringLiteral("Créez d'abord une classe"), m_pages);
    noClass->setObjectName(QStringLiteral("promotionNoClass"));
    noClass->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(noClass);

    // The class and "Recalculer" go on a line of their own under the title, so that the bar fits 1366 pixels.
    auto* choices = new QWidget(m_page);
    choices->setObjectName(QStringLiteral("promotionChoices"));
    auto* choiceRow = new QHBoxLayout(choices);
    choiceRow->setContentsMargins(24, 0, 24, 12);
    choiceRow->setSpacing(8);
    auto* classTitle = new QLabel(QStringLiteral("Classe"), choices);
    theme::setTextStyle(classTitle, theme::TextStyle::FieldLabel);
    choiceRow->addWidget(classTitle);
    m_classChoice = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder, choices);
    m_classChoice->setObjectName(QStringLiteral("promotionClass"));
    m_classChoice->setPlaceholder(QStringLiteral("Choisir une classe"));
    m_classChoice->setMinimumWidth(180);
    classTitle->setBuddy(m_classChoice);
    choiceRow->addWidget(m_classChoice);
    choiceRow->addSpacing(8);
    m_recompute = new QPushButton(QStringLiteral("Recalculer"), choices);
    m_recompute->setObjectName(QStringLiteral("promotionRecompute"));
    m_recompute->setIcon(theme::icon(u"calculator", theme::primary, 16));
    choiceRow->addWidget(m_recompute);
    choiceRow->addStretch(1);
    m_page->setBarBottom(choices);

    m_save = new BusyButton(QStringLiteral("Enregistrer les décisions"), theme::ButtonVariant::Primary, m_page);
    m_save->setObjectName(QStringLiteral("promotionSave"));
    m_save->setIcon(theme::icon(u"save", theme::surface, 16));
    m_apply = new BusyButton(QStringLiteral("Appliquer le passage"), theme::ButtonVariant::Navy, m_page);
    m_apply->setObjectName(QStringLiteral("promotionApply"));
    m_apply->setIcon(theme::icon(u"forward", theme::surface, 16));
    m_page->addAction(m_save);
    m_page->addAction(m_apply);

    // The body goes in its place before it is filled: a widget that changes parent is styled again, with
    // everything in it.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_page->setBody(body, PageScaffold::Body::Scroll, 1180);
    m_info = new InfoStrip(InfoStrip::Tone::Info,
                           QStringLiteral("La décision proposée découle de la moyenne annuelle. Le conseil peut s'en "
                                          "écarter : toute dérogation doit être motivée."),
                           body);
    m_info->setObjectName(QStringLiteral("promotionInfo"));
    column->addWidget(m_info);
    m_list = new PromotionList(body);
    // Shown again only by refresh(), once a load has read everything without error and the class
    // has pupils.
    m_list->hide();
    column->addWidget(m_list);
    m_spinner = new Spinner(32, body);
    m_spinner->setObjectName(QStringLiteral("promotionSpinner"));
    column->addSpacing(4);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_noPupil = EmptyState::note(QStringLiteral("Aucun élève dans cette classe"), body);
    m_noPupil->setObjectName(QStringLiteral("promotionNoPupil"));
    m_noPupil->setAlignment(Qt::AlignCenter);
    column->addWidget(m_noPupil);
    m_loadErrorText = EmptyState::note(QString(), body);
    m_loadErrorText->setObjectName(QStringLiteral("promotionLoadError"));
    m_loadErrorText->setAlignment(Qt::AlignCenter);
    m_loadErrorText->setWordWrap(true);
    column->addWidget(m_loadErrorText);
    column->addStretch(1);

    // refresh() passes every line to the list again. Lines that did not change leave their rows
    // alone, because PromotionRow::setView ignores a view it already shows.
    connect(m_list, &PromotionList::decisionChosen, this, [this](const QString& id, PromotionDecision decision) {
        m_decisions[id] = decision;
        changed(id);
        refresh();
    });
    connect(m_list, &PromotionList::targetChosen, this,
            [this](const QString& id, const std::optional<QString>& classId) {
                // Gives the pupil an entry in m_decisions holding its current decision (stored or
                // proposed) if it had none, so a pupil changed only through its target or reason
                // keeps that decision when it is counted and saved.
                if (!m_decisions.contains(id)) m_decisions[id] = decisionOf(id);
                m_targets[id] = classId;
                changed(id);
                refresh();
            });
    connect(m_list, &PromotionList::reasonEdited, this, [this](const QString& id, const QString& reason) {
        // Only the reason and the save button change: no row is touched while someone types.
        if (!m_decisions.contains(id)) m_decisions[id] = decisionOf(id);
        m_reasons[id] = reason;
        changed(id);
        // changed() has just set m_unsaved, so this is the rule refresh() applies to the save
        // button, used here without refresh() rebuilding the lines.
        if (!m_save->isBusy()) m_save->setEnabled(!m_loading && !m_loadError);
    });

    // load() clears every unsaved choice of the class shown before, without asking.
    connect(m_classChoice, &ChoiceCombo::valueChosen, this, [this](const QVariant& id) {
        m_classId = id.toString();
        load();
    });
    connect(m_recompute, &QPushButton::clicked, this, [this] { load(); });
    connect(m_save, &QPushButton::clicked, this, &PromotionScreen::saveDecisions);
    connect(m_apply, &QPushButton::clicked, this, &PromotionScreen::applyPassage);

    // The first refresh picks the page and, if there is a class, starts reading the first one.
    refresh();
}

bool PromotionScreen::stillShown() const {
    return isVisible();
}

// Without a current user m_role is none, so neither this nor isDirector() holds.
bool PromotionScreen::mayDecide() const {
    return m_role == UserRole::directeur || m_role == UserRole::enseignant;
}

bool PromotionScreen::isDirector() const {
    return m_role == UserRole::directeur;
}

// An entry in m_decisions wins. Otherwise the pupil gets the proposal from its result, and a pupil
// with no result proposes "redouble".
PromotionDecision PromotionScreen::decisionOf(const QString& studentId) const {
    const auto result = m_results.constFind(studentId);
    return m_decisions.value(
        studentId, promotion::proposedDecision(result == m_results.constEnd() ? std::nullopt : std::optional(*result)));
}

void PromotionScreen::refresh() {
    // The year's classes read in place (a large school has hundreds), and only their names and ids kept.
    QList<ChoiceCombo::Entry> entries;
    // When the provider holds no value yet, entries stays empty and the "no class" page shows
    // until the watch calls refresh() again.
    if (const std::vector<ClassModel>* classes = m_watch.watch(classListProvider).valueOrNull()) {
        entries.reserve(qsizetype(classes->size()));
        for (const ClassModel& c : *classes) entries.append({c.name, c.id});
    }
    const auto& user = m_watch.watch(currentUserProvider);
    m_role = user ? std::optional(user->role) : std::nullopt;

    if (entries.isEmpty()) {
        m_pages->setCurrentIndex(1);
        return;
    }
    m_pages->setCurrentIndex(0);
    // Only the first time a class exists. startLoad() is called here rather than load(), because
    // load() ends with refresh(), and that call would come back into this one.
    if (m_classId.isEmpty()) {
        // The first class, read from now on while the screen shows with its spinner.
        m_classId = entries.front().value.toString();
        if (const std::optional<QString> year = m_container.read(currentAcademicYearProvider)) {
            startLoad(*year, {});
        } else {
            m_loading = true;
            // With no year known yet, the spinner shows now and load() runs after this turn.
            // Finding no year, load() sets m_loading back to false.
            QTimer::singleShot(0, this, [this] { load(); });
        }
    }

    m_classChoice->setEntries(entries);
    m_classChoice->setValue(m_classId);
    // The class's pupils as the last load read them: each load reads them again.
    const std::vector<StudentModel>& pupils = m_pupils;
    // Only pupils with an entry in m_decisions count, and the maps are empty during a load, so the
    // subtitle then reads 0, 0 and 0. "oriente" and "exclu" are counted under none of the three.
    int admitted = 0, byDecision = 0, repeating = 0;
    for (const StudentModel& s : pupils) {
        const auto decision = m_decisions.constFind(s.id);
        if (decision == m_decisions.constEnd()) continue;
        admitted += *decision == PromotionDecision::admis;
        byDecision += *decision == PromotionDecision::admisParDecision;
        repeating += *decision == PromotionDecision::redouble;
    }
    m_page->setSubtitle(promotion::countsText(admitted, byDecision, repeating));

    m_recompute->setEnabled(!m_loading);
    m_save->setVisible(mayDecide());
    // Save is offered for unsaved edits and also for pupils without a stored record, whose
    // proposals are not in the store yet. A class freshly read with 5 such pupils opens with save
    // enabled. Save stays disabled while loading and after a failed load.
    if (!m_save->isBusy()) m_save->setEnabled((m_unsaved || m_unstored > 0) && !m_loading && !m_loadError);
    m_apply->setVisible(isDirector());
    // Apply does not depend on unsaved edits: it reads the stored decisions, not the screen's
    // maps.
    if (!m_apply->isBusy()) m_apply->setEnabled(!m_loading);

    // Once the load has read everything, the whole class shows at once: its rows are painted.
    const bool table = !m_loading && !m_loadError && !pupils.empty();
    m_spinner->setVisible(m_loading);
    m_loadErrorText->setVisible(!m_loading && m_loadError.has_value());
    m_loadErrorText->setText(m_loadError ? QStringLiteral("Erreur : ") + *m_loadError : QString());
    m_noPupil->setVisible(!m_loading && !m_loadError && pupils.empty());
    m_info->setVisible(table);
    if (!table) {
        m_list->hide();
        return;
    }
    m_list->setClasses(entries);
    std::vector<PromotionLine> lines;
    lines.reserve(pupils.size());
    for (const StudentModel& pupil : pupils) lines.push_back(lineOf(pupil));
    m_list->setLines(std::move(lines));
    m_list->show();
}

// A pupil missing from m_results gets no result and therefore a "redouble" proposal. Its target is
// none and its reason is empty when the maps hold nothing for it.
PromotionLine PromotionScreen::lineOf(const StudentModel& pupil) const {
    PromotionLine line{
        .pupilId = pupil.id, .name = pupil.fullName(), .repeating = pupil.isRepeating, .classId = pupil.classId};
    if (const auto result = m_results.constFind(pupil.id); result != m_results.constEnd()) line.result = *result;
    line.proposed = promotion::proposedDecision(line.result);
    line.decision = m_decisions.value(pupil.id, line.proposed);
    line.target = m_targets.value(pupil.id);
    line.reason = m_reasons.value(pupil.id);
    return line;
}

// m_order keeps the ids in order with no duplicates. After takeRead() it already holds every pupil
// read, so only an id outside the load is appended.
void PromotionScreen::changed(const QString& studentId) {
    if (!m_order.contains(studentId)) m_order << studentId;
    // Stays set until a save succeeds or a load ends or fails.
    m_unsaved = true;
}

// Even when there is nothing to read, loading ends and `then` still runs, so a caller waiting on
// it (carryOut) always gets its callback.
void PromotionScreen::load(std::function<void()> then) {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || m_classId.isEmpty()) {
        m_loading = false;
        refresh();
        if (then) then();
        return;
    }
    startLoad(*year, std::move(then));
    refresh();
}

void PromotionScreen::startLoad(const QString& year, std::function<void()> then) {
    // Each load gets a new number. A handler compares the number it captured with m_generation and
    // does nothing if they differ, so results from an older load or class are dropped.
    const quint64 generation = ++m_generation;
    m_afterLoad = std::move(then);
    m_loading = true;
    m_loadError.reset();
    // Unsaved edits are lost here: each load starts from what the store holds.
    m_order.clear();
    m_results.clear();
    m_decisions.clear();
    m_reasons.clear();
    m_targets.clear();
    clearLoad();
    m_unstored = 0;
    m_list->hide();
    m_list->setLines({});

    std::optional<WorkerConnection> connection;
    try {
        // The load stays in progress (spinner shown) until the deferred failLoad() runs. That call
        // is dropped if another load has started in the meantime.
        connection = WorkerConnection::of(*m_container.read(databaseProvider));
    } catch (const std::exception& e) {
        // Said once this turn is over: the load may start in the middle of a refresh.
        QTimer::singleShot(0, this, [this, generation, message = QString::fromUtf8(e.what())] {
            if (generation == m_generation) failLoad(message);
        });
        return;
    }
    // The class's pupils with their stored decisions, and the whole class's marks (in three reads, rather than
    // six for each pupil), are read on two workers side by side, each with a connection of its own: a class of
    // a thousand pupils takes a good part of a second, and the spinner keeps turning meanwhile. The pupils
    // come first, so that their rows are made (hidden) while the marks are read.
    const auto read = [this, generation](std::function<ClassRead()> work, std::function<void(ClassRead)> then) {
        auto* watcher = new QFutureWatcher<ClassRead>(this);  // goes with the screen
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, then] {
            // deleteLater because the watcher is still emitting the signal being handled.
            watcher->deleteLater();
            if (generation != m_generation) return;  // another class or a new load took over
            ClassRead result = watcher->future().takeResult();
            if (result.error)
                failLoad(messageOf(result.error));
            else
                then(std::move(result));
        });
        watcher->setFuture(runOnWorkers([work] {
            try {
                return work();
            } catch (...) {
                return ClassRead{.error = std::current_exception()};
            }
        }));
    };
    // Copied so that the workers read the class chosen when the load started, even if m_classId
    // changes while they run.
    const QString classId = m_classId;
    read(
        [connection = *connection, year, classId] {
            const std::unique_ptr<AppDatabase> database = connection.open();
            GradeRepository grades(*database);
            StudentRepository students(*database);
            ClassRead pupils;
            // The class's enrolled pupils, in name order.
            for (StudentModel& pupil : students.getAll(year, classId))
                if (pupil.status == StudentStatus::inscrit) pupils.pupils.push_back(std::move(pupil));
            pupils.stored = PromotionRepository(*database, grades, students).ofClass(year, classId);
            return pupils;
        },
        [this](ClassRead pupils) {
            m_pupils = std::move(pupils.pupils);
            m_stored.clear();
            for (PromotionModel& stored : pupils.stored) m_stored.insert(stored.studentId, std::move(stored));
            m_pupilsRead = true;
            // Whichever read finishes second calls takeRead(): m_pupilsRead marks the pupils as
            // arrived, and m_marks holding a value marks the marks.
            if (m_marks) takeRead();
        });
    read(
        [connection = *connection, year, classId] {
            const std::unique_ptr<AppDatabase> database = connection.open();
            GradeRepository grades(*database);
            StudentRepository students(*database);
            // The marks are read for the enrolled ids, independently of the pupils read on the
            // other worker.
            const std::vector<QString> pupils = students.enrolledIds(year, classId);
            // A large class's marks are most of the reading: its subjects are read in shares side by side, the
            // others each on a connection of its own. A small class is read at once, sooner than connections
            // are opened.
            const int shares = qsizetype(pupils.size()) >= kSharedReadPupils ? kMarkShares : 1;
            // Captures by reference, so each started share must be waited on (the get() calls
            // below) before this work returns.
            const auto share = [&connection, &year, &classId, &pupils, shares](int which) {
                const std::unique_ptr<AppDatabase> database = connection.open();
                GradeRepository grades(*database);
                StudentRepository students(*database);
                return PromotionRepository(*database, grades, students)
                    .classMarks(year, classId, pupils, which, shares);
            };
            std::vector<std::future<PromotionRepository::ClassMarks>> others;
            for (int which = 1; which < shares; ++which)
                others.push_back(startShare([&share, which] { return share(which); }));
            PromotionRepository::ClassMarks marks =
                PromotionRepository(*database, grades, students).classMarks(year, classId, pupils, 0, shares);
            // An exception from a share comes out of get() here and reaches the wrapper in `read`,
            // which fails the whole load.
            for (auto& other : others) PromotionRepository::addShare(marks, other.get());
            ClassRead read;
            read.results = PromotionRepository::annualResults(marks);
            return read;
        },
        [this](ClassRead marks) {
            m_marks = std::move(marks.results);
            if (m_pupilsRead) takeRead();
        });
}

// Fills m_order with every pupil in the order read. m_unstored counts the pupils without a stored
// record, whose decision is only the proposal. A pupil missing from the marks gets a
// default-constructed AnnualResult.
void PromotionScreen::takeRead() {
    // What each pupil shows, all at once (a few microseconds each).
    for (const StudentModel& pupil : m_pupils) {
        const AnnualResult result = m_marks->value(pupil.id);
        m_order << pupil.id;
        m_results.insert(pupil.id, result);
        if (const auto stored = m_stored.constFind(pupil.id); stored != m_stored.constEnd()) {
            m_decisions.insert(pupil.id, stored->decision);
            // A stored record without a reason shows an empty field.
            m_reasons.insert(pupil.id, stored->reason.value_or(QString()));
            m_targets.insert(pupil.id, stored->toClassId);
        } else {
            m_decisions.insert(pupil.id, promotion::proposedDecision(result));
            ++m_unstored;
        }
    }
    // The interim reads are freed once merged, so the next load begins from nothing.
    m_stored.clear();
    m_marks.reset();
    endLoad();
}

void PromotionScreen::endLoad() {
    m_loading = false;
    // The maps now hold what is stored plus proposals, and the proposals are counted by m_unstored
    // rather than flagged as edits.
    m_unsaved = false;
    refresh();
    // m_afterLoad is emptied before the callback runs, so a callback that starts another load sets
    // its own without it being cleared here.
    if (auto then = std::exchange(m_afterLoad, {})) then();
}

void PromotionScreen::clearLoad() {
    m_pupils.clear();
    m_pupilsRead = false;
    m_stored.clear();
    m_marks.reset();
}

void PromotionScreen::failLoad(const QString& message) {
    // Also drops the other worker's result if it is still on its way.
    ++m_generation;
    m_loading = false;
    m_unsaved = false;
    m_unstored = 0;
    m_loadError = message;
    clearLoad();
    m_list->hide();
    m_list->setLines({});
    refresh();
    MessageBars::showError(this, message);
    // The callback runs on failure too. carryOut's callback, for example, frees the apply button
    // either way.
    if (auto then = std::exchange(m_afterLoad, {})) then();
}

void PromotionScreen::saveDecisions() {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    // Nothing happens while loading or during a save in progress, or for a role that may not
    // decide.
    if (!year || m_classId.isEmpty() || !mayDecide() || m_loading || m_save->isBusy()) return;

    // Counts the pupils lacking a required reason. With two pupils moved away from their proposal
    // and one of them without a reason, the save stops and reports "1".
    int missing = 0;
    for (const QString& id : m_order) {
        const auto result = m_results.constFind(id);
        const PromotionDecision proposed =
            promotion::proposedDecision(result == m_results.constEnd() ? std::nullopt : std::optional(*result));
        if (promotion::reasonRequired(decisionOf(id), proposed) && !promotion::hasReason(m_reasons.value(id)))
            ++missing;
    }
    if (missing > 0) {
        MessageBars::show(this, QString::number(missing) +
                                    QStringLiteral(" décision(s) dérogatoire(s) sans motif. Renseignez-les avant "
                                                   "d'enregistrer."));
        return;
    }

    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<QString> author = m_container.read(currentUserNameProvider);
    std::vector<PromotionModel> records;
    for (const QString& id : m_order) {
        const PromotionDecision decision = decisionOf(id);
        const auto result = m_results.constFind(id);
        const QString reason = m_reasons.value(id).trimmed();
        // The id depends only on the year and the pupil, so a pupil has one record id per year
        // whatever the class.
        records.push_back(PromotionModel{
            .id = QStringLiteral("prm_") + *year + QLatin1Char('_') + id,
            .studentId = id,
            .academicYear = *year,
            .fromClassId = m_classId,
            .toClassId = decision == PromotionDecision::redouble ? std::optional(m_classId) : m_targets.value(id),
            .decision = decision,
            .annualAverage = result == m_results.constEnd() ? std::nullopt : result->annual(),
            .reason = reason.isEmpty() ? std::nullopt : std::optional(reason),
            .applied = false,
            .appliedAt = std::nullopt,
            .decidedBy = author,
            .createdAt = now,
        });
    }

    // The save runs on the GUI thread. The busy state is cleared on both paths before refresh()
    // re-enables the buttons.
    m_save->setBusy(true);
    try {
        m_container.read(promotionRepositoryProvider).saveAll(records);
    } catch (const std::exception& e) {
        m_save->setBusy(false);
        refresh();
        MessageBars::showError(this, QString::fromUtf8(e.what()));
        return;
    }
    m_save->setBusy(false);
    refresh::promotions(m_container, m_classId);
    m_unsaved = false;
    // Every pupil now has a stored record, so save is disabled until the next edit.
    m_unstored = 0;
    refresh();
    MessageBars::show(this, QString::number(records.size()) + QStringLiteral(" décisions enregistrées"));
}

// Works from the store, not from the screen's maps, so edits not yet saved are not applied.
void PromotionScreen::applyPassage() {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || m_classId.isEmpty() || !isDirector() || m_apply->isBusy()) return;
    // Checked before anything is read, so an unreadable year label stops the passage at once.
    const std::optional<QString> next = promotion::nextYear(*year);
    if (!next) {
        MessageBars::show(this, QStringLiteral("Passage impossible : l'année scolaire « ") + *year +
                                    QStringLiteral(" » ne se lit pas comme deux années (par exemple 2025-2026). "
                                                   "Corrigez-la dans les paramètres de l'établissement."));
        return;
    }

    std::vector<PromotionModel> pending;
    try {
        for (const PromotionModel& p : m_container.read(promotionRepositoryProvider).ofClass(*year, m_classId))
            if (!p.applied) pending.push_back(p);
    } catch (const std::exception& e) {
        MessageBars::showError(this, QString::fromUtf8(e.what()));
        return;
    }
    if (pending.empty()) {
        MessageBars::show(this, QStringLiteral("Aucune décision enregistrée à appliquer"));
        return;
    }
    // Only passing decisions need a receiving class. "redouble" was saved with this class, and
    // "oriente" and "exclu" need none.
    const auto withoutClass = std::count_if(pending.begin(), pending.end(), [](const PromotionModel& p) {
        return promotion::passes(p.decision) && !p.toClassId;
    });
    if (withoutClass > 0) {
        MessageBars::show(this, QString::number(withoutClass) +
                                    QStringLiteral(" élève(s) admis sans classe d'accueil. Choisissez-la avant "
                                                   "d'appliquer."));
        return;
    }

    auto* confirm =
        new ConfirmDialog(this, {.title = QStringLiteral("Appliquer le passage"),
                                 .text = QString::number(pending.size()) +
                                         QStringLiteral(" élèves vont changer de classe et basculer sur l'année ") +
                                         *next + QLatin1Char('.'),
                                 .confirmLabel = QStringLiteral("Appliquer")});
    confirm->setObjectName(QStringLiteral("applyPassageDialog"));
    confirm->setContentWidth(440);
    confirm->body()->addWidget(new InfoStrip(InfoStrip::Tone::Info,
                                             QStringLiteral("Les notes, paiements et présences de l'année écoulée "
                                                            "sont conservés : ils portent leur propre année."),
                                             confirm->card()));
    confirm->body()->addWidget(new InfoStrip(
        InfoStrip::Tone::Warning,
        QStringLiteral("Cette opération n'est pas réversible automatiquement. Faites une sauvegarde avant."),
        confirm->card()));
    theme::setVariant(confirm->confirmButton(), theme::ButtonVariant::Navy);
    // The list and the year are copied into the callback, which applies them only when the dialog
    // returns true.
    confirm->openFor(this, [this, pending, next = *next](const DialogResult& result) {
        if (result.valueAs<bool>().value_or(false)) carryOut(pending, next);
    });
}

void PromotionScreen::carryOut(const std::vector<PromotionModel>& pending, const QString& nextYear) {
    // Copied before the reload replaces m_pupils: the moved pupils will not be read again, and
    // their names are needed for the failure list.
    const std::vector<StudentModel> pupils = m_pupils;
    m_apply->setBusy(true);
    PromotionOutcome outcome;
    try {
        outcome = m_container.read(promotionRepositoryProvider).apply(pending, nextYear);
    } catch (const std::exception& e) {
        m_apply->setBusy(false);
        MessageBars::showError(this, QString::fromUtf8(e.what()));
        return;
    }
    // The pupils moved out of the year, and their decisions now read applied.
    refresh::pupils(m_container);
    refresh::promotions(m_container, m_classId);
    // The apply button is freed only after the reload, whether the reload ends, fails or has
    // nothing to read.
    load([this, outcome, pupils] {
        m_apply->setBusy(false);
        refresh();
        MessageBars::show(this, promotion::outcomeText(outcome), std::chrono::seconds(5));
        if (!outcome.failures.isEmpty()) showFailures(outcome.failures, pupils);
    });
}

// Names each failure from the pupils as they were before the passage, falling back to the student
// id when none matches.
void PromotionScreen::showFailures(const QList<PromotionFailure>& failures, const std::vector<StudentModel>& pupils) {
    QStringList lines;
    lines << QString::number(failures.size()) +
                 QStringLiteral(" décision(s) n'ont pas pu être appliquées ; elles restent en attente :");
    for (const PromotionFailure& failure : failures) {
        QString name = failure.decision.studentId;
        for (const StudentModel& s : pupils)
            if (s.id == failure.decision.studentId) name = s.fullName();
        lines << QStringLiteral("• ") + name + QStringLiteral(" : ") + failure.message;
    }
    auto* dialog = new ModalDialog(this, QStringLiteral("Décisions non appliquées"));
    dialog->setObjectName(QStringLiteral("promotionFailures"));
    dialog->setContentWidth(460);
    auto* text = new QLabel(lines.join(QLatin1Char('\n')), dialog->card());
    text->setObjectName(QStringLiteral("promotionFailuresText"));
    // Plain text, so that names and messages are never read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dialog->body()->addWidget(text);
    QPushButton* close = dialog->addAction(QStringLiteral("Fermer"), theme::ButtonVariant::Primary);
    close->setObjectName(QStringLiteral("promotionFailuresClose"));
    connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->finishWith(true); });
    // The dialog is closed by its button, so the result needs no handling.
    dialog->openFor(this, [](const DialogResult&) {});
}

}  // namespace tav

#include "moc_promotion_screen.cpp"
