/*
 * Shows the year's services of one kind as tiles, made lazily as they come into view. A Watcher
 * reruns refresh() whenever a provider it watched changes. refresh() reads the revenue, the user's
 * role and the kind's services, then adjusts the create button. showServices() rebuilds the id
 * list and calls makeCards(), which syncs the first m_made tiles through KeyedWidgets and lets a
 * fixed-height placeholder stand for the rest. makeWhatIsSeen(), driven by the list's Show and
 * Resize events and by the enclosing scroll bar, raises m_made as the view reaches further down.
 * Dialogs opened from tiles call refresh::services or refresh::subscriptions after a successful
 * write.
 */
#include "presentation/screens/services/services_screen.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/summary_providers.h"
#include "presentation/screens/services/kind_tabs.h"
#include "presentation/screens/services/service_card.h"
#include "presentation/screens/services/service_form_dialog.h"
#include "presentation/screens/services/service_kind.h"
#include "presentation/screens/services/subscription_dialog.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/message_bars.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {
namespace {

// Maximum width of the page body, handed to PageScaffold::setBody.
constexpr int kColumnWidth = 1180;
// Made at once: more closed tiles than the window's own 1280 x 720 shows.
constexpr int kFirstCards = 8;

// White plus icon shared by the header's create button and the empty state's action. A new QIcon
// is built on each call.
QIcon plusIcon() {
    return theme::icon(u"plus", theme::surface, 16);
}

}  // namespace

