#include "presentation/screens/services/service_card.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/shown_value.h"
#include "presentation/providers/summary_providers.h"
#include "presentation/screens/services/service_kind.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/menu_button.h"
#include "presentation/widgets/message_bars.h"
#include "presentation/widgets/pill.h"
#include "presentation/widgets/thin_progress_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kRightColumn = 190;
const QString kSeparator = QStringLiteral("  ·  ");

}  // namespace

ServiceCard::ServiceCard(state::Container& container, const ServiceModel& service, bool canEdit, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_service(service),
      m_canEdit(canEdit),
      // Every part is made in the widget that holds it: moving a made widget into another styles it again.
      m_header(new QWidget(this)),
      m_expand(new QToolButton(m_header)),
      m_name(new ElidedLabel(m_header)),
      m_full(new Pill(QStringLiteral("Complet"), Pill::Tone::Red, m_header)),
      m_info(new ElidedLabel(m_header)),
      m_places(nullptr),
      m_bar(nullptr),
      m_body(new QWidget(this)),
      m_detailsHeading(new QLabel(m_body)),
      m_details(new QLabel(m_body)),
      m_subscribersTitle(new QLabel(m_body)),
      m_chips(new QWidget(m_body)),
      m_none(new QLabel(QStringLiteral("Aucun élève inscrit"), m_body)) {
    auto* right = new QWidget(m_header);
    m_places = new QLabel(right);
    m_bar = new ThinProgressBar(6, right);
    setObjectName(QStringLiteral("serviceCard"));
    m_expand->setObjectName(QStringLiteral("expandButton"));
    m_name->setObjectName(QStringLiteral("serviceName"));
    m_full->setObjectName(QStringLiteral("fullBadge"));
    m_info->setObjectName(QStringLiteral("serviceInfo"));
    m_places->setObjectName(QStringLiteral("placesText"));
    m_bar->setObjectName(QStringLiteral("placesBar"));
    m_details->setObjectName(QStringLiteral("serviceDetails"));
    m_subscribersTitle->setObjectName(QStringLiteral("subscribersTitle"));
    m_chips->setObjectName(QStringLiteral("subscriberChips"));
    m_none->setObjectName(QStringLiteral("noSubscriber"));

    m_expand->setAutoRaise(true);
    m_expand->setIconSize(QSize(18, 18));
    m_expand->setCursor(Qt::PointingHandCursor);
    m_expand->setFocusPolicy(Qt::StrongFocus);
    connect(m_expand, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    m_name->setFont(theme::font(15, QFont::DemiBold));
    // As wide as the name while there is room, so that "Complet" follows it; cut when there is not.
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_name->setColour(theme::ink);
    m_info->setFont(theme::font(13));
    m_info->setColour(theme::muted);
    m_places->setFont(theme::font(13, QFont::DemiBold));
    m_places->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* nameLine = new QHBoxLayout;
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->setSpacing(8);
    nameLine->addWidget(m_name, 0);
    nameLine->addWidget(m_full, 0, Qt::AlignVCenter);
    nameLine->addStretch(1);
    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(4);
    titles->addLayout(nameLine);
    titles->addWidget(m_info);

    right->setFixedWidth(kRightColumn);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(6);
    rightLayout->addWidget(m_places);
    rightLayout->addWidget(m_bar);

    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(12, 14, 16, 14);
    header->setSpacing(12);
    header->addWidget(m_expand, 0, Qt::AlignVCenter);
    header->addLayout(titles, 1);
    header->addWidget(right, 0, Qt::AlignVCenter);
    if (m_canEdit) {
        // Every tile shows the same icons: drawn once, not once per tile.
        static const QIcon person = theme::icon(u"person-add", theme::surface, 16);
        m_subscribe = new QPushButton(person, QStringLiteral("Inscrire"), m_header);
        m_subscribe->setObjectName(QStringLiteral("subscribeButton"));
        theme::setVariant(m_subscribe, theme::ButtonVariant::Primary);
        connect(m_subscribe, &QPushButton::clicked, this, [this] { emit subscribeRequested(m_service); });
        m_menu = new MenuButton(m_header);
        m_menu->setObjectName(QStringLiteral("serviceMenu"));
        connect(m_menu->addEntry(QStringLiteral("Modifier"), QStringLiteral("editAction")), &QAction::triggered, this,
                [this] { emit editRequested(m_service); });
        connect(m_menu->addEntry(QStringLiteral("Supprimer"), QStringLiteral("deleteAction")), &QAction::triggered,
                this, [this] { emit deleteRequested(m_service); });
        header->addWidget(m_subscribe, 0, Qt::AlignVCenter);
        header->addWidget(m_menu, 0, Qt::AlignVCenter);
    }
    m_header->setCursor(Qt::PointingHandCursor);

    theme::setTextStyle(m_detailsHeading, theme::TextStyle::FieldLabel);
    m_details->setWordWrap(true);
    m_details->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_details, theme::TextStyle::Body);
    theme::setTextStyle(m_subscribersTitle, theme::TextStyle::Heading);
    theme::setTextStyle(m_none, theme::TextStyle::Muted);
    new FlowLayout(m_chips, 8, 8);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(46, 0, 16, 16);
    body->setSpacing(8);
    body->addWidget(m_detailsHeading);
    body->addWidget(m_details);
    body->addSpacing(4);
    body->addWidget(m_subscribersTitle);
    body->addWidget(m_chips);
    body->addWidget(m_none);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_body);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    setExpanded(false);
    setService(service);
}

