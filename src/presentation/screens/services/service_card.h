#pragma once

#include "data/models/service_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/lists/list_navigation.h"

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tav {

class MenuButton;
class RowFocus;

// One service of the services screen, as a tile that opens to show its details and its subscribers:
// the name (with "Complet" when every place is taken), the monthly fee, the registration fee and the
// supervisor, the places taken with a bar (or only a count without a capacity); for the director
// "Inscrire", a menu with "Modifier" and "Supprimer", and a cross on each subscriber's chip that removes
// the subscription at once. It follows the service's occupancy and subscriptions, its subscribers' names and
// the staff by itself.
//
// The header's texts, badge and bar are painted by the tile (a cut name or line shows whole in a tooltip);
// only what takes the focus is a widget. What the tile shows when open is made when it is first opened.
// Children: "expandButton", "subscribeButton", "serviceMenu" (with "editAction", "deleteAction"); once
// opened "serviceBody" with "serviceDetails", "subscribersTitle", "subscriberChips" (one "subscriberChip"
// Pill each), "noSubscriber". objectName "serviceCard".
class ServiceCard : public QWidget {
    Q_OBJECT
public:
    ServiceCard(state::Container& container, const ServiceModel& service, bool canEdit, QWidget* parent = nullptr);
    ~ServiceCard() override;

    void setService(const ServiceModel& service);
    const ServiceModel& service() const { return m_service; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // "3 / 10 places", or "3 inscrits" without a capacity.
    static QString placesText(const ServiceOccupancy& occupancy);

    // What the header shows.
    QString nameText() const { return m_service.name; }
    QString shownName() const;  // the name as drawn at the present width
    QRect nameArea() const;
    QRect infoArea() const;
    QString infoText() const { return m_info; }
    QString shownPlaces() const { return m_places; }
    QColor placesColour() const;
    bool showsFullBadge() const { return m_full; }
    bool showsBar() const { return m_capacity >= 1; }
    double barRatio() const;
    QColor barColour() const;
    // "Élèves inscrits (3)", shown once the tile is open.
    QString subscribersTitle() const { return m_subscribersTitle; }

signals:
    void editRequested(const tav::ServiceModel& service);
    void deleteRequested(const tav::ServiceModel& service);
    void subscribeRequested(const tav::ServiceModel& service);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class Painted;

    void refresh();
    void makeBody();
    void showDetails();
    void showSubscribers();
    void removeSubscription(const SubscriptionModel& subscription);
    QRect headerRect() const;
    // Sets the painted items' sizes from the texts.
    void measure();

    state::Container& m_container;
    state::Watcher m_watch;
    ServiceModel m_service;
    bool m_canEdit;
    bool m_expanded = false;
    std::vector<SubscriptionModel> m_subscribers;  // not ended, in the store's order
    bool m_chipsShown = false;                     // the chips show m_subscribers

    // The header as shown.
    QString m_info;
    QString m_places;
    QString m_subscribersTitle;
    bool m_full = false;
    qint64 m_used = 0;
    qint64 m_capacity = 0;
    double m_ratio = 0;

    QHBoxLayout* m_header;
    QVBoxLayout* m_titles;
    QHBoxLayout* m_nameLine;
    Painted* m_nameItem;
    Painted* m_badgeItem;
    Painted* m_infoItem;
    Painted* m_rightItem;
    QToolButton* m_expand;
    QPushButton* m_subscribe = nullptr;
    MenuButton* m_menu = nullptr;
    QVBoxLayout* m_layout;
    // Made when the tile first opens.
    QWidget* m_body = nullptr;
    QLabel* m_detailsHeading = nullptr;
    QLabel* m_details = nullptr;
    QLabel* m_subscribersLabel = nullptr;
    QWidget* m_chips = nullptr;
    QList<QWidget*> m_chipList;             // the chips, in order
    std::unique_ptr<RowFocus> m_chipFocus;  // the chips as one stop of the tile
    QLabel* m_none = nullptr;
    // The header as one painted button: a click on it opens or closes the tile, without taking the focus.
    lists::PaintedItems m_headerButton{this, [this](const QPoint& at) { return headerRect().contains(at) ? 0 : -1; },
                                       [this](int) { return headerRect(); }, lists::PaintedItems::PressFocus::Leaves};
};

}  // namespace tav