// Members initialise in the class's declaration order, not in this list's order. m_rowFocus comes
// last in the class and is built with m_list, so it must stay declared after m_list.
ServicesScreen::ServicesScreen(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_page(new PageScaffold(QStringLiteral("Services"), this)),
      m_tabs(new KindTabs),
      m_body(new StatePane),
      m_list(new QWidget),
      m_listLayout(new QVBoxLayout(m_list)) {
    setObjectName(QStringLiteral("servicesScreen"));
    m_body->setObjectName(QStringLiteral("servicesBody"));
    m_list->setObjectName(QStringLiteral("serviceList"));
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(12);
    // The stretch stays the last item. Tiles are inserted at their index before it, and m_rest
    // goes just before it.
    m_listLayout->addStretch(1);
    // Lets eventFilter learn when the list is shown or resized, which is when the visible region
    // becomes known.
    m_list->installEventFilter(this);
    m_body->setContent(m_list);
    m_page->setBarBottom(m_tabs);
    m_page->setBody(m_body, PageScaffold::Body::Scroll, kColumnWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    connect(m_tabs, &KindTabs::kindChosen, this, &ServicesScreen::setKind);
    // This first call registers every watch, so later provider changes reach refresh() through
    // m_watch.
    refresh();
}

// Choosing the current kind again does nothing. A new kind resets m_made, so its list starts again
// from the first screenful.
void ServicesScreen::setKind(ServiceType kind) {
    if (kind == m_kind) return;
    m_kind = kind;
    m_made = 0;
    m_tabs->setKind(kind);
    refresh();
}

ServiceCard* ServicesScreen::card(const QString& serviceId) const {
    return static_cast<ServiceCard*>(m_cards.find(serviceId));
}

// Watching here makes a role change rerun refresh(). With no user, nobody can edit.
bool ServicesScreen::canEdit() {
    const auto& user = m_watch.watch(currentUserProvider);
    return user && user->role == UserRole::directeur;
}

void ServicesScreen::refresh() {
    const ServiceKind& texts = ServiceKind::of(m_kind);
    const auto& revenue = m_watch.watch(servicesRevenueProvider);
    // An error or a value not loaded yet both show as 0 in the subtitle.
    const qint64 expected = revenue.isError() ? 0 : revenue.valueOr(0);
    m_page->setSubtitle(QStringLiteral("Recette mensuelle attendue : ") + Formatters::montant(expected) +
                        QStringLiteral(" FCFA"));

    const bool edit = canEdit();
    // The create button is made only while the user can edit and is deleted when rights are lost.
    // It is not just hidden.
    if (edit && !m_create) {
        m_create = new QPushButton(plusIcon(), QString());
        m_create->setObjectName(QStringLiteral("newServiceButton"));
        theme::setVariant(m_create, theme::ButtonVariant::Primary);
        connect(m_create, &QPushButton::clicked, this, [this] { openServiceForm(std::nullopt); });
        m_page->addAction(m_create);
    } else if (!edit && m_create) {
        delete m_create;
        m_create = nullptr;
    }
    // The label follows the current kind on every refresh, for example "Nouvelle ligne" on the
    // transport tab.
    if (m_create) m_create->setText(QStringLiteral("Nouvelle ") + texts.noun);

    const auto& services = m_watch.watch(servicesByTypeProvider(m_kind));
    const std::vector<ServiceModel> list =
        services.isError() ? std::vector<ServiceModel>{} : services.valueOr(std::vector<ServiceModel>{});
    showServices(list, edit);
}

void ServicesScreen::showServices(const std::vector<ServiceModel>& services, bool edit) {
    // The write controls are made with the cards: a change of rights makes them anew.
    if (edit != m_cardsEditable) {
        // Drops every tile, so the next sync builds them again with the new edit flag.
        m_cards.clear();
        m_cardsEditable = edit;
    }
    m_services.clear();
    m_keys.clear();
    for (const ServiceModel& service : services) {
        m_keys << service.id;
        m_services.insert(service.id, service);
    }
    // With a duplicated id only one tile is made. m_services keeps the model inserted last for
    // that id.
    m_keys.removeDuplicates();
    // Keeps as many tiles as before, with at least eight. For example, 20 services with 12 made
    // gives 12 again, and 3 services is clamped to 3 inside makeCards.
    makeCards(std::max(m_made, kFirstCards));
    makeWhatIsSeen();
    if (services.empty()) {
        showEmpty(edit);
        m_body->showEmpty();
    } else {
        m_body->showContent();
    }
}

void ServicesScreen::showEmpty(bool edit) {
    // Made the first time a kind has no service: a screen with services never needs it.
    if (!m_empty) {
        m_empty = new EmptyState(QIcon(), QString());
        m_empty->setObjectName(QStringLiteral("servicesEmpty"));
        m_body->setEmpty(m_empty);
    }
    // The texts are built one way for the three kinds.
    const ServiceKind& texts = ServiceKind::of(m_kind);
    // The icon and texts are set on every call because the kind may have changed since the empty
    // state was made.
    m_empty->setIcon(ServiceKind::icon(m_kind, theme::hint, 56));
    m_empty->setTexts(QStringLiteral("Aucune ") + texts.noun + QStringLiteral(" enregistrée"),
                      QStringLiteral("Créez vos ") + texts.plural + QStringLiteral(" avant d'y inscrire les élèves."));
    if (edit) {
        // The click is connected only on the pass where the action does not exist yet, so repeated
        // refreshes do not stack handlers.
        if (!m_empty->action()) {
            QPushButton* action = m_empty->setAction(QString(), plusIcon());
            connect(action, &QPushButton::clicked, this, [this] { openServiceForm(std::nullopt); });
        }
        m_empty->setAction(QStringLiteral("Créer une ") + texts.noun, plusIcon());
    } else if (m_empty->action()) {
        m_empty->removeAction();
    }
}

void ServicesScreen::makeCards(int count) {
    // Never more tiles than services. This value also decides how much room m_rest keeps.
    m_made = std::min(count, int(m_keys.size()));
    // What the calls below keep reads the screen's own services, never a caller's locals.
    const QList<QWidget*> cards = m_cards.sync(
        m_keys.mid(0, m_made),
        [this](const QString& id) -> QWidget* {
            auto* card = new ServiceCard(m_container, m_services.value(id), m_cardsEditable, m_list);
            connect(card, &ServiceCard::editRequested, this, [this](const ServiceModel& s) { openServiceForm(s); });
            connect(card, &ServiceCard::deleteRequested, this, &ServicesScreen::confirmDelete);
            connect(card, &ServiceCard::subscribeRequested, this, &ServicesScreen::openSubscription);
            return card;
        },
        [this](QWidget* card, const QString& id) {
            // An existing tile gets the fresh model for its id rather than being rebuilt.
            static_cast<ServiceCard*>(card)->setService(m_services.value(id));
        });
    m_shownCards = cards;
    for (int i = 0; i < cards.size(); ++i) {
        // A tile already in its place stays: moving it lays the whole list out and paints it again.
        if (m_listLayout->indexOf(cards[i]) != i) {
            m_listLayout->removeWidget(cards[i]);
            m_listLayout->insertWidget(i, cards[i]);
        }
        cards[i]->show();
    }
    // The tiles not made yet are closed ones: their room keeps the scroll bar true to the list.
    const int left = int(m_keys.size()) - m_made;
    // Assumes every tile is as tall as the first. For example, a hint of 140 and a spacing of 12
    // give a pitch of 152. With 20 services and 8 made, m_rest is 12 × 152 − 12 = 1812 high. The
    // layout adds the last 12 as the spacing before m_rest.
    const int pitch = cards.isEmpty() ? 0 : cards.first()->sizeHint().height() + m_listLayout->spacing();
    if (left > 0 && pitch > 0 && !m_rest) {
        m_rest = new QWidget(m_list);
        m_rest->setObjectName(QStringLiteral("serviceListRest"));
        m_listLayout->insertWidget(m_listLayout->count() - 1, m_rest);
    }
    // When every tile was made from the start, no placeholder is ever created.
    if (!m_rest) return;
    m_rest->setFixedHeight(std::max(0, left * pitch - m_listLayout->spacing()));
    // Hidden once every tile is made. Its height is already 0 then.
    m_rest->setVisible(left > 0 && pitch > 0);
}

void ServicesScreen::makeWhatIsSeen() {
    // Nothing to do when every tile exists. A hidden list has no visible region to measure.
    if (m_made >= m_keys.size() || !m_list->isVisible()) return;
    const QRect seen = m_list->visibleRegion().boundingRect();
    const QWidget* first = m_cards.find(m_keys.value(0));
    if (seen.isEmpty() || !first) return;
    const int pitch = std::max(1, first->sizeHint().height() + m_listLayout->spacing());
    // The tiles in view and the next one.
    const int needed = seen.bottom() / pitch + 2;
    if (needed > m_made) makeCards(needed);
}

bool ServicesScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
        // Only at the first Show: the list has no scroll area above it before it is placed. The
        // flag keeps the scroll bar from being connected twice.
        if (!m_followingScroll && event->type() == QEvent::Show) {
            for (QWidget* above = m_list->parentWidget(); above; above = above->parentWidget()) {
                if (auto* area = qobject_cast<QAbstractScrollArea*>(above)) {
                    m_followingScroll = true;
                    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                            &ServicesScreen::makeWhatIsSeen);
                    break;
                }
            }
        }
        // Once laid out: what is in view is known then.
        QTimer::singleShot(0, this, &ServicesScreen::makeWhatIsSeen);
    }
    return QWidget::eventFilter(watched, event);
}

