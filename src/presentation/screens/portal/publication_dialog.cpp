/*
 * Runs the dialog through three views stacked in one QStackedWidget: progress while the data is
 * gathered, the summary once gathering finishes, and the result once the request answers. Its
 * state is m_payload (the gathered data), m_publishing (the request is running), m_result (the
 * answer) and m_online. updateButtons derives every button's visibility and enabled state from
 * these four. The watcher calls refresh again when the connectivity provider changes, so "Publier"
 * follows the connection. The request's answer comes back on the application's thread through
 * published.
 */
#include "presentation/screens/portal/publication_dialog.h"

#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/network_providers.h"
#include "presentation/providers/publication_providers.h"
#include "presentation/screens/portal/last_publication.h"
#include "presentation/screens/portal/publication_gathering.h"
#include "presentation/screens/portal/publication_views.h"
#include "presentation/widgets/buttons/busy_button.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tav {

PublicationDialog::PublicationDialog(state::Container& container, QWidget* parent)
    : ModalDialog(parent, QStringLiteral("Publier vers le portail")),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_gathering(new PublicationGathering(container, this)) {
    setObjectName(QStringLiteral("publicationDialog"));
    setContentWidth(460);

    m_views = new QStackedWidget;
    m_views->setObjectName(QStringLiteral("publicationViews"));
    m_progress = new PublicationProgressView;
    m_summary = new PublicationSummaryView;
    m_outcome = new PublicationResultView;
    // The first widget added to a QStackedWidget becomes its current one, so the progress view
    // shows first.
    m_views->addWidget(m_progress);
    m_views->addWidget(m_summary);
    m_views->addWidget(m_outcome);
    body()->addWidget(m_views);

    m_cancel = addAction(QStringLiteral("Annuler"));
    m_cancel->setObjectName(QStringLiteral("publicationCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Clicks are ignored while the request runs, on top of the button being disabled.
        if (!m_publishing) finishWith(false);
    });
    m_send = new BusyButton(QStringLiteral("Publier"), theme::ButtonVariant::Primary);
    m_send->setObjectName(QStringLiteral("publicationSend"));
    connect(m_send, &QPushButton::clicked, this, &PublicationDialog::publier);
    addActionWidget(m_send);
    m_close = addAction(QStringLiteral("Fermer"), theme::ButtonVariant::Primary);
    m_close->setObjectName(QStringLiteral("publicationClose"));
    // "Fermer" stays hidden until there is a result; updateButtons then shows it in place of the
    // other two buttons.
    m_close->hide();
    // The dialog answers true only when a result exists and it succeeded; a failure closes with
    // false.
    connect(m_close, &QPushButton::clicked, this, [this] { finishWith(m_result && m_result->success); });

    connect(m_gathering, &PublicationGathering::stepChanged, m_progress, &PublicationProgressView::setStep);
    connect(m_gathering, &PublicationGathering::failed, m_progress, &PublicationProgressView::setError);
    connect(m_gathering, &PublicationGathering::finished, this, &PublicationDialog::gathered);

    // Sets the initial state before the first show: online read, and "Publier" disabled since
    // there is no payload yet.
    refresh();
}

PublicationDialog::~PublicationDialog() = default;

void PublicationDialog::showEvent(QShowEvent* event) {
    ModalDialog::showEvent(event);
    // A dialog hidden and shown again neither restarts the gathering nor reads the date again.
    if (m_started) return;
    m_started = true;
    // The date is read before gathering ends, because gathered passes it to the summary.
    m_last = LastPublication::read();
    // Once the first frame is drawn.
    QTimer::singleShot(0, m_gathering, &PublicationGathering::start);
}

void PublicationDialog::refresh() {
    // Reading through the watcher gives the current value, and its changes come back through
    // refresh.
    m_online = m_watch.watch(canSyncProvider);
    m_summary->setOnline(m_online);
    updateButtons();
}

void PublicationDialog::gathered() {
    // The payload is copied here; from now on isPreparing answers false and "Publier" can be
    // enabled.
    m_payload = m_gathering->payload();
    m_summary->setContent(m_last, *m_payload);
    m_views->setCurrentWidget(m_summary);
    updateButtons();
}

void PublicationDialog::updateButtons() {
    // Before a result, "Annuler" and "Publier" show; after it, "Fermer" alone.
    m_cancel->setVisible(!m_result);
    m_send->setVisible(!m_result);
    m_close->setVisible(m_result.has_value());
    m_cancel->setEnabled(!m_publishing);
    // While publishing, the enabled state of "Publier" is left as it is, since the button shows as
    // busy.
    if (!m_publishing) m_send->setEnabled(m_payload.has_value() && m_online && !m_result);
    // Once a result exists, Enter acts on "Fermer".
    if (m_result) m_close->setFocus();
}

void PublicationDialog::publier() {
    // Every condition of the enabled state is checked again, so a second click during the same
    // turn sends nothing.
    if (!m_payload || m_publishing || m_result || !m_online) return;
    const auto& config = m_container.read(schoolConfigProvider);
    // Without a loaded school configuration nothing is sent and nothing changes.
    if (!config.hasValue() || !config.value()) return;
    m_publishing = true;
    // Made undismissable before the request starts; published makes it dismissable again.
    setDismissible(false);
    m_send->setBusy(true);
    updateButtons();
    QFuture<PublicationResult> sending =
        PublicationService::publier(*config.value(), *m_payload, m_container.read(currentUserNameProvider),
                                    m_container.read(publicationServerProvider));
    // The date of a success is kept whatever has become of the dialog meanwhile.
    sending.then(QCoreApplication::instance(),
                 [dialog = QPointer<PublicationDialog>(this)](const PublicationResult& r) {
                     if (r.success) LastPublication::write(QDateTime::currentDateTime());
                     // The QPointer is null once the dialog is gone, so only the date is written
                     // in that case.
                     if (dialog) dialog->published(r);
                 });
}

void PublicationDialog::published(const PublicationResult& result) {
    m_publishing = false;
    // Stored before updateButtons, which then hides "Publier"; a result is never cleared, so a
    // second send is never possible from this dialog.
    m_result = result;
    setDismissible(true);
    m_send->setBusy(false);
    m_outcome->setResult(result);
    m_views->setCurrentWidget(m_outcome);
    updateButtons();
}

}  // namespace tav

#include "moc_publication_dialog.cpp"
