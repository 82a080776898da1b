/*
 * Lists the families whose pupils still owe fees, narrowed by a minimum amount, and opens WhatsApp
 * with a prefilled reminder for the family a row activates. The constructor builds the figures,
 * the list and a loading pane; the first show schedules load(), which waits for the pupils,
 * parents, classes and year balances and gathers the families off the UI thread into m_families.
 * showFamilies() filters those by m_minimum into m_shown, whose order the view's rows follow, and
 * send() reads m_shown by row. m_sent holds the keys of families already reminded and is handed
 * back to the model after every refill, so the marks outlast a change of minimum.
 */
#include "presentation/screens/payments/relance_dialog.h"

#include "core/messaging/whatsapp.h"
#include "core/pdf/formatters.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/when_read.h"
#include "presentation/screens/payments/family_list.h"
#include "presentation/screens/payments/payment_actions.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/message_bars.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace tav {
namespace {

constexpr int kWidth = 780;
constexpr int kHeight = 640;
constexpr int kPadding = 24;

}  // namespace

RelanceDialog::RelanceDialog(state::Container& container, QWidget* parent)
    : ModalDialog(parent, QStringLiteral("Relancer les impayés")),
      m_container(container),
      m_count(new Pill(QString(), Pill::Tone::Red)),
      m_amount(new Pill(QString(), Pill::Tone::Orange)),
      m_minimumChoice(new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry)),
      m_body(new StatePane),
      m_model(new FamilyListModel(this)),
      m_list(new FamilyListView),
      m_sentLabel(new QLabel) {
    setObjectName(QStringLiteral("relanceDialog"));
    setCloseButtonShown(true);
    // 780 - 2 * 24 = 732 pixels of content inside the card's padding.
    setContentWidth(kWidth - 2 * kPadding);
    setCardHeight(kHeight);

    auto* intro =
        new QLabel(QStringLiteral("WhatsApp s'ouvre avec le message pré-rempli. Vous relisez, puis vous envoyez."));
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    theme::setTextStyle(intro, theme::TextStyle::Muted);
    body()->addWidget(intro);

    m_count->setObjectName(QStringLiteral("familyCount"));
    m_amount->setObjectName(QStringLiteral("amountDue"));
    m_minimumChoice->setObjectName(QStringLiteral("minimumChoice"));
    m_minimumChoice->setEntries({{QStringLiteral("Tous"), qint64(0)},
                                 {QStringLiteral("25 000 F et plus"), qint64(25000)},
                                 {QStringLiteral("50 000 F et plus"), qint64(50000)},
                                 {QStringLiteral("100 000 F et plus"), qint64(100000)}});
    m_minimumChoice->setValue(qint64(0));
    connect(m_minimumChoice, &ChoiceCombo::valueChosen, this, [this](const QVariant& value) {
        // A value that is not valid counts as 0, which the entries give as "Tous".
        m_minimum = value.isValid() ? value.toLongLong() : 0;
        showFamilies();
        m_list->scrollToTop();  // the families left, from the first
    });
    auto* minimum = new QLabel(QStringLiteral("Montant minimum"));
    theme::setTextStyle(minimum, theme::TextStyle::Muted);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(8);
    figures->addWidget(m_count);
    figures->addWidget(m_amount);
    figures->addStretch(1);
    figures->addWidget(minimum);
    figures->addWidget(m_minimumChoice);
    body()->addLayout(figures);

    auto* empty = new EmptyState(theme::icon(u"check", theme::primary, 48), QStringLiteral("Aucune famille en retard"),
                                 QStringLiteral("Toutes les scolarités sont à jour."));
    empty->setObjectName(QStringLiteral("relanceEmpty"));
    m_list->setModel(m_model);
    connect(m_list, &FamilyListView::rowActivated, this, &RelanceDialog::send);
    m_body->setObjectName(QStringLiteral("relanceBody"));
    m_body->setContent(m_list);
    m_body->setEmpty(empty);
    m_body->showLoading();
    body()->addWidget(m_body, 1);

    m_sentLabel->setObjectName(QStringLiteral("sentCount"));
    theme::setTextStyle(m_sentLabel, theme::TextStyle::Muted);
    addLeadingActionWidget(m_sentLabel);
    m_done = addAction(QStringLiteral("Terminé"), theme::ButtonVariant::Primary);
    m_done->setObjectName(QStringLiteral("doneButton"));
    connect(m_done, &QPushButton::clicked, this, &ModalDialog::cancel);
    // Fills the pills from whatever m_families holds before load(); while m_loading is set the
    // model and the pane are left alone.
    showFamilies();
}

