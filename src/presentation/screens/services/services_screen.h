#pragma once

#include "data/models/service_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/lists/keyed_widgets.h"
#include "presentation/widgets/lists/row_focus.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace tav {

class EmptyState;
class KindTabs;
class PageScaffold;
class ServiceCard;
class StatePane;

// The "Services" section: the year's canteen formulas, transport lines and dormitories, one kind at a time
// (Cantine first each time the section opens), as tiles with their fees, places and subscribers, and what
// every service should bring in a month. Only the director creates, edits, deletes and subscribes.
// Children: "pageScaffold" (subtitle "pageSubtitle" holds the expected revenue), "newServiceButton"
// (director only), "kindTabs", "servicesBody" (a StatePane), "serviceList" holding one "serviceCard" per
// service, "servicesEmpty" (made when a kind has none) with its "emptyStateAction" (director only). objectName
// "servicesScreen".
//
// The tiles are made as they come into view (the first screenful at once, the rest while scrolling), the
// list keeping the room of those not made yet: a large school's twenty canteen formulas cost the tiles
// one sees. The list is one Tab stop: Tab goes along the current tile's controls, the arrow keys from tile to
// tile (End makes the tiles down to the last).
class ServicesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ServicesScreen(state::Container& container, QWidget* parent = nullptr);

    ServiceType kind() const { return m_kind; }
    void setKind(ServiceType kind);
    // The service's tile; none while it is not made yet.
    ServiceCard* card(const QString& serviceId) const;
    QStringList cardIds() const { return m_cards.keys(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    bool canEdit();
    void showServices(const std::vector<ServiceModel>& services, bool edit);
    void showEmpty(bool edit);
    // Makes the tiles of the first `count` services, and keeps the room of the others.
    void makeCards(int count);
    // Makes the tiles down to the one after those in view.
    void makeWhatIsSeen();
    void openServiceForm(const std::optional<ServiceModel>& service);
    void openSubscription(const ServiceModel& service);
    void confirmDelete(const ServiceModel& service);
    void remove(const ServiceModel& service);

    state::Container& m_container;
    state::Watcher m_watch;
    ServiceType m_kind = ServiceType::cantine;
    bool m_cardsEditable = false;
    PageScaffold* m_page;
    KindTabs* m_tabs;
    QPushButton* m_create = nullptr;
    StatePane* m_body;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    EmptyState* m_empty = nullptr;  // made when first needed
    QWidget* m_rest = nullptr;      // the room of the tiles not made yet, made when first needed
    KeyedWidgets m_cards;
    QList<QWidget*> m_shownCards;  // the tiles made, in order
    QHash<QString, ServiceModel> m_services;
    QStringList m_keys;  // every service shown, in order
    int m_made = 0;      // tiles of m_keys made, from the first
    bool m_followingScroll = false;
    RowFocus m_rowFocus{m_list,
                        {.made = [this] { return m_shownCards; },
                         .count = [this] { return int(m_keys.size()); },
                         .make = [this](int tiles) { makeCards(tiles); }}};
};

}  // namespace tav