QString ServiceCard::placesText(const ServiceOccupancy& occupancy) {
    if (occupancy.capacity < 1) return QString::number(occupancy.used) + QStringLiteral(" inscrits");
    return QString::number(occupancy.used) + QStringLiteral(" / ") + QString::number(occupancy.capacity) +
           QStringLiteral(" places");
}

void ServiceCard::setService(const ServiceModel& service) {
    m_service = service;
    const ServiceKind& kind = ServiceKind::of(service.type);
    m_name->setText(service.name);
    const QString details = service.details.value_or(QString()).trimmed();
    m_detailsHeading->setText(kind.detailsHeading);
    m_details->setText(details);
    m_detailsHeading->setVisible(!details.isEmpty());
    m_details->setVisible(!details.isEmpty());
    refresh();
}

void ServiceCard::setExpanded(bool expanded) {
    m_expanded = expanded;
    // The chips are made when the tile first opens: a closed tile costs the same with 5 subscribers or 500.
    if (expanded && !m_chipsShown) showSubscribers();
    m_body->setVisible(expanded);
    static const QIcon up = theme::icon(u"chevron-up", theme::muted, 18);
    static const QIcon down = theme::icon(u"chevron-down", theme::muted, 18);
    m_expand->setIcon(expanded ? up : down);
    m_expand->setToolTip(expanded ? QStringLiteral("Replier") : QStringLiteral("Déplier"));
}

void ServiceCard::refresh() {
    const ServiceOccupancy occupancy =
        shownOr(m_watch.watch(serviceOccupancyProvider(m_service.id)), ServiceOccupancy{});
    const std::vector<TeacherModel>& staff = shownRef(m_watch.watch(teacherListProvider));

    const bool full = occupancy.isFull();
    m_full->setVisible(full);
    QStringList info{Formatters::montant(m_service.monthlyFee) + QStringLiteral(" FCFA/mois")};
    if (m_service.registrationFee > 0)
        info << QStringLiteral("inscription ") + Formatters::montant(m_service.registrationFee) + QStringLiteral(" F");
    if (m_service.supervisorId) {
        for (const TeacherModel& member : staff)
            if (member.id == *m_service.supervisorId) info << member.fullName();
    }
    m_info->setText(info.join(kSeparator));

    m_places->setText(placesText(occupancy));
    theme::setTextColour(m_places, full ? theme::error : theme::ink);
    m_bar->setVisible(occupancy.capacity >= 1);
    m_bar->setRatio(occupancy.ratio());
    m_bar->setColour(full ? theme::error : theme::primary);
    if (m_subscribe) m_subscribe->setEnabled(!full);

    // The subscribers not ended are the places taken: a closed tile reads no subscription.
    m_subscribersTitle->setText(QStringLiteral("Élèves inscrits (") + QString::number(occupancy.used) +
                                QLatin1Char(')'));
    m_chips->setVisible(occupancy.used > 0);
    m_none->setVisible(occupancy.used == 0);
    m_chipsShown = false;
    if (m_expanded) showSubscribers();
}

void ServiceCard::showSubscribers() {
    m_chipsShown = true;
    m_subscribers.clear();
    for (const SubscriptionModel& s :
         shownOr(m_watch.watch(serviceSubscriptionsProvider(m_service.id)), std::vector<SubscriptionModel>{}))
        if (s.status != SubscriptionStatus::termine) m_subscribers.push_back(s);
    const std::vector<SubscriptionModel>& subscribers = m_subscribers;
    // Names come from the year's pupils, whatever the pupils screen is filtering on.
    const QHash<QString, QString> names =
        shownOr(m_watch.watch(serviceSubscriberNamesProvider(m_service.id)), QHash<QString, QString>{});

    auto* flow = static_cast<FlowLayout*>(m_chips->layout());
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const SubscriptionModel& subscription : subscribers) {
        auto* chip = new Pill(QString(), Pill::Tone::Outlined, m_chips);
        chip->setObjectName(QStringLiteral("subscriberChip"));
        QList<Pill::Part> parts{{names.value(subscription.studentId, QStringLiteral("—"))}};
        if (const QString detail = subscription.detail.value_or(QString()); !detail.isEmpty())
            parts.append({detail, theme::muted});
        if (subscription.discountPercent > 0)
            parts.append({QStringLiteral("-") + QString::number(subscription.discountPercent) + QLatin1Char('%'),
                          theme::primary});
        chip->setParts(parts);
        if (subscription.status == SubscriptionStatus::suspendu)
            chip->setLook({theme::ink, theme::warningBackground, theme::border});
        if (m_canEdit) {
            chip->setClosable(true);
            connect(chip, &Pill::closeClicked, this, [this, subscription] { removeSubscription(subscription); });
        }
        flow->addWidget(chip);
    }
}

void ServiceCard::removeSubscription(const SubscriptionModel& subscription) {
    try {
        m_container.read(serviceRepositoryProvider).deleteSubscription(subscription.id);
    } catch (...) {
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
        return;
    }
    m_container.invalidate(serviceSubscriptionsProvider(m_service.id));
    m_container.invalidate(serviceOccupancyProvider(m_service.id));
    m_container.invalidate(servicesRevenueProvider);
    // The pupil's own list of services (the payments screen) follows too.
    m_container.invalidate(studentSubscriptionsProvider(subscription.studentId));
}

void ServiceCard::mousePressEvent(QMouseEvent* event) {
    // Taken here so that the release comes back: a click on the header opens or closes the tile.
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ServiceCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint())) {
        setExpanded(!m_expanded);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ServiceCard::paintEvent(QPaintEvent*) {
    theme::paintCard(this);
}

}  // namespace tav

#include "moc_service_card.cpp"