void RelanceDialog::showEvent(QShowEvent* event) {
    ModalDialog::showEvent(event);
    // m_started makes the read happen on the first show only; a later show keeps the families and
    // the sent marks.
    if (m_started) return;
    m_started = true;
    // After the first frame: the dialog shows its progress indicator while the balances are read.
    QTimer::singleShot(0, this, &RelanceDialog::load);
}

void RelanceDialog::load() {
    // Taken once every list is read, the families gathered on a worker: a list still being read (after a payment,
    // say) is waited for, not taken for empty, and one that cannot be read is said rather than "Aucune famille en
    // retard".
    auto* watcher = new QFutureWatcher<std::vector<FamilyInArrears>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // Deleted at the next turn of the event loop, so the watcher is still usable in the rest
        // of this handler.
        watcher->deleteLater();
        try {
            watcher->waitForFinished();                        // rethrows a read's failure
            // A cancelled read returns here and leaves the pane as it was.
            if (watcher->future().resultCount() == 0) return;  // cancelled
            m_families = watcher->result();
        } catch (...) {
            // m_loading stays set, so a later change of minimum updates the pills only and the
            // error stays shown.
            m_body->showError(state::AsyncError(std::current_exception()).message());
            return;
        }
        m_loading = false;
        showFamilies();
    });
    watcher->setFuture(runWhenRead(
        m_container, this,
        [](const StudentRoll& pupils, const std::vector<ParentModel>& parents, const std::vector<ClassModel>& classes,
           const QHash<QString, StudentBalance>& balances) {
            return FamilyInArrears::gather(pupils, parents, classes,
                                           [&balances](const StudentModel& pupil) -> std::optional<StudentBalance> {
                                               const auto found = balances.constFind(pupil.id);
                                               if (found == balances.cend()) return std::nullopt;
                                               return *found;
                                           });
        },
        yearStudentsProvider, parentListProvider, classListProvider, yearBalancesProvider));
}

void RelanceDialog::showFamilies() {
    // m_shown is the list the rows index into, so send() and the view agree on what row n is.
    m_shown = FamilyInArrears::atLeast(m_families, m_minimum);
    qint64 total = 0;
    // Summed over the families shown only: two families owing 30 000 and 60 000 give a total of 90
    // 000.
    for (const FamilyInArrears& family : m_shown) total += family.remainingTotal();
    m_count->setText(QString::number(m_shown.size()) + QStringLiteral(" familles"));
    m_amount->setText(Formatters::montant(total) + QStringLiteral(" FCFA à recouvrer"));
    m_sentLabel->setText(QString::number(m_sent.size()) + QStringLiteral(" relance(s) envoyée(s)"));
    if (m_loading) return;
    m_model->setFamilies(m_shown);
    // Set after the families so the marks apply to the list just given.
    m_model->setSent(m_sent);
    if (m_shown.empty())
        m_body->showEmpty();
    else
        m_body->showContent();
}

void RelanceDialog::send(int row) {
    if (row < 0 || row >= int(m_shown.size())) return;
    // A copy, so the family stays valid whatever happens to m_shown while WhatsApp opens.
    const FamilyInArrears family = m_shown[std::size_t(row)];
    std::optional<SchoolConfigModel> config;
    const auto& settings = m_container.read(schoolConfigProvider);
    if (settings.isData()) config = settings.value();
    // Without the school's settings, or without a guardian to write to, nothing is sent and
    // nothing is said.
    if (!config || !family.guardian) return;

    // A single pupil gets the message naming their class and balance; several pupils get one
    // family message with the sum of what remains.
    const QString text =
        family.pupils.size() == 1
            ? WhatsApp::relancePaiement(family.classNames.front(), *config, family.pupils.front(), family.guardian,
                                        family.balances.front())
            : WhatsApp::relanceFamille(*config, family.pupils, *family.guardian, family.remainingTotal());
    // The dialog may be destroyed while WhatsApp opens; if so, return before touching any member.
    QPointer<RelanceDialog> self(this);
    const bool opened = WhatsApp::ouvrir(text, family.guardian->phone);
    if (!self) return;
    if (!opened) {
        // A failed opening is reported and the family is not marked as reminded.
        MessageBars::show(this, PaymentActions::reminderFailedText());
        return;
    }
    // Marked by the family's key rather than its row, so the mark follows the family when the
    // minimum changes the rows.
    m_sent.insert(family.key());
    m_model->setSent(m_sent);
    m_sentLabel->setText(QString::number(m_sent.size()) + QStringLiteral(" relance(s) envoyée(s)"));
}

}  // namespace tav

#include "moc_relance_dialog.cpp"
