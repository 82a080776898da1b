/*
 * Builds the panel shown under a pupil on the payments screen. It holds the unpaid months, the
 * guardian line with its reminder button, the siblings block, the payment history with reprint
 * buttons, the totals and the service subscriptions. The constructor creates the fixed widgets
 * once and then calls refresh. refresh reads the pupil's balance through m_watch and hands it to
 * each show step, which clears and rebuilds its own part. The watcher is built with refresh as its
 * callback, and every provider the steps read goes through m_watch.watch, so the panel follows new
 * data without being rebuilt. Receipts and reminders are passed to PaymentActions with the screen
 * widget as their owner.
 */
#include "presentation/screens/payments/payment_details.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/screens/payments/payment_actions.h"
#include "presentation/screens/payments/siblings_block.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/caption_value.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/layout/flow_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav {
namespace {

// The number of monthly instalments counted in the yearly totals; a monthly fee of 10 000 gives 90
// 000.
constexpr qint64 kMonths = 9;

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    theme::setTextStyle(label, theme::TextStyle::Heading);
    return label;
}

QLabel* cell(const QString& text, theme::TextStyle style = theme::TextStyle::Body) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    theme::setTextStyle(label, style);
    return label;
}

QString fcfa(qint64 amount) {
    return Formatters::montant(amount) + QStringLiteral(" FCFA");
}

// Recursive: nested layouts are emptied first, then each item's widget and the item itself are
// deleted; a spacer item has no widget and is simply deleted.
void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* inner = item->layout()) clear(inner);
        delete item->widget();
        delete item;
    }
}

}  // namespace

PaymentDetails::PaymentDetails(state::Container& container, const StudentModel& pupil, QWidget* screen, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_pupil(pupil),
      m_screen(screen),
      m_months(new QWidget),
      m_monthPills(nullptr),
      m_guardian(new QWidget),
      m_guardianText(new QLabel),
      m_remind(new QPushButton(theme::icon(u"chat", theme::warning, 16), QStringLiteral("Relancer par WhatsApp"))),
      m_history(new QWidget),
      m_historyLayout(new QVBoxLayout(m_history)),
      m_totals(new QWidget),
      m_services(new QWidget),
      m_servicePills(new FlowLayout(m_services, 6, 6)) {
    setObjectName(QStringLiteral("paymentDetails"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(68, 12, 24, 18);
    layout->setSpacing(12);

    m_months->setObjectName(QStringLiteral("unpaidMonths"));
    auto* monthsLayout = new QVBoxLayout(m_months);
    monthsLayout->setContentsMargins(0, 0, 0, 0);
    monthsLayout->setSpacing(8);
    monthsLayout->addWidget(heading(QStringLiteral("Mensualités non réglées")));
    auto* pills = new QWidget;
    // Created here rather than in the initializer list, because its host widget is built inside
    // the months block.
    m_monthPills = new FlowLayout(pills, 6, 6);
    monthsLayout->addWidget(pills);
    layout->addWidget(m_months);

    m_guardian->setObjectName(QStringLiteral("guardianLine"));
    auto* guardianRow = new QHBoxLayout(m_guardian);
    guardianRow->setContentsMargins(0, 0, 0, 0);
    guardianRow->setSpacing(8);
    auto* phone = new QLabel;
    phone->setPixmap(theme::icon(u"phone", theme::muted, 16).pixmap(16, 16));
    m_guardianText->setObjectName(QStringLiteral("guardianText"));
    m_guardianText->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_guardianText, theme::TextStyle::Body);
    m_remind->setObjectName(QStringLiteral("remindButton"));
    theme::setVariant(m_remind, theme::ButtonVariant::Text);
    m_remind->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warning)));
    m_remind->setCursor(Qt::PointingHandCursor);
    guardianRow->addWidget(phone);
    guardianRow->addWidget(m_guardianText);
    guardianRow->addWidget(m_remind);
    guardianRow->addStretch(1);
    layout->addWidget(m_guardian);
    connect(m_remind, &QPushButton::clicked, this, [this] {
        // What is on screen now: the guardian and the balance of the latest refresh.
        const auto& parents = m_container.read(parentListProvider);
        const auto& balance = m_container.read(studentBalanceProvider(m_pupil.id));
        // Uses read rather than watch, so a click adds no subscription; nothing happens when the
        // parents or the balance are not loaded, the balance is empty, or the pupil has no parent
        // id.
        if (!parents.hasValue() || !balance.hasValue() || !balance.value() || !m_pupil.parentId) return;
        for (const ParentModel& parent : parents.value()) {
            if (parent.id != *m_pupil.parentId) continue;
            // The first parent with the pupil's parent id is used, and the return ends the search.
            PaymentActions::remind(m_screen, m_container, m_pupil, parent, *balance.value());
            return;
        }
    });

    // Made in the panel: shown by its first refresh while it had no parent, the block would be a window of its own
    // for a moment, and the application's window would lose the focus with it.
    if (m_pupil.parentId) layout->addWidget(new SiblingsBlock(container, *m_pupil.parentId, m_pupil.id, this));

    layout->addWidget(heading(QStringLiteral("Historique des versements")));
    m_history->setObjectName(QStringLiteral("paymentHistory"));
    m_historyLayout->setContentsMargins(0, 0, 0, 0);
    m_historyLayout->setSpacing(4);
    layout->addWidget(m_history);

    m_totals->setObjectName(QStringLiteral("totals"));
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(theme::border)));
    auto* totalsLayout = new QVBoxLayout(m_totals);
    totalsLayout->setContentsMargins(0, 4, 0, 0);
    totalsLayout->setSpacing(10);
    totalsLayout->addWidget(rule);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(32);
    const std::pair<const char*, const char*> captions[] = {{"totalSchooling", "Scolarité"},
                                                            {"totalServices", "Services"},
                                                            {"totalDue", "Total dû"},
                                                            {"totalPaid", "Total payé"},
                                                            {"totalRemaining", "Reste"}};
    // Each figure gets an objectName, such as "totalDue", so showTotals can find it later.
    for (const auto& [name, caption] : captions) {
        auto* figure = new CaptionValue(QString::fromUtf8(caption));
        figure->setObjectName(QString::fromLatin1(name));
        figures->addWidget(figure);
    }
    figures->addStretch(1);
    totalsLayout->addLayout(figures);
    layout->addWidget(m_totals);

    m_services->setObjectName(QStringLiteral("servicePills"));
    layout->addWidget(m_services);
    // The first fill happens only once every widget exists, since the show steps touch them all.
    refresh();
}