void ServicesScreen::openServiceForm(const std::optional<ServiceModel>& service) {
    const auto year = m_container.read(currentAcademicYearProvider);
    // Without a current academic year no form opens, because the dialog needs one.
    if (!year) return;
    // Copied so the refresh targets the kind the form was opened for, even if the tab changes
    // while the form is open.
    const ServiceType kind = m_kind;
    auto* form = new ServiceFormDialog(m_container, kind, *year, service, this);
    form->openFor(this, [this, kind, service](const DialogResult& result) {
        // Only an answer of true, given after a save, refreshes. A cancelled or closed form gives
        // no value and counts as false.
        if (result.valueAs<bool>().value_or(false))
            refresh::services(m_container, kind, service ? std::optional(service->id) : std::nullopt);
    });
}

void ServicesScreen::openSubscription(const ServiceModel& service) {
    auto* dialog = new SubscriptionDialog(m_container, service, this);
    // The callback reads the ids the dialog recorded, so only the pupils actually written are
    // refreshed.
    dialog->openFor(this, [this, dialog, id = service.id](const DialogResult& result) {
        if (result.valueAs<bool>().value_or(false)) refresh::subscriptions(m_container, id, dialog->subscribedIds());
    });
}

void ServicesScreen::confirmDelete(const ServiceModel& service) {
    ConfirmDialog::ask(
        this,
        {.title = QStringLiteral("Supprimer ") + service.name,
         .text = QStringLiteral("Si des élèves y sont inscrits, la ligne sera simplement désactivée pour "
                                "conserver leur historique de paiement."),
         .confirmLabel = QStringLiteral("Supprimer"),
         .destructive = true},
        [this, service](bool yes) {
            // Removal happens only after the user confirms.
            if (yes) remove(service);
        });
}

void ServicesScreen::remove(const ServiceModel& service) {
    bool deleted = false;
    try {
        // Going by the message below, true means the service was removed and false means it was
        // deactivated because pupils were subscribed.
        deleted = m_container.read(serviceRepositoryProvider).deleteService(service.id);
    } catch (...) {
        // On a throw, the error shows in a message bar and nothing is refreshed.
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
        return;
    }
    // Uses the service's own type rather than m_kind, so the right kind's list is invalidated.
    refresh::services(m_container, service.type, service.id);
    MessageBars::show(
        this, deleted ? QStringLiteral("Supprimé") : QStringLiteral("Désactivé : des élèves y étaient inscrits"));
}

}  // namespace tav

#include "moc_services_screen.cpp"
