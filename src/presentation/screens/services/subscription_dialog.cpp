/*
 * Subscribes a batch of ticked pupils to one service. The Watcher reruns refresh() when the
 * service's occupancy, its subscriptions or the year's pupils change. refresh() feeds the
 * CandidateModel, marks pupils whose subscription is not terminated as already there, and rebuilds
 * the header. refreshChoice() runs after refresh(), on each selection change and when a save stops
 * being busy. It decides whether the capacity warning shows and whether the submit button is
 * enabled. submit() reads the form, writes one subscription per pupil inside runSave, and keeps
 * the ids written in m_subscribed for the screen.
 */
#include "presentation/screens/services/subscription_dialog.h"

#include "core/pdf/formatters.h"
#include "data/repositories/identifiers.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/clock_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/services/candidate_list.h"
#include "presentation/screens/services/service_kind.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/form_text.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/inputs/search_field.h"
#include "presentation/widgets/messages/error_box.h"
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kCardWidth = 680;
constexpr int kCardHeight = 620;
// The discount field accepts up to three digits, so 101 to 999 can be typed. submit() refuses
// them.
constexpr qint64 kMaxDiscount = 100;

}  // namespace

SubscriptionDialog::SubscriptionDialog(state::Container& container, const ServiceModel& service, QWidget* parent)
    : FormDialog(parent, QStringLiteral("Inscrire à ") + service.name, QStringLiteral("Inscrire")),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_service(service),
      m_header(new QLabel),
      m_detail(new InputField(ServiceKind::of(service.type).subscriptionCaption,
                              ServiceKind::of(service.type).subscriptionHint)),
      m_discount(new InputField(QStringLiteral("Remise (%)"), QStringLiteral("0"))),
      m_startField(new DateField),
      m_search(new SearchField(QStringLiteral("Rechercher un élève..."))),
      m_capacity(new InfoStrip(InfoStrip::Tone::Error)),
      m_model(new CandidateModel(this)),
      m_list(new CandidateList(m_model)),
      m_error(new ErrorBox),
      m_count(new QLabel) {
    setObjectName(QStringLiteral("subscriptionDialog"));
    setCloseButtonShown(true);
    setCardSize(QSize(kCardWidth, kCardHeight));
    m_header->setObjectName(QStringLiteral("serviceHeader"));
    m_detail->setObjectName(QStringLiteral("detailField"));
    m_discount->setObjectName(QStringLiteral("discountField"));
    m_startField->setObjectName(QStringLiteral("startField"));
    m_search->setObjectName(QStringLiteral("candidateSearch"));
    m_capacity->setObjectName(QStringLiteral("capacityStrip"));
    m_error->setObjectName(QStringLiteral("subscriptionError"));
    m_count->setObjectName(QStringLiteral("selectionCount"));
    theme::setTextStyle(m_header, theme::TextStyle::Muted);
    theme::setTextStyle(m_count, theme::TextStyle::Muted);

    m_discount->setText(QStringLiteral("0"));
    DigitsValidator::attach(m_discount->lineEdit(), 3);
    // clockProvider yields a callable. The start keeps today's time of day until a date is picked.
    const QDateTime now = container.read(clockProvider)();
    m_start = now;
    m_startField->setFormatter([](const QDate& day) { return day.toString(QStringLiteral("dd/MM/yyyy")); });
    // The start date may go back to 1 January 2020 and forward one year from today.
    m_startField->setRange(QDate(2020, 1, 1), now.date().addDays(365));
    m_startField->setDate(now.date());
    connect(m_startField, &DateField::datePicked, this,
            [this](const QDate& day) { m_start = QDateTime(day, QTime(0, 0)); });
    // With a capacity the strip may come: it keeps its room above the list whether it shows or not, or it would push
    // the list down under the pointer with the pupil ticked past the capacity. Without one it never shows.
    QSizePolicy capacityPolicy = m_capacity->sizePolicy();
    // With a capacity of 0, meaning no limit, the strip never shows and takes no room.
    capacityPolicy.setRetainSizeWhenHidden(service.capacity >= 1);
    m_capacity->setSizePolicy(capacityPolicy);
    m_capacity->hide();

    auto* fields = new QHBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);
    fields->addWidget(m_detail, 3, Qt::AlignTop);
    fields->addWidget(m_discount, 1, Qt::AlignTop);
    fields->addWidget(new LabeledControl(QStringLiteral("Début"), m_startField), 2, Qt::AlignTop);

    body()->setSpacing(10);
    body()->addWidget(m_header);
    body()->addLayout(fields);
    body()->addWidget(m_search);
    body()->addWidget(m_capacity);
    body()->addWidget(m_list, 1);
    body()->addWidget(m_error);

    setErrorBox(m_error);
    addLeadingActionWidget(m_count);
    submitButton()->setObjectName(QStringLiteral("subscribeButton"));
    submitButton()->setIcon(theme::icon(u"person-add", theme::surface, 16));
    // Once a save has failed, the button follows the choice again.
    connect(submitButton(), &BusyButton::busyChanged, this, [this](bool busy) {
        if (!busy) refreshChoice();
    });
    connect(m_search, &QLineEdit::textChanged, m_model, &CandidateModel::setSearch);
    connect(m_search, &QLineEdit::textChanged, m_list, &QAbstractItemView::scrollToTop);  // from the first match
    connect(m_model, &CandidateModel::selectionChanged, this, &SubscriptionDialog::refreshChoice);

    const QList<QWidget*> order{m_detail->lineEdit(), m_discount->lineEdit(), m_startField, m_search, m_list,
                                cancelButton(),       submitButton()};
    // Chains the focus through the list in pairs, from the detail field down to the submit button.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    refresh();
    // Deferred with a zero-delay timer so the focus is set after the dialog is shown.
    QTimer::singleShot(0, m_detail, [edit = m_detail->lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
}

QString SubscriptionDialog::outcomeText(int subscribed, int alreadyThere) {
    if (alreadyThere > 0)
        return QString::number(subscribed) + QStringLiteral(" inscrit(s), ") + QString::number(alreadyThere) +
               QStringLiteral(" déjà présent(s)");
    return QString::number(subscribed) + QStringLiteral(" élève(s) inscrit(s)");
}

void SubscriptionDialog::refresh() {
    const auto& occupancy = m_watch.watch(serviceOccupancyProvider(m_service.id));
    // While the occupancy is loading or failed, only the service's capacity is known.
    // overCapacity() is then false and the header shows 0 places left.
    m_occupancyKnown = !occupancy.isError() && occupancy.hasValue();
    m_occupancy = m_occupancyKnown ? occupancy.value() : ServiceOccupancy{.capacity = m_service.capacity};

    QSet<QString> already;
    const auto& subscriptions = m_watch.watch(serviceSubscriptionsProvider(m_service.id));
    // Terminated subscriptions do not count, so those pupils can be subscribed again.
    if (const auto* list = subscriptions.isError() ? nullptr : subscriptions.valueOrNull())
        for (const SubscriptionModel& s : *list)
            if (s.status != SubscriptionStatus::termine) already.insert(s.studentId);

    // The year's pupils, whatever the pupils screen is filtering on.
    const auto& pupils = m_watch.watch(yearStudentsProvider);
    // An error shows as no candidates at all.
    m_model->setPupils(pupils.isError() ? std::vector<StudentModel>{} : pupils.valueOr({}));
    m_model->setAlreadySubscribed(already);

    QString header = Formatters::montant(m_service.monthlyFee) + QStringLiteral(" FCFA/mois");
    // Only a service with a limit gets the places part, for example "…/mois · 3 place(s)
    // restante(s)".
    if (m_service.capacity >= 1)
        header += QStringLiteral("  ·  ") + QString::number(m_occupancyKnown ? m_occupancy.remaining() : 0) +
                  QStringLiteral(" place(s) restante(s)");
    m_header->setText(header);
    refreshChoice();
}

bool SubscriptionDialog::overCapacity() const {
    // For example, with a capacity of 10 and 8 used, ticking 3 gives 11 > 10, which is over.
    // Ticking 2 gives 10, which is still allowed.
    return m_occupancyKnown && m_occupancy.capacity >= 1 &&
           m_occupancy.used + m_model->selected().size() > m_occupancy.capacity;
}

void SubscriptionDialog::refreshChoice() {
    const bool over = overCapacity();
    // The text is refreshed even while hidden, so it is current when the strip appears.
    m_capacity->setText(QStringLiteral("La capacité de ") + QString::number(m_occupancy.capacity) +
                        QStringLiteral(" places serait dépassée."));
    m_capacity->setVisible(over);
    m_count->setText(QString::number(m_model->selected().size()) + QStringLiteral(" sélectionné(s)"));
    // While a save runs, the button is left to BusyButton. The busyChanged handler reruns this
    // method once the save ends.
    if (!isBusy()) submitButton()->setEnabled(!m_model->selected().isEmpty() && !over);
}

void SubscriptionDialog::submit() {
    const QStringList chosen = m_model->selected();
    // Repeats the button's conditions, since submit() may be reached while the button state lags
    // behind.
    if (chosen.isEmpty() || overCapacity()) return;
    // An empty field counts as 0 per cent.
    const qint64 discount = DigitsValidator::readWhole(m_discount->text()).value_or(0);
    if (discount < 0 || discount > kMaxDiscount) return refuse(QStringLiteral("La remise doit être entre 0 et 100"));
    const QDateTime now = m_container.read(clockProvider)();
    // One stamp for the whole batch. The pupil's id makes each subscription id distinct within it.
    const QString stamp = QString::number(identifierMicros());
    const std::optional<QString> detail = optionalText(m_detail->text());
    int alreadyThere = 0;
    QStringList written;
    const bool saved = runSave([&] {
        const auto recordedBy = m_container.read(currentUserNameProvider);
        auto& services = m_container.read(serviceRepositoryProvider);
        try {
            for (const QString& pupil : chosen) {
                // A pupil subscribed since the list was loaded is skipped and counted, not written
                // twice.
                if (services.isSubscribed(m_service.id, pupil)) {
                    ++alreadyThere;
                    continue;
                }
                services.saveSubscription(SubscriptionModel{
                    .id = QStringLiteral("sub_") + stamp + QLatin1Char('_') + pupil,
                    .studentId = pupil,
                    .serviceId = m_service.id,
                    .startDate = m_start,
                    .status = SubscriptionStatus::actif,
                    .detail = detail,
                    .discountPercent = discount,
                    .recordedBy = recordedBy,
                    .createdAt = now,
                });
                written << pupil;
            }
        } catch (...) {
            // What was written before the failure stays written: shown as such here and on the screen.
            m_subscribed = written;
            if (!written.isEmpty()) refresh::subscriptions(m_container, m_service.id, written);
            throw;
        }
    });
    if (!saved) return;
    m_subscribed = written;
    // Taken before finishWith, so the message goes to the screen behind the dialog rather than to
    // the dialog.
    QWidget* screen = parentWidget();
    finishWith(true);
    MessageBars::show(screen, outcomeText(int(written.size()), alreadyThere));
}

}  // namespace tav

#include "moc_subscription_dialog.cpp"