void PaymentDetails::refresh() {
    // A balance still loading, failed, or empty gives none: the months, totals and services blocks
    // then hide, and so does the reminder button.
    const auto& value = m_watch.watch(studentBalanceProvider(m_pupil.id));
    const std::optional<StudentBalance> balance =
        value.hasValue() && value.value() ? value.value() : std::optional<StudentBalance>();
    showMonths(balance);
    showGuardian(balance);
    showHistory();
    showTotals(balance);
    showServices(balance);
}

void PaymentDetails::showMonths(const std::optional<StudentBalance>& balance) {
    // No balance means no unpaid months, so the whole block is hidden.
    const QList<qint64> unpaid = balance ? balance->unpaidMonths() : QList<qint64>();
    m_months->setVisible(!unpaid.isEmpty());
    clear(m_monthPills);
    for (const qint64 month : unpaid) {
        auto* pill = new Pill(*PaymentModel::monthName(month), Pill::Tone::Red);
        pill->setObjectName(QStringLiteral("unpaidMonthPill"));
        m_monthPills->addWidget(pill);
    }
}

void PaymentDetails::showGuardian(const std::optional<StudentBalance>& balance) {
    std::optional<ParentModel> guardian;
    if (m_pupil.parentId) {
        // The parent list is watched only when the pupil has a parent id.
        const auto& parents = m_watch.watch(parentListProvider);
        if (parents.hasValue())
            for (const ParentModel& parent : parents.value())
                if (parent.id == *m_pupil.parentId) {
                    guardian = parent;
                    break;
                }
    }
    // The line is hidden when the guardian is not in the loaded list, including while that list is
    // still loading.
    m_guardian->setVisible(guardian.has_value());
    if (!guardian) return;
    // Any relationship other than father or mother reads "Tuteur".
    const QString relation = guardian->relationship == ParentRelationship::pere   ? QStringLiteral("Père")
                             : guardian->relationship == ParentRelationship::mere ? QStringLiteral("Mère")
                                                                                  : QStringLiteral("Tuteur");
    m_guardianText->setText(relation + QStringLiteral(" : ") + guardian->fullName() + QStringLiteral("  •  ") +
                            guardian->phone);
    // The reminder is offered only while something remains due; with no balance it stays hidden.
    m_remind->setVisible(balance && balance->remaining() > 0);
}

