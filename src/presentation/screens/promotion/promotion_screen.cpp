#include "presentation/screens/promotion/promotion_screen.h"

#include "platform/error/error.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/promotion/promotion_row.h"
#include "presentation/screens/promotion/promotion_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/choice_combo.h"
#include "presentation/widgets/confirm_dialog.h"
#include "presentation/widgets/empty_state.h"
#include "presentation/widgets/info_strip.h"
#include "presentation/widgets/message_bars.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/row_widget_list.h"
#include "presentation/widgets/spinner.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tav {
namespace {

// Each turn of the event loop computes the averages of a few pupils, so the spinner keeps turning.
constexpr int kStepBudgetMs = 12;

const QList<ColumnSpec>& columns() {
    static const QList<ColumnSpec> specs{
        {.header = QStringLiteral("Élève"), .share = 1, .minWidth = 200},
        {.header = QStringLiteral("T1"), .width = 72},
        {.header = QStringLiteral("T2"), .width = 72},
        {.header = QStringLiteral("T3"), .width = 72},
        {.header = QStringLiteral("Annuelle"), .width = 92},
        {.header = QStringLiteral("Décision"), .width = 170},
        {.header = QStringLiteral("Classe d'accueil"), .width = 190},
    };
    return specs;
}

}  // namespace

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
    m_list = new RowWidgetList(body);
    m_list->setObjectName(QStringLiteral("promotionList"));
    m_list->setColumns(columns(), RowWidgetList::Header::Painted);
    column->addWidget(m_list);
    // The rows paint their lists from it until they need real ones.
    m_choiceLook = new PromotionChoiceLook(m_list);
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

    connect(m_classChoice, &ChoiceCombo::valueChosen, this, [this](const QVariant& id) {
        m_classId = id.toString();
        load();
    });
    connect(m_recompute, &QPushButton::clicked, this, [this] { load(); });
    connect(m_save, &QPushButton::clicked, this, &PromotionScreen::saveDecisions);
    connect(m_apply, &QPushButton::clicked, this, &PromotionScreen::applyPassage);

    refresh();
}

bool PromotionScreen::stillShown() const {
    return isVisible();
}

bool PromotionScreen::mayDecide() const {
    return m_role == UserRole::directeur || m_role == UserRole::enseignant;
}

bool PromotionScreen::isDirector() const {
    return m_role == UserRole::directeur;
}

std::vector<StudentModel> PromotionScreen::classPupils() const {
    // The class's own enrolled pupils, read for the class alone.
    if (m_classId.isEmpty()) return {};
    return m_container.read(classStudentsProvider(m_classId)).valueOr({});
}

PromotionDecision PromotionScreen::decisionOf(const QString& studentId) const {
    const auto result = m_results.constFind(studentId);
    return m_decisions.value(
        studentId, promotion::proposedDecision(result == m_results.constEnd() ? std::nullopt : std::optional(*result)));
}

void PromotionScreen::refresh() {
    // The year's classes read in place (a large school has hundreds), and only their names and ids kept.
    QList<ChoiceCombo::Entry> entries;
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
    if (m_classId.isEmpty()) {
        // The first class is loaded once this first frame is drawn.
        m_classId = entries.front().value.toString();
        m_loading = true;
        QTimer::singleShot(0, this, [this] { load(); });
    }

    m_classChoice->setEntries(entries);
    m_classChoice->setValue(m_classId);
    m_watch.watch(classStudentsProvider(m_classId));

    const std::vector<StudentModel> pupils = classPupils();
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
    if (!m_save->isBusy()) m_save->setEnabled((m_unsaved || m_unstored > 0) && !m_loading && !m_loadError);
    m_apply->setVisible(isDirector());
    if (!m_apply->isBusy()) m_apply->setEnabled(!m_loading);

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

    QHash<QString, const StudentModel*> byId;
    QStringList keys;
    for (const StudentModel& s : pupils) {
        byId.insert(s.id, &s);
        keys << s.id;
    }
    const auto view = [&](const QString& id) {
        const StudentModel& pupil = *byId.value(id);
        PromotionRow::View v;
        v.pupil = pupil;
        if (const auto result = m_results.constFind(id); result != m_results.constEnd()) v.result = *result;
        v.proposed = promotion::proposedDecision(v.result);
        v.decision = m_decisions.value(id, v.proposed);
        v.target = m_targets.value(id);
        v.reason = m_reasons.value(id);
        v.classes = entries;
        return v;
    };
    m_list->sync(
        keys,
        [&](const QString& id) -> QWidget* {
            // Made inside the list: a row that changes parent later is restyled, losing its colours.
            auto* row = new PromotionRow(m_list->columns(), m_choiceLook, m_list);
            connect(row, &PromotionRow::decisionChosen, this, [this, id](PromotionDecision decision) {
                if (!m_order.contains(id)) m_order << id;
                m_decisions[id] = decision;
                m_unsaved = true;
                refresh();
            });
            connect(row, &PromotionRow::targetChosen, this, [this, id](const std::optional<QString>& classId) {
                if (!m_order.contains(id)) m_order << id;
                if (!m_decisions.contains(id)) m_decisions[id] = decisionOf(id);
                m_targets[id] = classId;
                m_unsaved = true;
                refresh();
            });
            connect(row, &PromotionRow::reasonEdited, this, [this, id](const QString& reason) {
                // Only the reason and the save button change: no row is touched while someone types.
                if (!m_order.contains(id)) m_order << id;
                if (!m_decisions.contains(id)) m_decisions[id] = decisionOf(id);
                m_reasons[id] = reason;
                m_unsaved = true;
                if (!m_save->isBusy()) m_save->setEnabled(!m_loading && !m_loadError);
            });
            row->setView(view(id));
            return row;
        },
        [&](QWidget* row, const QString& id) { static_cast<PromotionRow*>(row)->setView(view(id)); });
    // Shown once filled: each row shown in a list already on screen lays the whole page out again.
    m_list->show();
}

