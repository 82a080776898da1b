#include "presentation/screens/services/services_screen.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/summary_providers.h"
#include "presentation/screens/services/kind_tabs.h"
#include "presentation/screens/services/service_card.h"
#include "presentation/screens/services/service_form_dialog.h"
#include "presentation/screens/services/service_kind.h"
#include "presentation/screens/services/subscription_dialog.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/confirm_dialog.h"
#include "presentation/widgets/empty_state.h"
#include "presentation/widgets/message_bars.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/state_pane.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kColumnWidth = 1180;

QIcon plusIcon() {
    return theme::icon(u"plus", theme::surface, 16);
}

}  // namespace

ServicesScreen::ServicesScreen(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_page(new PageScaffold(QStringLiteral("Services"), this)),
      m_tabs(new KindTabs),
      m_body(new StatePane),
      m_list(new QWidget),
      m_listLayout(new QVBoxLayout(m_list)),
      m_empty(new EmptyState(QIcon(), QString())) {
    setObjectName(QStringLiteral("servicesScreen"));
    m_body->setObjectName(QStringLiteral("servicesBody"));
    m_list->setObjectName(QStringLiteral("serviceList"));
    m_empty->setObjectName(QStringLiteral("servicesEmpty"));
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(12);
    m_listLayout->addStretch(1);
    m_body->setContent(m_list);
    m_body->setEmpty(m_empty);
    m_page->setBarBottom(m_tabs);
    m_page->setBody(m_body, PageScaffold::Body::Scroll, kColumnWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    connect(m_tabs, &KindTabs::kindChosen, this, &ServicesScreen::setKind);
    refresh();
}

void ServicesScreen::setKind(ServiceType kind) {
    if (kind == m_kind) return;
    m_kind = kind;
    m_tabs->setKind(kind);
    refresh();
}

ServiceCard* ServicesScreen::card(const QString& serviceId) const {
    return static_cast<ServiceCard*>(m_cards.find(serviceId));
}

bool ServicesScreen::canEdit() {
    const auto& user = m_watch.watch(currentUserProvider);
    return user && user->role == UserRole::directeur;
}

void ServicesScreen::refresh() {
    const ServiceKind& texts = ServiceKind::of(m_kind);
    const auto& revenue = m_watch.watch(servicesRevenueProvider);
    const qint64 expected = revenue.isError() ? 0 : revenue.valueOr(0);
    m_page->setSubtitle(QStringLiteral("Recette mensuelle attendue : ") + Formatters::montant(expected) +
                        QStringLiteral(" FCFA"));

    const bool edit = canEdit();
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
    if (m_create) m_create->setText(QStringLiteral("Nouvelle ") + texts.noun);

    // The texts are built one way for the three kinds.
    m_empty->setIcon(ServiceKind::icon(m_kind, theme::hint, 56));
    m_empty->setTexts(QStringLiteral("Aucune ") + texts.noun + QStringLiteral(" enregistrée"),
                      QStringLiteral("Créez vos ") + texts.plural + QStringLiteral(" avant d'y inscrire les élèves."));
    if (edit) {
        if (!m_empty->action())
            connect(m_empty->setAction(QString(), plusIcon()), &QPushButton::clicked, this,
                    [this] { openServiceForm(std::nullopt); });
        m_empty->setAction(QStringLiteral("Créer une ") + texts.noun, plusIcon());
    } else if (m_empty->action()) {
        m_empty->removeAction();
    }

    const auto& services = m_watch.watch(servicesByTypeProvider(m_kind));
    const std::vector<ServiceModel> list =
        services.isError() ? std::vector<ServiceModel>{} : services.valueOr(std::vector<ServiceModel>{});
    showServices(list, edit);
}

void ServicesScreen::showServices(const std::vector<ServiceModel>& services, bool edit) {
    // The write controls are made with the cards: a change of rights makes them anew.
    if (edit != m_cardsEditable) {
        m_cards.clear();
        m_cardsEditable = edit;
    }
    m_services.clear();
    QStringList keys;
    for (const ServiceModel& service : services) {
        keys << service.id;
        m_services.insert(service.id, service);
    }
    const QList<QWidget*> cards = m_cards.sync(
        keys,
        [this, edit](const QString& id) -> QWidget* {
            auto* card = new ServiceCard(m_container, m_services.value(id), edit);
            connect(card, &ServiceCard::editRequested, this, [this](const ServiceModel& s) { openServiceForm(s); });
            connect(card, &ServiceCard::deleteRequested, this, &ServicesScreen::confirmDelete);
            connect(card, &ServiceCard::subscribeRequested, this, &ServicesScreen::openSubscription);
            return card;
        },
        [this](QWidget* card, const QString& id) {
            static_cast<ServiceCard*>(card)->setService(m_services.value(id));
        });
    for (int i = 0; i < cards.size(); ++i) {
        m_listLayout->removeWidget(cards[i]);
        m_listLayout->insertWidget(i, cards[i]);
        cards[i]->show();
    }
    if (services.empty())
        m_body->showEmpty();
    else
        m_body->showContent();
}

void ServicesScreen::openServiceForm(const std::optional<ServiceModel>& service) {
    const auto year = m_container.read(currentAcademicYearProvider);
    if (!year) return;
    const ServiceType kind = m_kind;
    auto* form = new ServiceFormDialog(m_container, kind, *year, service, this);
    form->openFor(this, [this, kind, service](const DialogResult& result) {
        if (!result.valueAs<bool>().value_or(false)) return;
        m_container.invalidate(servicesByTypeProvider(kind));
        m_container.invalidate(servicesRevenueProvider);
        if (service) m_container.invalidate(serviceOccupancyProvider(service->id));
    });
}

void ServicesScreen::openSubscription(const ServiceModel& service) {
    auto* dialog = new SubscriptionDialog(m_container, service, this);
    dialog->openFor(this, [this, dialog, id = service.id](const DialogResult& result) {
        if (!result.valueAs<bool>().value_or(false)) return;
        m_container.invalidate(serviceSubscriptionsProvider(id));
        m_container.invalidate(serviceOccupancyProvider(id));
        m_container.invalidate(servicesRevenueProvider);
        // The pupils' own lists of services (the payments screen) follow too.
        for (const QString& pupil : dialog->subscribedIds())
            m_container.invalidate(studentSubscriptionsProvider(pupil));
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
            if (yes) remove(service);
        });
}

void ServicesScreen::remove(const ServiceModel& service) {
    bool deleted = false;
    try {
        deleted = m_container.read(serviceRepositoryProvider).deleteService(service.id);
    } catch (...) {
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
        return;
    }
    m_container.invalidate(servicesByTypeProvider(service.type));
    m_container.invalidate(servicesRevenueProvider);
    MessageBars::show(
        this, deleted ? QStringLiteral("Supprimé") : QStringLiteral("Désactivé : des élèves y étaient inscrits"));
}

}  // namespace tav

#include "moc_services_screen.cpp"