void PaymentDetails::showHistory() {
    const auto& payments = m_watch.watch(studentPaymentsProvider(m_pupil.id));
    // The list of buttons is emptied before clear deletes them, so it never holds deleted widgets.
    m_reprints.clear();
    clear(m_historyLayout);
    // A payment list still loading or failed shows "Aucun versement enregistré", like an empty
    // one.
    const std::vector<PaymentModel> list = payments.isData() ? payments.value() : std::vector<PaymentModel>();
    if (list.empty()) {
        auto* none = cell(QStringLiteral("Aucun versement enregistré"), theme::TextStyle::Muted);
        none->setObjectName(QStringLiteral("noPayments"));
        m_historyLayout->addWidget(none);
        return;
    }
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(2);
    int row = 0;
    for (const PaymentModel& payment : list) {
        grid->addWidget(cell(payment.receiptNumber, theme::TextStyle::Muted), row, 0);
        auto* label = new ElidedLabel;
        label->setText(payment.label());
        label->setColour(theme::ink);
        grid->addWidget(label, row, 1);
        grid->addWidget(cell(PaymentMethodX::displayName(payment.method)), row, 2);
        grid->addWidget(cell(payment.paidAt.toString(QStringLiteral("dd/MM/yyyy"))), row, 3);
        auto* amount = cell(fcfa(payment.amount));
        amount->setFont(theme::font(theme::TextStyle::RowTitle));
        amount->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::primary)));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(amount, row, 4);
        auto* reprint = new QToolButton;
        reprint->setObjectName(QStringLiteral("reprintButton"));
        // Each button carries its receipt number as a property, as well as in its click handler's
        // capture.
        reprint->setProperty("receiptNumber", payment.receiptNumber);
        reprint->setIcon(theme::icon(u"printer", theme::muted, 18));
        reprint->setToolTip(QStringLiteral("Réimprimer le reçu"));
        reprint->setAutoRaise(true);
        reprint->setCursor(Qt::PointingHandCursor);
        // The number is captured by value, so each button reprints its own receipt.
        connect(reprint, &QToolButton::clicked, this, [this, number = payment.receiptNumber] {
            PaymentActions::printReceipt(m_screen, m_container, m_pupil, number);
        });
        grid->addWidget(reprint, row, 5);
        m_reprints << reprint;
        ++row;
    }
    // Only the label column stretches, so long labels take the spare width while the other columns
    // keep their size.
    grid->setColumnStretch(1, 1);
    m_historyLayout->addLayout(grid);
}

void PaymentDetails::showTotals(const std::optional<StudentBalance>& balance) {
    m_totals->setVisible(balance.has_value());
    if (!balance) return;
    // Schooling is the registration plus nine monthly fees: a registration of 15 000 and a monthly
    // fee of 10 000 give 105 000.
    const qint64 schooling = balance->registrationDue + kMonths * balance->monthlyDue;
    // Services count nine months too: 2 000 a month gives 18 000, and with the schooling above the
    // total due is 123 000.
    const qint64 services = kMonths * balance->monthlyServicesDue;
    const qint64 remaining = balance->remaining();
    const auto figure = [this](const char* name) {
        // Finds a figure by the name given in the constructor; a name missing there would make
        // findChild return null here.
        return m_totals->findChild<CaptionValue*>(QString::fromLatin1(name));
    };
    figure("totalSchooling")->setValue(fcfa(schooling));
    figure("totalServices")->setValue(fcfa(services));
    figure("totalServices")->setValueColour(theme::sky);
    // The services figure is shown only to pupils with a monthly service fee.
    figure("totalServices")->setVisible(balance->monthlyServicesDue > 0);
    figure("totalDue")->setValue(fcfa(schooling + services));
    figure("totalPaid")->setValue(fcfa(balance->totalPaid()));
    figure("totalRemaining")->setValue(fcfa(remaining));
    // Red while something remains due, the primary colour once nothing does (zero or less).
    figure("totalRemaining")->setValueColour(remaining > 0 ? theme::error : theme::primary);
}

void PaymentDetails::showServices(const std::optional<StudentBalance>& balance) {
    // The pills are cleared first, even when the block is about to hide, so stale pills do not
    // come back with it.
    clear(m_servicePills);
    const bool subscribed = balance && balance->monthlyServicesDue > 0;
    m_services->setVisible(subscribed);
    if (!subscribed) return;
    const auto& services = m_watch.watch(studentServicesProvider(m_pupil.id));
    // While the services are loading or have failed, the block stays visible but empty.
    if (!services.isData()) return;
    for (const SubscriptionDetail& detail : services.value()) {
        QString text = ServiceTypeX::displayName(detail.service.type) + QStringLiteral(" · ") + detail.service.name +
                       QStringLiteral(" · ") + Formatters::montant(detail.netMonthly()) + QStringLiteral(" F/mois");
        // The discount is shown only from 1 percent up; a discount of 10 adds " (-10%)".
        if (detail.subscription.discountPercent >= 1)
            text += QStringLiteral(" (-") + QString::number(detail.subscription.discountPercent) + QStringLiteral("%)");
        auto* pill = new Pill(text, Pill::Tone::Blue);
        pill->setObjectName(QStringLiteral("servicePill"));
        m_servicePills->addWidget(pill);
    }
}

}  // namespace tav

#include "moc_payment_details.cpp"
