#pragma once

#include "data/models/service_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/form_dialog.h"

#include <QDateTime>
#include <QStringList>

class QLabel;

namespace tav {

class CandidateList;
class CandidateModel;
class DateField;
class ErrorBox;
class InfoStrip;
class InputField;
class SearchField;

// "Inscrire à <service>": several of the year's enrolled pupils subscribed at once, with one detail, one
// discount (0 to 100 %) and one start date. "Inscrire" stays off while nobody is ticked or while the
// choice would overfill the service ("La capacité de 10 places serait dépassée."). A pupil subscribed
// meanwhile is counted as already there. After the writes the dialog answers true and says how many
// pupils it subscribed; a failed write shows "Erreur : …" in the red box and keeps the choice.
// Children: "serviceHeader", "detailField", "discountField", "startField", "candidateSearch",
// "capacityStrip", "candidateList", "subscriptionError", "selectionCount", "cancelButton",
// "subscribeButton". objectName "subscriptionDialog".
class SubscriptionDialog : public FormDialog {
    Q_OBJECT
public:
    SubscriptionDialog(state::Container& container, const ServiceModel& service, QWidget* parent = nullptr);

    // "3 élève(s) inscrit(s)", or "2 inscrit(s), 1 déjà présent(s)".
    static QString outcomeText(int subscribed, int alreadyThere);

    CandidateModel* candidates() const { return m_model; }
    bool overCapacity() const;
    // The pupils this dialog subscribed (for the screen to refresh their own lists).
    const QStringList& subscribedIds() const { return m_subscribed; }

private:
    void refresh();
    void refreshChoice();
    void submit() override;

    state::Container& m_container;
    state::Watcher m_watch;
    ServiceModel m_service;
    ServiceOccupancy m_occupancy;
    bool m_occupancyKnown = false;
    QDateTime m_start;
    QStringList m_subscribed;

    QLabel* m_header;
    InputField* m_detail;
    InputField* m_discount;
    DateField* m_startField;
    SearchField* m_search;
    InfoStrip* m_capacity;
    CandidateModel* m_model;
    CandidateList* m_list;
    ErrorBox* m_error;
    QLabel* m_count;
};

}  // namespace tav