void PromotionScreen::load(std::function<void()> then) {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || m_classId.isEmpty()) {
        m_loading = false;
        refresh();
        if (then) then();
        return;
    }
    const quint64 generation = ++m_generation;
    m_afterLoad = std::move(then);
    m_loading = true;
    m_loadError.reset();
    m_loadYear = *year;
    m_order.clear();
    m_results.clear();
    m_decisions.clear();
    m_reasons.clear();
    m_targets.clear();
    m_stored.clear();
    m_unstored = 0;

    try {
        const auto& pupils = m_container.read(classStudentsProvider(m_classId));
        if (!pupils.hasValue()) {
            if (const auto* error = pupils.error()) throw Error(error->message());
            // Still on its way: try again in a moment.
            QTimer::singleShot(50, this, [this, generation] {
                if (generation == m_generation) load(std::exchange(m_afterLoad, {}));
            });
            refresh();
            return;
        }
        m_loadPupils = classPupils();
        for (PromotionModel& stored : m_container.read(promotionRepositoryProvider).ofClass(*year, m_classId))
            m_stored.insert(stored.studentId, std::move(stored));
    } catch (const std::exception& e) {
        failLoad(QString::fromUtf8(e.what()));
        return;
    }
    refresh();
    QTimer::singleShot(0, this, [this, generation] { loadStep(generation, 0); });
}

void PromotionScreen::loadStep(quint64 generation, int index) {
    if (generation != m_generation) return;  // another class or a new load took over
    QElapsedTimer clock;
    clock.start();
    const int count = int(m_loadPupils.size());
    if (index == 0) {
        // The whole class's marks in three reads, rather than six reads for each pupil.
        std::vector<QString> ids;
        ids.reserve(m_loadPupils.size());
        for (const StudentModel& pupil : m_loadPupils) ids.push_back(pupil.id);
        try {
            m_loadResults =
                m_container.read(promotionRepositoryProvider).classAnnualResults(m_loadYear, m_classId, ids);
        } catch (const std::exception& e) {
            failLoad(QString::fromUtf8(e.what()));
            return;
        }
    }
    for (; index < count; ++index) {
        const StudentModel& pupil = m_loadPupils[size_t(index)];
        const AnnualResult result = m_loadResults.value(pupil.id);
        m_order << pupil.id;
        m_results.insert(pupil.id, result);
        if (const auto stored = m_stored.constFind(pupil.id); stored != m_stored.constEnd()) {
            m_decisions.insert(pupil.id, stored->decision);
            m_reasons.insert(pupil.id, stored->reason.value_or(QString()));
            m_targets.insert(pupil.id, stored->toClassId);
        } else {
            m_decisions.insert(pupil.id, promotion::proposedDecision(result));
            ++m_unstored;
        }
        if (clock.elapsed() >= kStepBudgetMs && index + 1 < count) {
            QTimer::singleShot(0, this, [this, generation, next = index + 1] { loadStep(generation, next); });
            return;
        }
    }
    m_loading = false;
    m_unsaved = false;
    m_loadPupils.clear();
    m_loadResults.clear();
    m_stored.clear();
    refresh();
    if (auto then = std::exchange(m_afterLoad, {})) then();
}

void PromotionScreen::failLoad(const QString& message) {
    ++m_generation;
    m_loading = false;
    m_unsaved = false;
    m_unstored = 0;
    m_loadError = message;
    m_loadPupils.clear();
    m_loadResults.clear();
    m_stored.clear();
    refresh();
    MessageBars::showError(this, message);
    if (auto then = std::exchange(m_afterLoad, {})) then();
}

void PromotionScreen::saveDecisions() {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || m_classId.isEmpty() || !mayDecide() || m_loading || m_save->isBusy()) return;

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
    m_container.invalidate(classPromotionsProvider(m_classId));
    m_unsaved = false;
    m_unstored = 0;
    refresh();
    MessageBars::show(this, QString::number(records.size()) + QStringLiteral(" décisions enregistrées"));
}

void PromotionScreen::applyPassage() {
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year || m_classId.isEmpty() || !isDirector() || m_apply->isBusy()) return;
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
    confirm->openFor(this, [this, pending, next = *next](const DialogResult& result) {
        if (result.valueAs<bool>().value_or(false)) carryOut(pending, next);
    });
}

void PromotionScreen::carryOut(const std::vector<PromotionModel>& pending, const QString& nextYear) {
    const std::vector<StudentModel> pupils = classPupils();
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
    m_container.invalidate(studentListProvider);
    m_container.invalidate(classPromotionsProvider(m_classId));
    load([this, outcome, pupils] {
        m_apply->setBusy(false);
        refresh();
        MessageBars::show(this, promotion::outcomeText(outcome), std::chrono::seconds(5));
        if (!outcome.failures.isEmpty()) showFailures(outcome.failures, pupils);
    });
}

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
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dialog->body()->addWidget(text);
    QPushButton* close = dialog->addAction(QStringLiteral("Fermer"), theme::ButtonVariant::Primary);
    close->setObjectName(QStringLiteral("promotionFailuresClose"));
    connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->finishWith(true); });
    dialog->openFor(this, [](const DialogResult&) {});
}

}  // namespace tav

#include "moc_promotion_screen.cpp"
