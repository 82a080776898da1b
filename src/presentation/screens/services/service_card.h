#pragma once

#include "data/models/service_model.h"
#include "platform/state/state.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace tav {

class ElidedLabel;
class MenuButton;
class Pill;
class ThinProgressBar;

// One service of the services screen, as a tile that opens to show its details and its subscribers:
// the name (with "Complet" when every place is taken), the monthly fee, the registration fee and the
// supervisor, the places taken with a bar (or only a count without a capacity); for the director
// "Inscrire", a menu with "Modifier" and "Supprimer", and a cross on each subscriber's chip that removes
// the subscription at once. It follows the service's occupancy and subscriptions, its subscribers' names and
// the staff by itself; the chips are made when the tile is first opened. Children: "serviceName", "fullBadge",
// "serviceInfo", "placesText", "placesBar", "subscribeButton", "serviceMenu" (with "editAction", "deleteAction"),
// "expandButton", "serviceDetails", "subscribersTitle", "subscriberChips" (one "subscriberChip" Pill each),
// "noSubscriber". objectName "serviceCard".
class ServiceCard : public QWidget {
    Q_OBJECT
public:
    ServiceCard(state::Container& container, const ServiceModel& service, bool canEdit, QWidget* parent = nullptr);

    void setService(const ServiceModel& service);
    const ServiceModel& service() const { return m_service; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // "3 / 10 places", or "3 inscrits" without a capacity.
    static QString placesText(const ServiceOccupancy& occupancy);

signals:
    void editRequested(const tav::ServiceModel& service);
    void deleteRequested(const tav::ServiceModel& service);
    void subscribeRequested(const tav::ServiceModel& service);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    void showSubscribers();
    void removeSubscription(const SubscriptionModel& subscription);

    state::Container& m_container;
    state::Watcher m_watch;
    ServiceModel m_service;
    bool m_canEdit;
    bool m_expanded = false;
    std::vector<SubscriptionModel> m_subscribers;  // not ended, in the store's order
    bool m_chipsShown = false;                     // the chips show m_subscribers

    QWidget* m_header;
    QToolButton* m_expand;
    ElidedLabel* m_name;
    Pill* m_full;
    ElidedLabel* m_info;
    QLabel* m_places;
    ThinProgressBar* m_bar;
    QPushButton* m_subscribe = nullptr;
    MenuButton* m_menu = nullptr;
    QWidget* m_body;
    QLabel* m_detailsHeading;
    QLabel* m_details;
    QLabel* m_subscribersTitle;
    QWidget* m_chips;
    QLabel* m_none;
};

}  // namespace tav
