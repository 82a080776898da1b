/*
 * A modal dialog about the connection: a status row with a dot and a label, an explanation, fixed
 * notes on local storage and online backup, and the actions "Vérifier" and "Fermer". refresh is
 * run by the watcher on each status change and once at construction. It fills in the dot colour,
 * label and explanation, falling back to the status given at opening while the watched value is
 * empty. check asks the connectivity service for a fresh check and keeps its button busy until the
 * future finishes.
 */
#include "presentation/screens/shell/network_dialog.h"

#include "presentation/providers/network_providers.h"
#include "presentation/screens/shell/network_status_look.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/layout/rounded_panel.h"
#include "presentation/widgets/messages/info_strip.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kDot = 11;

class StatusDot : public QWidget {
public:
    // A square of 15 pixels around the 11-pixel dot, painted at its centre.
    explicit StatusDot(QWidget* parent) : QWidget(parent) { setFixedSize(kDot + 4, kDot + 4); }
    void setColour(const QColor& colour) {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintStatusDot(p, QRectF(rect()).center(), kDot, m_colour, false);
    }

private:
    QColor m_colour;
};

// A grey note with an icon: the same shape as the kit's strips, in the page's grey.
class GreyNote : public RoundedPanel {
public:
    // Uses the page background colour, so the note reads as grey on the dialog's card.
    GreyNote(QStringView icon, const QString& text, QWidget* parent) : RoundedPanel(theme::pageBackground, parent, 8) {
        auto* picture = new QLabel(this);
        // The icon is aligned to the top, so it stays beside the first line when the text wraps.
        picture->setPixmap(theme::iconPixmap(icon, theme::muted, 18, devicePixelRatioF()));
        auto* label = new QLabel(text, this);
        // Plain text, so the message is never read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        theme::setTextStyle(label, theme::TextStyle::Muted);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(14, 10, 14, 10);
        layout->setSpacing(10);
        layout->addWidget(picture, 0, Qt::AlignTop);
        layout->addWidget(label, 1);
    }
};

}  // namespace

NetworkDialog::NetworkDialog(state::Container& container, NetworkStatus shownAtOpening, QWidget* parent)
    : ModalDialog(parent, QStringLiteral("État de la connexion")),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_shownAtOpening(shownAtOpening),
      m_status(shownAtOpening) {
    setObjectName(QStringLiteral("networkDialog"));
    setContentWidth(420);

    auto* dot = new StatusDot(card());
    // Kept as a plain QWidget pointer; refresh casts it back to StatusDot, which holds only while
    // m_dot is set nowhere else.
    m_dot = dot;
    m_label = new QLabel(card());
    m_label->setObjectName(QStringLiteral("networkDialogLabel"));
    m_label->setFont(theme::font(theme::TextStyle::Figure));
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    statusRow->addWidget(dot);
    statusRow->addWidget(m_label, 1);
    body()->addLayout(statusRow);

    m_explanation = new QLabel(card());
    m_explanation->setObjectName(QStringLiteral("networkDialogExplanation"));
    m_explanation->setWordWrap(true);
    theme::setTextStyle(m_explanation, theme::TextStyle::Muted);
    body()->addWidget(m_explanation);
    body()->addSpacing(12);

    auto* local = new InfoStrip(InfoStrip::Tone::Info,
                                QStringLiteral("Toutes vos données sont enregistrées sur cet ordinateur. "
                                               "Le Tavelune fonctionne sans Internet."),
                                card());
    local->setIcon(theme::icon(u"storage", Qt::black));
    body()->addWidget(local);
    body()->addSpacing(8);
    body()->addWidget(new GreyNote(u"cloud-upload",
                                   QStringLiteral("La sauvegarde en ligne arrivera dans une prochaine version. "
                                                  "Elle utilisera cette connexion."),
                                   card()));

    m_check = new BusyButton(QStringLiteral("Vérifier"), theme::ButtonVariant::Text, card());
    m_check->setObjectName(QStringLiteral("networkDialogCheck"));
    m_check->setIcon(theme::icon(u"refresh", theme::primary, 16));
    // Not auto-default, so focusing this button does not make it the dialog's default for the
    // Enter key.
    m_check->setAutoDefault(false);
    addActionWidget(m_check);
    connect(m_check, &QPushButton::clicked, this, &NetworkDialog::check);
    QPushButton* close = addAction(QStringLiteral("Fermer"), theme::ButtonVariant::Text);
    close->setObjectName(QStringLiteral("networkDialogClose"));
    // "Fermer" closes through ModalDialog::cancel.
    connect(close, &QPushButton::clicked, this, &ModalDialog::cancel);

    refresh();
}

void NetworkDialog::refresh() {
    const NetworkStatus* latest = m_watch.watch(networkStatusProvider).valueOrNull();
    // Until the watched status has a value, the dialog keeps the status the badge passed in.
    m_status = latest ? *latest : m_shownAtOpening;
    const NetworkStatusLook look = lookOf(m_status);
    static_cast<StatusDot*>(m_dot)->setColour(look.colour);
    m_label->setText(look.label);
    m_explanation->setText(look.explanation);
}

void NetworkDialog::check() {
    // A click while a check is running starts nothing more; the flag clears when that check's
    // future finishes.
    if (m_checking) return;
    m_checking = true;
    m_check->setBusy(true);
    // The answer itself is not used: a changed status arrives through the status entry.
    auto* watcher = new QFutureWatcher<NetworkStatus>(this);
    // The watcher belongs to the dialog: it removes itself once the check finishes, and if the
    // dialog closes first it goes with the dialog, taking this connection with it.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_checking = false;
        m_check->setBusy(false);
    });
    // The service is read from the container at the time of the click, and its check returns the
    // future being watched.
    watcher->setFuture(m_container.read(connectivityServiceProvider)->check());
}

}  // namespace tav

#include "moc_network_dialog.cpp"
