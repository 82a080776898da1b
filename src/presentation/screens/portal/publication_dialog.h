#pragma once

#include "core/sync/publication_service.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/modal_dialog.h"

#include <QDateTime>

#include <optional>

class QPushButton;
class QStackedWidget;

namespace tav {

class BusyButton;
class PublicationGathering;
class PublicationProgressView;
class PublicationResultView;
class PublicationSummaryView;

// "Publier vers le portail": from its first frame it gathers, step by step, what the portal receives for the
// current year, shows the counts and the date of the last publication, and on "Publier" (only while
// online) sends everything in one signed request (PublicationService::publier, to the server of
// publicationServerProvider). A success is stored as the last publication ("derniere_publication");
// a failure leaves it as it was. A failed result is final: trying again means opening the dialog anew.
// It answers false from "Annuler", the success from "Fermer". Closing it while it gathers abandons the
// gathering; it cannot be closed while the request runs.
// Children: "publicationViews" (the progress, summary and result views), "publicationCancel",
// "publicationSend", "publicationClose". objectName "publicationDialog".
class PublicationDialog : public ModalDialog {
    Q_OBJECT
public:
    PublicationDialog(state::Container& container, QWidget* parent);
    ~PublicationDialog() override;

    bool isPreparing() const { return !m_payload.has_value(); }
    bool isPublishing() const { return m_publishing; }
    const std::optional<PublicationPayload>& payload() const { return m_payload; }
    const std::optional<PublicationResult>& result() const { return m_result; }
    PublicationGathering* gathering() const { return m_gathering; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void gathered();
    void publier();
    void published(const PublicationResult& result);
    void updateButtons();

    state::Container& m_container;
    state::Watcher m_watch;
    bool m_started = false;
    bool m_online = false;
    bool m_publishing = false;
    std::optional<QDateTime> m_last;
    std::optional<PublicationPayload> m_payload;
    std::optional<PublicationResult> m_result;

    PublicationGathering* m_gathering;
    QStackedWidget* m_views;
    PublicationProgressView* m_progress;
    PublicationSummaryView* m_summary;
    PublicationResultView* m_outcome;
    QPushButton* m_cancel;
    BusyButton* m_send;
    QPushButton* m_close;
};

}  // namespace tav
