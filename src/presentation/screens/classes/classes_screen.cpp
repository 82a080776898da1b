/*
 * Shows the year's classes as a card grid and runs their creation, editing and deletion. refresh
 * is the watcher's callback: it reads the year, the signed-in user and the class list, adds or
 * removes the director's buttons, and hands the list to showClasses, which keeps one card per
 * class identifier. Cards and the create buttons lead to openForm or confirmDelete. A successful
 * write ends by refreshing the shared class list rather than by editing the cards directly.
 */
#include "presentation/screens/classes/classes_screen.h"

#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/screens/classes/class_card.h"
#include "presentation/screens/classes/class_form_dialog.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/layout/card_grid.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/message_bars.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kCardWidth = 320;
constexpr int kCardHeight = 176;

QIcon plusIcon() {
    return theme::icon(u"plus", Qt::white, 16);
}

}  // namespace

ClassesScreen::ClassesScreen(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_page(new PageScaffold(QStringLiteral("Classes"), this)),
      m_body(new StatePane),
      m_grid(new CardGrid(kCardWidth, kCardHeight)),
      m_empty(new EmptyState(theme::icon(u"classes", theme::hint, 56), QStringLiteral("Aucune classe pour cette année"),
                             QStringLiteral("Créez vos classes avant d'inscrire les élèves."))) {
    setObjectName(QStringLiteral("classesScreen"));
    m_body->setObjectName(QStringLiteral("classesBody"));
    m_grid->setObjectName(QStringLiteral("classGrid"));
    m_empty->setObjectName(QStringLiteral("classesEmpty"));
    // The StatePane switches between the grid, the empty state, a loading view and an error, as
    // refresh and showClasses ask.
    m_body->setContent(m_grid);
    m_body->setEmpty(m_empty);
    m_page->setBody(m_body, PageScaffold::Body::Scroll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    // The first refresh fills the screen; the watch calls inside it tie later refreshes to the
    // year, the user and the class list.
    refresh();
}

QString ClassesScreen::refusalText(qint64 enrolled, const QString& className) {
    return QStringLiteral("Impossible : ") + QString::number(enrolled) +
           QStringLiteral(" élève(s) sont inscrits dans ") + className + QLatin1Char('.');
}

bool ClassesScreen::canEdit() {
    // Watching the user here makes a change of user or role run refresh again, so the buttons
    // follow it; with no user there is no editing.
    const auto& user = m_watch.watch(currentUserProvider);
    return user && user->role == UserRole::directeur;
}

void ClassesScreen::refresh() {
    const auto year = m_watch.watch(currentAcademicYearProvider);
    m_page->setSubtitle(QStringLiteral("Année scolaire ") + year.value_or(QString()));

    const bool edit = canEdit();
    // The create button is made the first time editing is allowed and deleted once it is not, so
    // repeated refreshes never add a second one.
    if (edit && !m_create) {
        m_create = new QPushButton(plusIcon(), QStringLiteral("Nouvelle classe"));
        m_create->setObjectName(QStringLiteral("newClassButton"));
        theme::setVariant(m_create, theme::ButtonVariant::Primary);
        connect(m_create, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
        m_page->addAction(m_create);
    } else if (!edit && m_create) {
        delete m_create;
        m_create = nullptr;
    }
    // The empty state's button follows the same rule and also opens a blank form.
    if (edit && !m_empty->action()) {
        connect(m_empty->setAction(QStringLiteral("Créer la première classe"), plusIcon()), &QPushButton::clicked, this,
                [this] { openForm(std::nullopt); });
    } else if (!edit && m_empty->action()) {
        m_empty->removeAction();
    }

    const auto& classes = m_watch.watch(classListProvider);
    // The list's state picks the view: loading, the error's message, or the cards.
    classes.when([this] { m_body->showLoading(); },
                 [this](const state::AsyncError& e) { m_body->showError(e.message()); },
                 [this](const std::vector<ClassModel>& list) { showClasses(list); });
}

void ClassesScreen::showClasses(const std::vector<ClassModel>& list) {
    // m_classes is rebuilt before the sync so that both callbacks, which look up classes by
    // identifier, see this refresh's versions.
    m_classes.clear();
    QStringList keys;
    for (const ClassModel& c : list) {
        keys << c.id;
        m_classes.insert(c.id, c);
    }
    // keys keep the list's order; the first callback makes a card for an identifier, and the
    // second hands an existing card the newest version of its class.
    m_grid->sync(
        keys,
        [this](const QString& id) {
            auto* card = new ClassCard(m_container, m_classes.value(id), m_grid);
            connect(card, &ClassCard::editRequested, this, [this](const ClassModel& c) { openForm(c); });
            connect(card, &ClassCard::deleteRequested, this, [this](const ClassModel& c) { confirmDelete(c); });
            return card;
        },
        [this](QWidget* card, const QString& id) { static_cast<ClassCard*>(card)->setClass(m_classes.value(id)); });
    if (list.empty())
        m_body->showEmpty();
    else
        m_body->showContent();
}

void ClassesScreen::openForm(const std::optional<ClassModel>& schoolClass) {
    // Without a current academic year no form opens, since every class is saved under that year.
    const auto year = m_container.read(currentAcademicYearProvider);
    if (!year) return;
    auto* form = new ClassFormDialog(m_container, schoolClass, *year, this);
    form->openFor(this, [this](const DialogResult& result) {
        // Only a save (result true) reloads the classes; a cancel or a dismissal leaves the list
        // as it is.
        if (result.valueAs<bool>().value_or(false)) refresh::classes(m_container);
    });
}

void ClassesScreen::confirmDelete(const ClassModel& schoolClass) {
    qint64 enrolled = 0;
    // The headcount is asked of the repository at the moment of deletion, not taken from the card;
    // if that query fails, its message is shown and nothing is deleted.
    try {
        enrolled = m_container.read(classRepositoryProvider).countStudents(schoolClass.id);
    } catch (...) {
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
        return;
    }
    // With even one pupil enrolled, the class stays and the refusal gives the count; only an empty
    // class reaches the question.
    if (enrolled >= 1) {
        MessageBars::show(this, refusalText(enrolled, schoolClass.name));
        return;
    }
    // The callback holds its own copy of schoolClass, so the answer acts on the class named in the
    // question even if a refresh rebuilds the cards meanwhile.
    ConfirmDialog::ask(this,
                       {.title = QStringLiteral("Supprimer la classe"),
                        .text = QStringLiteral("Supprimer définitivement ") + schoolClass.name + QStringLiteral(" ?"),
                        .confirmLabel = QStringLiteral("Supprimer"),
                        .destructive = true},
                       [this, schoolClass](bool yes) {
                           if (yes) remove(schoolClass);
                       });
}

void ClassesScreen::remove(const ClassModel& schoolClass) {
    try {
        // A failed removal shows its error and refreshes nothing.
        m_container.read(classRepositoryProvider).removeWithTimetable(schoolClass.id);
    } catch (...) {
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
        return;
    }
    refresh::classes(m_container);
    // Its lessons went with it.
    refresh::timetable(m_container, schoolClass.id);
}

}  // namespace tav

#include "moc_classes_screen.cpp"
